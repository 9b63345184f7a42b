// The desktop program's texts for the status codes.
#include <gtest/gtest.h>

#include "meltro.h"
#include "shell/status_messages.h"

namespace brelka {
namespace {

// Pins the exact text that composeStatusMessage leaves in a record's message field for a status
// code, an optional argument and two paths. A table covers the codes, some more than once because
// the kind of argument selects the wording; two further tests cover paths with no extension or
// folder, and record text that contains printf conversions. Whole strings are compared, so one
// changed space or newline fails a test.
TEST(StatusMessages, EveryCodeHasItsText) {
    struct Case {
        int code;
        StatusArgument argument;
        const char* expected;
    };
    // The newline belongs to the record. ST_NOT_NUMERIC adds one more after it, hence two at the
    // end of its expected text; ST_OUTSIDE_GRID ends with the record's own.
    const std::string record = "27.300000000  153.000000000\n";
    // An argument can count by its kind alone: for ST_GRID_ERROR, NewGridMarker gives the selected
    // grid, a string the default grid with its path, and no argument the default grid without one.
    // The "x" itself is not printed. Extensions keep their case, so /jobs/in.CSV gives CSV.
    const Case cases[] = {
        {ST_NO_GRID, {}, "A default grid file has not been selected.\n"},
        {ST_OK, {}, ""},
        {ST_OBSOLETE_GRID, {}, ""},
        {ST_GRID_NOT_OPENED, std::string("x"), "Brelka could not open the specified grid file:\n/grids/au.gsb\n"},
        {ST_GRID_NOT_OPENED, {}, "The default grid file could not be opened.\n"},
        {ST_GRID_TYPE, {}, "Brelka cannot read this type of grid file: gsb\n\n"},
        {ST_GRID_ERROR, NewGridMarker{}, "Brelka found an error in the selected grid file.\n"},
        {ST_GRID_ERROR, std::string("x"), "Brelka found an error in the default grid file:\n/grids/au.gsb\n\n"},
        {ST_GRID_ERROR, {}, "Brelka found an error in the default grid file.\n"},
        {ST_SUBGRID_AMBIGUOUS, {}, "Brelka found an error in the default grid file.\n"},
        {ST_INPUT_NOT_OPENED, {}, "Brelka could not read from the specified input file:\n/jobs/in.CSV\n\n"},
        {ST_OUTPUT_NOT_CREATED, {}, "Brelka could not write to the specified output file:\n/jobs/in.CSV\n\n"},
        {ST_INPUT_TYPE, {}, "Brelka cannot read this type of input file: CSV\n\n"},
        {ST_OUTPUT_TYPE, {}, "Brelka cannot produce this type of output file: CSV\n\n"},
        {ST_NO_DATA, {}, "No data was contained within the last input record.\n"},
        {ST_RECORD_SHORT, record, "The following record is too short to contain valid data:\n>>    27.300000000  153.000000000\n\n"},
        {ST_NOT_NUMERIC, record, "The following record does not contain valid numeric input:\n>>    27.300000000  153.000000000\n\n"},
        {ST_NOT_EXTRACTED, record, "The required data could not be extracted from the following record:\n>>    27.300000000  153.000000000\n\n"},
        {ST_ZONE_INVALID, {}, "The specified zone is invalid.\n"},
        // With a record nothing is added after it.
        {ST_OUTSIDE_GRID, record, "The point lies outside the extents of the distortion grid:\n>>    27.300000000  153.000000000\n"},
        {ST_OUTSIDE_GRID, {}, "The point lies outside the extents of the distortion grid.\n\n"},
        // The grid, never the points file of a run.
        {ST_ASCII_SHIFTS, {}, "The interpolation shifts could not be retrieved from the Ascii grid file:\n/grids/au.gsb\n"},
        {ST_BINARY_SHIFTS, {}, "The interpolation shifts could not be retrieved from the Binary grid file:\n/grids/au.gsb\n"},
        {ST_CSV_FIELDS, std::string("a,b\n"), "The following csv record does not contain sufficient records for the\nselected input coordinate type.\na,b\n\n>>    "},
        {ST_KIF_MISMATCH, {}, "The coordinate system parameters do not match the format of the specified KIF file.\n"},
        {ST_KIF_UNKNOWN, {}, "The coordinate system parameters could not be determined from the specified KIF file.\n"},
        {ST_DCDB_EMPTY, {}, "The DCDB extract \"in.CSV\" contains no data. \nThe contents have been copied to the output file.\n"},
        {ST_RES_MISMATCH, std::string("R1\n"), "The specified coordinate system parameters do not match the following RES file cordinates:\n>>    R1\n\n"},
        {ST_RES_UNSUPPORTED, std::string("R1\n"), "Brelka cannot transform RES file coordinates of this type:\n>>    R1\n\n"},
        {ST_LOG_NOT_WRITTEN, {}, "Brelka could not write the whole transformation log:\n/jobs/in.CSV\n\nThe points were "
                                 "transformed and the output file was written, but the log lacks reports of records "
                                 "that were not transformed.\n"},
        {ST_TEXT_CUT, record, "The text of the following record was cut to fit the columns of the output file:\n>>    27.300000000  153.000000000\n\n"},
        {25, {}, ""},
    };
    for (const Case& c : cases) {
        // EXPECT_EQ does not stop the loop, so a failure needs the code beside it.
        SCOPED_TRACE(c.code);
        // The old text makes the cases that expect an empty string, such as ST_OK, pass only if
        // the message is cleared.
        StatusMessageRecord message{"previous text", "/grids/au.gsb", "/jobs/in.CSV"};
        composeStatusMessage(message, c.code, c.argument);
        EXPECT_EQ(message.message, c.expected);
    }
}

// With no dot in gridfile, nothing stands between the colon and the newline. With no slash in
// outputfile the quoted name is empty, not the whole path, whereas /jobs/in.CSV gives in.CSV.
TEST(StatusMessages, PathsWithoutAnExtensionOrFolderInsertNothing) {
    StatusMessageRecord message{"", "gridfile", "outputfile"};
    composeStatusMessage(message, ST_GRID_TYPE);
    EXPECT_EQ(message.message, "Brelka cannot read this type of grid file: \n\n");
    // The record is reused, so the exact match also shows that a new text replaces the last one.
    composeStatusMessage(message, ST_DCDB_EMPTY);
    EXPECT_EQ(message.message, "The DCDB extract \"\" contains no data. \nThe contents have been copied to the output file.\n");
}

TEST(StatusMessages, ARecordIsInsertedAsTextNeverAsAFormat) {
    StatusMessageRecord message;
    // Used as a printf format, this record would make %s read an argument that was not passed and
    // %n write through one.
    composeStatusMessage(message, ST_NOT_NUMERIC, std::string("%s%n%d\n"));
    EXPECT_EQ(message.message, "The following record does not contain valid numeric input:\n>>    %s%n%d\n\n");
}

}  // namespace
}  // namespace brelka
