// The library's texts for its status codes, as the tool prints them.
#include <gtest/gtest.h>

#include <string>

#include "meltro.h"
#include "status_text.h"

namespace {

using namespace meltro::cli;

// The paths stand in the order grid, input, output, log. Each has a different ending, so a text
// that inserts the wrong one fails the comparison.
const MessagePaths kPaths{"/grids/national.gsb", "/jobs/in.dat", "/jobs/out.csv", "/jobs/run.log"};

TEST(StatusText, WholeRunFailuresNameTheirFile) {
    EXPECT_EQ(status_text(ST_GRID_NOT_OPENED, kPaths),
              "Brelka could not read from the specified grid file:\n/grids/national.gsb\n");
    // This grid name is a special value: the text says that nothing was selected and does not
    // repeat the name as a path.
    EXPECT_EQ(status_text(ST_GRID_NOT_OPENED, {"no_grid_specified", {}, {}, {}}), "A grid file has not been selected.\n");
    // Texts about a file's type insert only what follows the "." of the path: gsb here, dat for
    // the input and csv for the output below.
    EXPECT_EQ(status_text(ST_GRID_TYPE, kPaths), "Brelka cannot read this type of grid file: gsb\n\n");
    EXPECT_EQ(status_text(ST_INPUT_NOT_OPENED, kPaths),
              "Brelka could not read from the specified input file:\n/jobs/in.dat\n\n");
    EXPECT_EQ(status_text(ST_OUTPUT_NOT_CREATED, kPaths),
              "Brelka could not write to the specified output file:\n/jobs/out.csv\n\n");
    EXPECT_EQ(status_text(ST_INPUT_TYPE, kPaths), "Brelka cannot read this type of input file: dat\n\n");
    EXPECT_EQ(status_text(ST_OUTPUT_TYPE, kPaths), "Brelka cannot produce this type of output file: csv\n\n");
}

TEST(StatusText, AnAmbiguousSubGridIsAnErrorInTheGridFile) {
    EXPECT_EQ(status_text(ST_SUBGRID_AMBIGUOUS, kPaths), status_text(ST_GRID_ERROR, kPaths));
    // The text itself is pinned as well, because the comparison above would also hold if both
    // codes gave nothing.
    EXPECT_EQ(status_text(ST_GRID_ERROR, kPaths), "Brelka found an error in the specified grid file:\n/grids/national.gsb\n\n");
}

TEST(StatusText, EdgesOfTheInsertedValues) {
    // A grid path without a "." inserts an empty type.
    EXPECT_EQ(status_text(ST_GRID_TYPE, {"national", {}, {}, {}}), "Brelka cannot read this type of grid file: \n\n");
    // An output path without a folder inserts an empty file name.
    EXPECT_EQ(status_text(ST_DCDB_EMPTY, {{}, {}, "out.kif", {}}),
              "The DCDB extract \"\" contains no data. \nThe contents have been copied to the output file.\n");
    // The CSV text puts the record before the marker.
    EXPECT_EQ(status_text(ST_CSV_FIELDS, kPaths, "a,1\n"),
              "The following csv record does not contain sufficient records for the\n"
              "selected input coordinate type.\na,1\n\n>>    ");
    // Without a record the sentence ends in a full stop; with one it ends in a colon and the
    // record follows the marker. The record brings its own line end, so "-10  100\n" leaves two
    // line ends at the close.
    EXPECT_EQ(status_text(ST_OUTSIDE_GRID, kPaths), "The point lies outside the extents of the distortion grid.\n");
    EXPECT_EQ(status_text(ST_OUTSIDE_GRID, kPaths, "-10  100\n"),
              "The point lies outside the extents of the distortion grid:\n>>    -10  100\n\n");
}

TEST(StatusText, CodesWithoutATextGiveNothing) {
    // 25 lies within the range of codes that the mirror test compares with the engine, and still
    // has no text. An unknown code is answered with an empty string, not an exception.
    for (int code : {0, -2, 25, 99}) EXPECT_EQ(status_text(code, kPaths), "") << code;
}

TEST(StatusText, TheLogAndTheTextsOfTheLatestCodes) {
    EXPECT_EQ(status_text(ST_LOG_NOT_WRITTEN, kPaths),
              "Brelka could not write the whole transformation log:\n/jobs/run.log\n\n");
    EXPECT_EQ(status_text(ST_TEXT_CUT, kPaths, "BOUNDARY-PEG-101,-27,28,12.345\n"),
              "The text of the following record was cut to fit the columns of the output file:\n"
              ">>    BOUNDARY-PEG-101,-27,28,12.345\n\n");
    // The heading the tool counts the entries by is the text's first line.
    EXPECT_EQ(status_text(ST_TEXT_CUT, kPaths, "x\n").rfind(std::string(text_cut_heading()), 0), 0u);
}

TEST(StatusText, OnTheTerminalALibraryTextIsOneLine) {
    struct Case {
        int code;
        std::string shown;
    };
    // tool_message drops a leading "Brelka ", joins the lines with one blank and removes the line
    // ends at the close: "Brelka could not read from the specified grid
    // file:\n/grids/national.gsb\n" becomes "could not read from the specified grid file:
    // /grids/national.gsb". A text that starts with another word keeps its beginning.
    const Case cases[] = {
        {ST_GRID_NOT_OPENED, "could not read from the specified grid file: /grids/national.gsb"},
        {ST_INPUT_NOT_OPENED, "could not read from the specified input file: /jobs/in.dat"},
        {ST_OUTPUT_NOT_CREATED, "could not write to the specified output file: /jobs/out.csv"},
        {ST_GRID_ERROR, "found an error in the specified grid file: /grids/national.gsb"},
        {ST_ASCII_SHIFTS, "The interpolation shifts could not be retrieved from the Ascii grid file: /grids/national.gsb"},
        {ST_INPUT_TYPE, "cannot read this type of input file: dat"},
        // The blank a line ends in is not doubled.
        {ST_DCDB_EMPTY, "The DCDB extract \"out.csv\" contains no data. The contents have been copied to the output file."},
        {ST_LOG_NOT_WRITTEN, "could not write the whole transformation log: /jobs/run.log"},
    };
    // Each text passes through status_text first, so a change to the library's wording shows up
    // here too.
    for (const Case& c : cases) EXPECT_EQ(tool_message(status_text(c.code, kPaths)), c.shown) << c.code;
}

TEST(StatusText, TheTerminalGetsTheTextWithoutTrailingLineEnds) {
    // Unlike tool_message, trimmed_message keeps the leading name and the line ends inside the
    // text. Only those at the close go: "a\nb\n" stays two lines as "a\nb".
    EXPECT_EQ(trimmed_message("Brelka cannot read this type of input file: dat\n\n"),
              "Brelka cannot read this type of input file: dat");
    EXPECT_EQ(trimmed_message("a\nb\n"), "a\nb");
}

}  // namespace
