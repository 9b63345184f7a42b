// The library's own message texts for status codes.
#include <gtest/gtest.h>

#include <string>

#include "filetran/status_message.h"
#include "meltro.h"

namespace {

// The four paths differ in folder, file name and extension, so an expected text shows which path
// the message took and which part of it. The grid path gives "gsb" for code 2, the input path
// "dat" for code 6, and the output path "csv" for code 7 but "points94.csv" for code 20.
meltro::StatusMessage message_for_run() {
    meltro::StatusMessage m;
    m.grid_path = "/grids/A66_National_13_09_01.gsb";
    m.input_path = "/survey/points.dat";
    m.output_path = "/survey/out/points94.csv";
    m.log_path = "/survey/out/transformation.log";
    return m;
}

// A null record stands for a report that has no input line to quote. Code 13 is tried both ways:
// with a record its text ends in a colon and the quoted line, without one in a full stop.
struct Expected {
    int code;
    const char* record;
    const char* text;
};

class ComposedMessage : public ::testing::TestWithParam<Expected> {};

// The whole text is compared, so a changed space or line break fails the case as surely as a
// changed word.
TEST_P(ComposedMessage, IsTheTextOfItsCode) {
    const Expected& e = GetParam();
    meltro::StatusMessage m = message_for_run();
    // Stale text is put in first because compose must replace it, not append to it. For codes 0,
    // -1, -2 and 25 this is what proves that the message is emptied.
    m.message = "left over from the last report";
    m.compose(e.code, e.record);
    EXPECT_EQ(m.message, e.text) << "code " << e.code;
}

// The line keeps its own newline, as a record read from a file does. Quoted texts therefore end in
// two: the record's, then the one the message adds.
constexpr const char* kLine = "PM 12345   -27 30 15.5   153 01 02.25\n";

// Codes 8 and 12 are given a record that their texts must not quote. The endings are not uniform:
// code 1 closes with one newline and code 3 with two, so copy them exactly when adding a case.
INSTANTIATE_TEST_SUITE_P(
    StatusMessages, ComposedMessage,
    ::testing::Values(
        Expected{1, nullptr, "Brelka could not read from the specified grid file:\n/grids/A66_National_13_09_01.gsb\n"},
        Expected{2, nullptr, "Brelka cannot read this type of grid file: gsb\n\n"},
        Expected{3, nullptr, "Brelka found an error in the specified grid file:\n/grids/A66_National_13_09_01.gsb\n\n"},
        Expected{14, nullptr, "Brelka found an error in the specified grid file:\n/grids/A66_National_13_09_01.gsb\n\n"},
        Expected{4, nullptr, "Brelka could not read from the specified input file:\n/survey/points.dat\n\n"},
        Expected{5, nullptr, "Brelka could not write to the specified output file:\n/survey/out/points94.csv\n\n"},
        Expected{6, nullptr, "Brelka cannot read this type of input file: dat\n\n"},
        Expected{7, nullptr, "Brelka cannot produce this type of output file: csv\n\n"},
        Expected{8, kLine, "No data was contained within the last input record.\n\n"},
        Expected{9, kLine, "The following record is too short to contain valid data:\n>>    PM 12345   -27 30 15.5   153 01 02.25\n\n"},
        Expected{10, kLine, "The following record does not contain valid numeric input:\n>>    PM 12345   -27 30 15.5   153 01 02.25\n\n"},
        Expected{11, kLine, "The required data could not be extracted from the following record:\n>>    PM 12345   -27 30 15.5   153 01 02.25\n\n"},
        Expected{12, kLine, "The specified zone is invalid.\n"},
        Expected{13, kLine, "The point lies outside the extents of the distortion grid:\n>>    PM 12345   -27 30 15.5   153 01 02.25\n\n"},
        Expected{13, nullptr, "The point lies outside the extents of the distortion grid.\n"},
        Expected{15, nullptr, "The interpolation shifts could not be retrieved from the Ascii grid file:\n/grids/A66_National_13_09_01.gsb\n"},
        Expected{16, nullptr, "The interpolation shifts could not be retrieved from the Binary grid file:\n/grids/A66_National_13_09_01.gsb\n"},
        // The record comes before the marker, and the marker ends the text.
        Expected{17, "PM1,-27\n", "The following csv record does not contain sufficient records for the\nselected input coordinate type.\nPM1,-27\n\n>>    "},
        Expected{18, nullptr, "The coordinate system parameters do not match the format of the specified KIF file.\n"},
        Expected{19, nullptr, "The coordinate system parameters could not be determined from the specified KIF file.\n"},
        Expected{20, nullptr, "The DCDB extract \"points94.csv\" contains no data. \nThe contents have been copied to the output file.\n"},
        Expected{21, kLine, "The specified coordinate system parameters do not match the following RES file cordinates:\n>>    PM 12345   -27 30 15.5   153 01 02.25\n\n"},
        Expected{22, kLine, "RES file coordinates of this type are not supported:\n>>    PM 12345   -27 30 15.5   153 01 02.25\n\n"},
        Expected{23, nullptr, "Brelka could not write the whole transformation log:\n/survey/out/transformation.log\n\n"},
        Expected{24, kLine, "The text of the following record was cut to fit the columns of the output file:\n>>    PM 12345   -27 30 15.5   153 01 02.25\n\n"},
        // No text: the message is emptied.
        Expected{0, kLine, ""},
        Expected{-1, nullptr, ""},
        Expected{-2, nullptr, ""},
        Expected{25, kLine, ""}));

// The placeholder is matched with regard to case. In capitals it is taken for an ordinary path and
// shown in the usual text for code 1.
TEST(StatusMessages, GridNotSelectedOnlyForTheExactPlaceholder) {
    meltro::StatusMessage m = message_for_run();
    m.grid_path = "no_grid_specified";
    m.compose(ST_GRID_NOT_OPENED);
    EXPECT_EQ(m.message, "A grid file has not been selected.\n");
    m.grid_path = "NO_GRID_SPECIFIED";
    m.compose(ST_GRID_NOT_OPENED);
    EXPECT_EQ(m.message, "Brelka could not read from the specified grid file:\nNO_GRID_SPECIFIED\n");
}

// A part that cannot be found becomes empty while the text around it stays. "extract.kif" has no
// separator, so the quotes of the DCDB text enclose nothing, not the whole name.
TEST(StatusMessages, PathsWithoutADotOrASeparatorGiveEmptyInsertions) {
    meltro::StatusMessage m;
    m.grid_path = "gridfile";
    m.output_path = "extract.kif";
    m.compose(ST_GRID_TYPE);
    EXPECT_EQ(m.message, "Brelka cannot read this type of grid file: \n\n");
    m.compose(ST_DCDB_EMPTY);
    EXPECT_EQ(m.message, "The DCDB extract \"\" contains no data. \nThe contents have been copied to the output file.\n");
}

// The search for the last dot takes no account of separators: in "/data/v1.2/points" that dot is
// inside "v1.2", which leaves "2/points". A dot or separator at the very end leaves an empty
// string.
TEST(StatusMessages, ExtensionIsEverythingAfterTheLastDotEvenInAFolderName) {
    EXPECT_EQ(meltro::path_extension("/data/v1.2/points"), "2/points");
    EXPECT_EQ(meltro::path_extension("points.tar.csv"), "csv");
    EXPECT_EQ(meltro::path_extension("points."), "");
    EXPECT_EQ(meltro::path_file_name("/a/b/c.kif"), "c.kif");
    EXPECT_EQ(meltro::path_file_name("/a/b/"), "");
}

TEST(StatusMessages, ARecordLongerThanAnyBufferIsCarriedWhole) {
    const std::string record = std::string(5000, '7') + "\n";
    meltro::StatusMessage m;
    m.compose(ST_NOT_NUMERIC, record.c_str());
    EXPECT_EQ(m.message, "The following record does not contain valid numeric input:\n>>    " + record + "\n");
}

// Used as a format, this record would make printf-style code look for arguments that were never
// passed, and %n would even write through one.
TEST(StatusMessages, PercentSignsInARecordAreNotFormatDirectives) {
    meltro::StatusMessage m;
    m.compose(ST_RECORD_SHORT, "%s%n%d\n");
    EXPECT_EQ(m.message, "The following record is too short to contain valid data:\n>>    %s%n%d\n\n");
}

// A binary file given as points: its "records" reach the log without
// their control characters, each written in hexadecimal; text records,
// names in other scripts and Latin-1 degree signs among them, are written
// as they were read.
TEST(StatusMessages, RecordsAreQuotedAsPrintableText) {
    struct Case {
        std::string record, shown;
    };
    // Whole UTF-8 characters stay, though their later bytes may fall in 0x80 to 0x9F; a stray byte
    // in that range, such as 0x9B, is written in hexadecimal. C2 85 is well formed but encodes a
    // control, so both bytes are. Tab and newline stay, carriage return does not. Literals are
    // split after \x07 and \x9B because a hex escape would otherwise swallow the "be" or "1" that
    // follows.
    const Case cases[] = {
        {"PM 1\t-27 30 15.5\t153 01 02.25\n", "PM 1\t-27 30 15.5\t153 01 02.25\n"},
        {"Mt Kosciuszko \xC3\xA9\xE2\x80\x94\xF0\x9F\x97\xBA\n", "Mt Kosciuszko \xC3\xA9\xE2\x80\x94\xF0\x9F\x97\xBA\n"},
        {"-27.5\xB0 caf\xE9\n", "-27.5\xB0 caf\xE9\n"},  // Latin-1
        {"\x1B[2J\x07" "bell\x08\x0C\n", "\\x1B[2J\\x07bell\\x08\\x0C\n"},
        {"NTv2\x01\x7F\x9B" "1m\xFF\n", "NTv2\\x01\\x7F\\x9B1m\xFF\n"},
        {"cut \xE2\x80\n", "cut \xE2\\x80\n"},  // a character cut short: a Latin-1 byte, then a control
        {"C1 \xC2\x85 control\n", "C1 \\xC2\\x85 control\n"},
        {"mac\rline ends\r", "mac\\x0Dline ends\\x0D"},
    };
    for (const Case& c : cases) {
        meltro::StatusMessage m;
        m.compose(ST_NOT_NUMERIC, c.record.c_str());
        EXPECT_EQ(m.message, "The following record does not contain valid numeric input:\n>>    " + c.shown + "\n")
            << c.shown;
    }
    // A text record is given back itself, not copied.
    std::string scratch;
    const char* text = "PM 1 -27.5 153.25\n";
    // For two const char* values EXPECT_EQ compares addresses, not characters, so an equal copy
    // placed in scratch would fail here. EXPECT_STREQ would lose that check.
    EXPECT_EQ(meltro::printable_record(text, scratch), text);
}

}  // namespace
