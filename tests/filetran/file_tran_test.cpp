// MELTRO_FileTran as a whole: its files, grid and types, the header, the
// logging rules, counts, progress, and every row of its failure table.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <random>
#include <string>

#include "file_tran_run.h"
#include "support/synthetic_grid.h"
#include "meltro.h"

namespace {

using meltro::test::FileTranRun;
using meltro::test::header_with_date_masked;
using meltro::test::lines_of;
using meltro::test::read_file;
using meltro::test::records_after_header;
using meltro::test::write_file;

constexpr const char* kPoint = "PM1,-27.5,153.25,short,0,AGD,long field\n";
constexpr const char* kPreviousOutput = "the output of an earlier run\n";
constexpr const char* kNote = "NOTE: A 7-Parameter transformation has been performed.\n\n";

bool no_grid_open() {
    TransformPoint p{};
    p.coordinate1 = -27.5;
    p.coordinate2 = 153.0;
    MELTRO_BiLinearTransformation(&p);
    return p.status == ST_NO_GRID;
}

// ---------------------------------------------------------------------------
// Failures of the run as a whole: result 0, the status, the log, the files.

TEST(FileTranFailures, InputThatCannotBeOpened) {
    FileTranRun run("csv", "csv");
    EXPECT_EQ(run.run_again(), 0);
    EXPECT_EQ(run.record.status, ST_INPUT_NOT_OPENED);
    EXPECT_EQ(run.log(), "Brelka could not read from the specified input file:\n" + run.input_path() + "\n\n");
    EXPECT_FALSE(std::filesystem::exists(run.output_path()));
}

TEST(FileTranFailures, FolderAsInputCannotBeOpened) {
    FileTranRun run("csv", "csv");
    std::filesystem::create_directory(run.input_path());
    EXPECT_EQ(run.run_again(), 0);
    EXPECT_EQ(run.record.status, ST_INPUT_NOT_OPENED);
}

TEST(FileTranFailures, OutputThatCannotBeCreated) {
    FileTranRun run("csv", "csv");
    const std::string output = run.folder.file("no such folder/transformed.csv");
    std::snprintf(run.record.output_file, sizeof run.record.output_file, "%s", output.c_str());
    EXPECT_EQ(run.run(kPoint), 0);
    EXPECT_EQ(run.record.status, ST_OUTPUT_NOT_CREATED);
    EXPECT_EQ(run.log(), "Brelka could not write to the specified output file:\n" + output + "\n\n");
    EXPECT_EQ(read_file(run.input_path()), kPoint);
}

// Creating the output empties it; when it is the input, by the same path or
// another one, the points must survive and the run be refused.
TEST(FileTranFailures, OutputNamingTheInputFileIsRefusedAndTheInputKept) {
    FileTranRun run("csv", "csv");
    write_file(run.input_path(), kPoint);
    const std::string hard_link = run.folder.file("hard link.csv");
    const std::string symbolic_link = run.folder.file("symbolic link.csv");
    std::filesystem::create_hard_link(run.input_path(), hard_link);
    std::filesystem::create_symlink(run.input_path(), symbolic_link);
    const std::string other_spelling = run.folder.file("./points.csv");
    for (const std::string& output : {run.input_path(), other_spelling, hard_link, symbolic_link}) {
        SCOPED_TRACE(output);
        std::filesystem::remove(run.log_path());
        std::snprintf(run.record.output_file, sizeof run.record.output_file, "%s", output.c_str());
        EXPECT_EQ(run.run_again(1), 0);
        EXPECT_EQ(run.record.status, ST_OUTPUT_NOT_CREATED);
        EXPECT_EQ(read_file(run.input_path()), kPoint);
        EXPECT_EQ(run.log(), "Brelka could not write to the specified output file:\n" + output + "\n\n");
    }
}

// Nor may the output replace the grid the points are transformed with.
TEST(FileTranFailures, OutputNamingTheGridFileIsRefusedAndTheGridKept) {
    FileTranRun run("csv", "gsb");
    const std::string grid = run.folder.file("copy of the grid.gsb");
    std::filesystem::copy_file(run.grid, grid);
    const std::string before = read_file(grid);
    write_file(run.input_path(), kPoint);
    std::snprintf(run.record.output_file, sizeof run.record.output_file, "%s", grid.c_str());
    EXPECT_EQ(MELTRO_FileTran(grid.c_str(), "gsb", &run.record), 0);
    EXPECT_EQ(run.record.status, ST_OUTPUT_NOT_CREATED);
    EXPECT_TRUE(read_file(grid) == before);
}

// The log is appended to where it stands: a log that is the input, the
// output or the grid (under any name) would change the points being read or
// the grid, or be lost to the output's replacement.  The run creates no
// output and writes nothing, in either log mode; its status is not the
// log's own, which says the points were transformed.
TEST(FileTranFailures, ALogThatIsTheInputTheOutputOrTheGridIsRefusedAndNothingWritten) {
    FileTranRun run("csv", "gsb");
    const std::string grid = run.folder.file("copy of the grid.gsb");
    std::filesystem::copy_file(run.grid, grid);
    const std::string grid_bytes = read_file(grid);
    const std::string linked_input = run.folder.file("linked points.csv");
    std::filesystem::create_symlink(run.input_path(), linked_input);
    struct Case {
        const char* name;
        std::string log;
    };
    const Case cases[] = {{"the input", run.input_path()},
                          {"a link to the input", linked_input},
                          {"the output", run.output_path()},
                          {"the output, spelt otherwise",
                           run.folder.file("./" + std::filesystem::path(run.output_path()).filename().string())},
                          {"the grid", grid}};
    for (const Case& c : cases) {
        for (const char* mode : {"a", "w"}) {
            SCOPED_TRACE(std::string(c.name) + ", mode " + mode);
            write_file(run.input_path(), kPoint);
            write_file(run.output_path(), kPreviousOutput);
            std::snprintf(run.record.log_file, sizeof run.record.log_file, "%s", c.log.c_str());
            std::snprintf(run.record.log_mode, sizeof run.record.log_mode, "%s", mode);
            EXPECT_EQ(MELTRO_FileTran(grid.c_str(), "gsb", &run.record), 0);
            EXPECT_EQ(run.record.status, ST_OUTPUT_NOT_CREATED);
            EXPECT_EQ(run.record.points_read, 0);
            EXPECT_EQ(read_file(run.input_path()), kPoint);
            EXPECT_EQ(read_file(run.output_path()), kPreviousOutput);
            EXPECT_TRUE(read_file(grid) == grid_bytes);
        }
    }
}

struct GridFailure {
    const char* name;
    const char* grid_file;  // in the test's folder, or the placeholder
    std::string contents;   // written when not empty
    const char* type;
    int status;
    const char* message;    // %s is the grid path
};

class FileTranGridFailure : public ::testing::TestWithParam<GridFailure> {};

// Everything is checked before the output is created: an existing output
// survives byte for byte, and a new one is not made.
TEST_P(FileTranGridFailure, LeavesTheOutputAsItWasAndNoGridOpen) {
    const GridFailure& c = GetParam();
    for (const bool output_exists : {true, false}) {
        SCOPED_TRACE(output_exists ? "an existing output" : "no output yet");
        FileTranRun run("csv", "csv");
        write_file(run.input_path(), kPoint);
        if (output_exists) write_file(run.output_path(), kPreviousOutput);
        std::string grid = c.grid_file;
        if (grid != "no_grid_specified") grid = run.folder.file(c.grid_file);
        if (!c.contents.empty()) write_file(grid, c.contents);

        MELTRO_SetFileTranHeader(1);
        EXPECT_EQ(MELTRO_FileTran(grid.c_str(), c.type, &run.record), 0);
        MELTRO_SetFileTranHeader(0);
        EXPECT_EQ(run.record.status, c.status);
        if (output_exists) EXPECT_EQ(run.output(), kPreviousOutput);
        else EXPECT_FALSE(std::filesystem::exists(run.output_path()));
        char message[1024];
        std::snprintf(message, sizeof message, c.message, grid.c_str());
        EXPECT_EQ(run.log(), message);
        EXPECT_TRUE(no_grid_open());
    }
}

// A grid whose node records were cut off: the binary file short of its end
// record and one byte of its last node, the ASCII file without its last
// node line.
std::string truncated(std::string grid, std::size_t bytes) {
    grid.resize(grid.size() - bytes);
    return grid;
}

meltro::test::SyntheticGrid small_grid() {
    meltro::test::SyntheticGrid grid;
    grid.sub_grids.push_back(meltro::test::sub_grid("ONE", -100800, -97200, -554400, -550800, 300));
    return grid;
}

INSTANTIATE_TEST_SUITE_P(
    Table, FileTranGridFailure,
    ::testing::Values(
        GridFailure{"Missing", "missing.gsb", "", "gsb", ST_GRID_NOT_OPENED,
                    "Brelka could not read from the specified grid file:\n%s\n"},
        GridFailure{"NotChosen", "no_grid_specified", "", "gsb", ST_GRID_NOT_OPENED,
                    "A grid file has not been selected.\n"},
        GridFailure{"UnknownType", "grid.xyz", "NUM_OREC", "xyz", ST_GRID_TYPE,
                    "Brelka cannot read this type of grid file: xyz\n\n"},
        GridFailure{"Malformed", "broken.gsb", "not an NTv2 grid at all", "gsb", ST_GRID_ERROR,
                    "Brelka found an error in the specified grid file:\n%s\n\n"},
        GridFailure{"TruncatedBinary", "truncated.gsb", truncated(meltro::test::ntv2_binary(small_grid()), 17), "gsb",
                    ST_BINARY_SHIFTS,
                    "The interpolation shifts could not be retrieved from the Binary grid file:\n%s\n"},
        GridFailure{"TruncatedAscii", "truncated.asc", truncated(meltro::test::ntv2_ascii(small_grid()), 42), "asc",
                    ST_ASCII_SHIFTS,
                    "The interpolation shifts could not be retrieved from the Ascii grid file:\n%s\n"}),
    [](const ::testing::TestParamInfo<GridFailure>& test) { return std::string(test.param.name); });

struct TypeFailure {
    const char* input_type;
    const char* output_type;
    int status;
    bool logged;
};

class FileTranTypeFailure : public ::testing::TestWithParam<TypeFailure> {};

TEST_P(FileTranTypeFailure, RefusesTheRunAndLeavesTheOutputAsItWas) {
    const TypeFailure& c = GetParam();
    FileTranRun run(c.input_type, c.output_type);
    write_file(run.output_path(), kPreviousOutput);
    EXPECT_EQ(run.run(kPoint, 1), 0);
    EXPECT_EQ(run.record.status, c.status);
    EXPECT_EQ(run.record.points_read, 0);
    EXPECT_EQ(run.output(), kPreviousOutput);
    std::string expected_log;
    if (c.logged && c.status == ST_INPUT_TYPE)
        expected_log = "Brelka cannot read this type of input file: " + std::string(c.input_type) + "\n\n";
    if (c.logged && c.status == ST_OUTPUT_TYPE)
        expected_log = "Brelka cannot produce this type of output file: " + std::string(c.output_type) + "\n\n";
    EXPECT_EQ(run.log(), expected_log);
}

// A grid file as input is refused without a log entry.
INSTANTIATE_TEST_SUITE_P(Table, FileTranTypeFailure,
                         ::testing::Values(TypeFailure{"xyz", "csv", ST_INPUT_TYPE, true},
                                           TypeFailure{"cs", "txt", ST_INPUT_TYPE, true},
                                           TypeFailure{"csv", "doc", ST_OUTPUT_TYPE, true},
                                           TypeFailure{"asc", "csv", ST_INPUT_TYPE, false},
                                           TypeFailure{"GSB", "txt", ST_INPUT_TYPE, false},
                                           TypeFailure{"gsb", "asc", ST_INPUT_TYPE, false}));

TEST(FileTranTypes, LetterCaseOfTypesIsIgnored) {
    for (const auto& [input, output] : {std::pair{"CSV", "Txt"}, std::pair{"Dat", "CSV"}, std::pair{"PRN", "prn"}}) {
        FileTranRun run(input, output);
        run.record.output_datum = 0;
        const std::string line = std::string(input) == "CSV" ? kPoint : "PM1        -27.5           153.25\n";
        EXPECT_EQ(run.run(line), 1) << input;
        EXPECT_EQ(run.record.points_transformed, 1) << input;
        EXPECT_FALSE(run.output().empty()) << input;
    }
}

// An "asd" input reads nothing and succeeds.
TEST(FileTranTypes, AnAsdInputIsNotReadAndSucceedsWithTheHeaderAlone) {
    for (const char* type : {"asd", "ASD"}) {
        FileTranRun run(type, "csv");
        EXPECT_EQ(run.run(kPoint, 1), 1) << type;
        EXPECT_EQ(run.record.status, ST_OK) << type;
        EXPECT_EQ(run.record.points_read, 0) << type;
        EXPECT_EQ(records_after_header(run.output()), "") << type;
        EXPECT_EQ(run.log(), "") << type;
    }
}

// ---------------------------------------------------------------------------
// The grid: opened by exact path, kept for later runs.

TEST(FileTranGrid, APathDifferingInLetterCaseIsAnotherGrid) {
    FileTranRun run("csv", "csv");
    EXPECT_EQ(run.run(kPoint), 1);
    ASSERT_FALSE(no_grid_open());
    std::string other_case = run.grid;
    const std::size_t name = other_case.rfind('/') + 1;
    std::transform(other_case.begin() + static_cast<std::ptrdiff_t>(name), other_case.end(),
                   other_case.begin() + static_cast<std::ptrdiff_t>(name),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    ASSERT_NE(other_case, run.grid);
    EXPECT_EQ(MELTRO_FileTran(other_case.c_str(), "gsb", &run.record), 0);
    EXPECT_EQ(run.record.status, ST_GRID_NOT_OPENED);
    EXPECT_TRUE(no_grid_open());
}

// An obsolete 12-byte grid accepted earlier keeps its -2 until a record
// sets the status.
TEST(FileTranGrid, ObsoleteGridStatusStaysUntilARecordIsRead) {
    const std::string grid = meltro::test::shared_grid("A66_National_13_09_01_12byte.gsb");
    int32_t status = 0;
    MELTRO_CreateGridIndex(grid.c_str(), "gsb", &status);
    ASSERT_EQ(status, ST_OBSOLETE_GRID);
    FileTranRun run("csv", "csv");
    write_file(run.input_path(), "");
    EXPECT_EQ(MELTRO_FileTran(grid.c_str(), "gsb", &run.record), 1);
    EXPECT_EQ(run.record.status, ST_OBSOLETE_GRID);
    write_file(run.input_path(), kPoint);
    EXPECT_EQ(MELTRO_FileTran(grid.c_str(), "gsb", &run.record), 1);
    EXPECT_EQ(run.record.status, ST_OK);
    EXPECT_EQ(run.record.points_transformed_grid, 1);
}

// ---------------------------------------------------------------------------
// The header.

TEST(FileTranHeader, HeaderNamesTheFilesTheirCoordinatesAndTheGrid) {
    FileTranRun run("csv", "csv");
    run.record.output_zone = 56;
    ASSERT_EQ(run.run(kPoint, 1), 1);
    const std::string expected =
        "//////////////////////////////////        Test Run        ///////////////////////////////////\n\n"
        "\tCreated:  <date>\n\n"
        "\tInput File:     " + run.input_path() + "\n"
        "\tCoordinates:    Geographic coordinates (AGD66/84)\n\n"
        "\tOutput File:    " + run.output_path() + "\n"
        "\tCoordinates:    Map Grid of Australia (MGA94)\n\n"
        "\tGrid File:      " + run.grid + "\n"
        "//////////////////////////////////////////////////////////////////////////////////////////\n\n\n";
    const std::string masked = header_with_date_masked(run.output());
    EXPECT_EQ(masked.substr(0, expected.size()), expected);
}

struct Descriptions {
    int input_datum, input_type, output_datum, output_zone;
    const char* input;
    const char* output;
};

class FileTranHeaderDescriptions : public ::testing::TestWithParam<Descriptions> {};

TEST_P(FileTranHeaderDescriptions, NameTheCoordinateSystems) {
    const Descriptions& c = GetParam();
    FileTranRun run("txt", "txt");
    run.record.input_datum = c.input_datum;
    run.record.input_coordinate_type = c.input_type;
    run.record.output_datum = c.output_datum;
    run.record.output_zone = c.output_zone;
    ASSERT_EQ(run.run("", 1), 1);
    const std::string header = run.output();
    EXPECT_NE(header.find(std::string("\n\tCoordinates:    ") + c.input + "\n\n\tOutput File:"), std::string::npos)
        << header;
    EXPECT_NE(header.find(std::string("\n\tCoordinates:    ") + c.output + "\n\n\tGrid File:"), std::string::npos)
        << header;
}

INSTANTIATE_TEST_SUITE_P(
    AllFour, FileTranHeaderDescriptions,
    ::testing::Values(
        Descriptions{0, 0, 1, 0, "Geographic coordinates (AGD66/84)", "Geographic coordinates (GDA94)"},
        Descriptions{0, 1, 1, 56, "Australian Map Grid (AMG 84/66)", "Map Grid of Australia (MGA94)"},
        Descriptions{1, 0, 0, 0, "Geographic coordinates (GDA94)", "Geographic coordinates (AGD66/84)"},
        Descriptions{1, 1, 0, 1, "Map Grid of Australia (MGA 94)", "Australian Map Grid (AMG66/84)"}));

struct Banner {
    const char* title;
    const char* line;  // the first line of the output
};

class FileTranBanner : public ::testing::TestWithParam<Banner> {};

TEST_P(FileTranBanner, CentresTheTrimmedTitleBetweenEightSpaces) {
    const Banner& c = GetParam();
    FileTranRun run("csv", "csv");
    std::snprintf(run.record.program_title, sizeof run.record.program_title, "%s", c.title);
    ASSERT_EQ(run.run("", 1), 1);
    const std::string output = run.output();
    EXPECT_EQ(output.substr(0, output.find('\n')), c.line);
    EXPECT_EQ(output.substr(93, 2), "\n\n");
}

// 93 columns; the padded title starts at floor((93 - length) / 2).
INSTANTIATE_TEST_SUITE_P(
    Titles, FileTranBanner,
    ::testing::Values(
        // "Test Run": 24 padded, from column 34.
        Banner{"Test Run", "//////////////////////////////////        Test Run        ///////////////////////////////////"},
        // Trimmed first: "Survey" 22 padded, from column 35.
        Banner{" \t Survey  ", "///////////////////////////////////        Survey        ////////////////////////////////////"},
        // Three characters are a title.
        Banner{"Abc", "/////////////////////////////////////        Abc        /////////////////////////////////////"},
        // Thirty characters: 46 padded, from column 23.
        Banner{"123456789012345678901234567890",
               "///////////////////////        123456789012345678901234567890        ////////////////////////"}),
    [](const ::testing::TestParamInfo<Banner>& test) { return "Title" + std::to_string(test.index); });

TEST(FileTranHeader, ATwoCharacterTitleBecomesTheLibrarysOwn) {
    for (const char* title : {"", "A", "Ab"}) {
        FileTranRun run("csv", "txt");
        std::snprintf(run.record.program_title, sizeof run.record.program_title, "%s", title);
        ASSERT_EQ(run.run("", 1), 1);
        EXPECT_STREQ(run.record.program_title, "Meltro.dll File Output");
        const std::string output = run.output();
        EXPECT_EQ(output.substr(0, output.find('\n')),
                  "///////////////////////////        Meltro.dll File Output        ////////////////////////////");
    }
}

// A title filling its 31 bytes without a terminating zero is read to the
// end of its field and no further.
TEST(FileTranHeader, AnUnterminatedTitleIsReadToTheEndOfItsField) {
    FileTranRun run("csv", "csv");
    std::fill(std::begin(run.record.program_title), std::end(run.record.program_title), 'T');
    ASSERT_EQ(run.run("", 1), 1);
    const std::string output = run.output();
    EXPECT_EQ(output.substr(0, output.find('\n')),
              std::string(23, '/') + std::string(8, ' ') + std::string(31, 'T') + std::string(8, ' ') +
                  std::string(23, '/'));
}

TEST(FileTranHeader, TheSwitchChoosesHeaderEmptyLineOrNothing) {
    for (const int mode : {0, 1, 2, 3, -1}) {
        FileTranRun run("csv", "csv");
        run.record.output_datum = 0;
        ASSERT_EQ(run.run(kPoint, mode), 1);
        const std::string record_line =
            "PM1        ,-27.500000000000,153.250000000000,    short, 56,AGD ,                long field,    -- ,    --\n";
        std::string expected = record_line;
        if (mode == 2) expected = "\n" + record_line;
        const std::string output = mode == 1 ? records_after_header(run.output()) : run.output();
        EXPECT_EQ(output, expected) << "mode " << mode;
    }
}

TEST(FileTranHeader, OnlyFormattedTextAndCsvOutputsGetOne) {
    for (const char* output_type : {"kif", "man", "res", "asd", "asc"}) {
        FileTranRun run("csv", output_type);
        ASSERT_EQ(run.run(kPoint, 1), 1) << output_type;
        EXPECT_EQ(run.output(), "") << output_type;
        // The point is transformed and counted, though nothing writes it.
        EXPECT_EQ(run.record.points_transformed, 1) << output_type;
        EXPECT_EQ(run.record.points_transformed_grid, 1) << output_type;
    }
}

// ---------------------------------------------------------------------------
// Records: counts, the final status, the logging rules.

TEST(FileTranRecords, AnEmptyInputReadsNothingAndSucceeds) {
    FileTranRun run("txt", "txt");
    EXPECT_EQ(run.run(""), 1);
    EXPECT_EQ(run.record.status, ST_OK);
    EXPECT_EQ(run.record.points_read, 0);
    EXPECT_EQ(run.record.points_transformed, 0);
    EXPECT_EQ(run.record.points_transformed_grid, 0);
    EXPECT_EQ(run.output(), "");
    EXPECT_EQ(run.log(), "");
}

TEST(FileTranRecords, CountsAndTheStatusOfTheLastLine) {
    FileTranRun run("csv", "csv");
    const std::string outside = "OUT,-20.0,162.0\n";
    const std::string too_short = "PM9,-27.5\n";
    EXPECT_EQ(run.run(std::string(kPoint) + outside + "\n" + too_short + "PM2,-37.8,145.0\n"), 1);
    EXPECT_EQ(run.record.status, ST_OK);
    EXPECT_EQ(run.record.points_read, 3);
    EXPECT_EQ(run.record.points_transformed, 3);
    EXPECT_EQ(run.record.points_transformed_grid, 2);
    // The blank line fails silently; the others are logged with their
    // lines, the point outside the grid with the NOTE line.
    EXPECT_EQ(run.log(),
              "The point lies outside the extents of the distortion grid:\n>>    " + outside + "\n" + kNote +
                  "The following csv record does not contain sufficient records for the\n"
                  "selected input coordinate type.\n" + too_short + "\n>>    ");

    EXPECT_EQ(run.run(std::string(kPoint) + too_short), 1);
    EXPECT_EQ(run.record.status, ST_CSV_FIELDS);
    EXPECT_EQ(run.run(std::string(kPoint) + "\n"), 1);
    EXPECT_EQ(run.record.status, ST_CSV_FIELDS);
    EXPECT_EQ(run.run(std::string(kPoint) + outside), 1);
    EXPECT_EQ(run.record.status, ST_OUTSIDE_GRID);
}

// Without a change of datum nothing is interpolated, yet the point counts
// as transformed with the grid.
TEST(FileTranRecords, SameDatumCountsAsTransformedWithTheGrid) {
    FileTranRun run("csv", "csv");
    run.record.output_datum = 0;
    EXPECT_EQ(run.run(std::string(kPoint) + "OUT,-20.0,162.0\n"), 1);
    EXPECT_EQ(run.record.points_transformed_grid, 2);
    EXPECT_EQ(run.log(), "");
}

TEST(FileTranRecords, LogModeWReplacesTheLogWithEachEntry) {
    FileTranRun run("csv", "csv");
    std::snprintf(run.record.log_mode, sizeof run.record.log_mode, "w");
    EXPECT_EQ(run.run("OUT,-20.0,162.0\nPM9,0,0\n"), 1);
    EXPECT_EQ(run.log(), "No data was contained within the last input record.\n\n");
}

// A log that cannot take the run's reports in full (a full disk): the
// output is written and kept, the counts hold, and the run says the log is
// incomplete instead of pointing to it.
TEST(FileTranRecords, ALogThatCannotBeWrittenInFullFailsTheRunButKeepsTheOutput) {
    for (const char* mode : {"a", "w"}) {
        SCOPED_TRACE(mode);
        FileTranRun run("csv", "csv");
        std::snprintf(run.record.log_file, sizeof run.record.log_file, "/dev/full");
        std::snprintf(run.record.log_mode, sizeof run.record.log_mode, "%s", mode);
        std::string input;
        for (int i = 0; i < 50; ++i) input += std::string(kPoint) + "BAD" + std::to_string(i) + ",x,y\n";
        EXPECT_EQ(run.run(input), 0);
        EXPECT_EQ(run.record.status, ST_LOG_NOT_WRITTEN);
        EXPECT_EQ(run.record.points_transformed, 50);
        EXPECT_EQ(lines_of(run.output()).size(), 50u);
    }
}

// Nothing to report: the log is not written, and the run succeeds.
TEST(FileTranRecords, ALogThatIsNeverWrittenIsNoFailure) {
    FileTranRun run("csv", "csv");
    std::snprintf(run.record.log_file, sizeof run.record.log_file, "/dev/full");
    EXPECT_EQ(run.run(kPoint), 1);
    EXPECT_EQ(run.record.status, ST_OK);
}

TEST(FileTranRecords, ProgressEndsAtZeroWithTheByteOffsetAtTheEnd) {
    FileTranRun run("csv", "csv");
    const std::string input = std::string(kPoint) + "PM2,-37.8,145.0\r\n";
    MELTRO_SetByteOffset();
    EXPECT_EQ(run.run(input), 1);
    EXPECT_EQ(MELTRO_ReturnFileProgress(), 0);
    EXPECT_EQ(MELTRO_GetByteOffset(), static_cast<int32_t>(input.size()));
}

// ---------------------------------------------------------------------------
// Outside input: whatever the bytes, each record is transformed or fails
// with its code, and nothing is written but the output and the log.

TEST(FileTranBadInput, WindowsLineEndsTransformAsUnixOnes) {
    const std::string unix_text = std::string(kPoint) + "PM2,-37.8,145.0,,,,\nOUT,-20.0,162.0\nbad\n\n";
    std::string windows_text;
    for (const char c : unix_text) windows_text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    for (const char* type : {"csv", "txt"}) {
        FileTranRun unix_run("csv", type), windows_run("csv", type);
        EXPECT_EQ(unix_run.run(unix_text), 1);
        EXPECT_EQ(windows_run.run(windows_text), 1);
        EXPECT_EQ(windows_run.output(), unix_run.output()) << type;
        EXPECT_EQ(windows_run.log(), unix_run.log()) << type;
        EXPECT_EQ(windows_run.output().find('\r'), std::string::npos);
        EXPECT_EQ(windows_run.record.points_transformed, 3);
    }
}

// A line is one record, however long: the rest of a long line never
// becomes a point of its own.  Text fields keep their 99 characters.
class FileTranLongLine : public ::testing::TestWithParam<std::size_t> {};

const std::string kTextCut = "The text of the following record was cut to fit the columns of the output file:\n>>    ";

TEST_P(FileTranLongLine, IsOneCsvRecord) {
    const std::size_t length = GetParam();
    FileTranRun run("csv", "csv");
    run.record.output_datum = 0;
    const std::string head = "PM1,-27.5,153.25,";
    const std::string long_field(length - head.size() - 1, 'x');
    EXPECT_EQ(run.run(head + long_field + "\n" + kPoint), 1);
    EXPECT_EQ(run.record.points_read, 2);
    EXPECT_EQ(run.record.points_transformed, 2);
    EXPECT_EQ(run.record.status, ST_OK);
    // The text written is cut, and the record says so in the log.
    EXPECT_EQ(run.log(), kTextCut + meltro::test::log_quote(head + long_field + "\n") + "\n");
    EXPECT_EQ(lines_of(run.output()).front(),
              "PM1        ,-27.500000000000,153.250000000000," + long_field.substr(0, 99) +
                  ", 56,AGD ,                          ,    -- ,    --");
}

// A quoted station name with commas, however long, is one field: the
// commas inside it cut nothing, and it is written back quoted and cut to
// its 99 characters.
TEST_P(FileTranLongLine, WithAQuotedFieldIsOneCsvRecord) {
    const std::size_t length = GetParam();
    FileTranRun run("csv", "csv");
    run.record.output_datum = 0;
    const std::string tail = "\",-27.5,153.25\n";
    std::string name;
    while (name.size() + tail.size() + 1 < length) name += name.size() % 10 == 9 ? ',' : 'n';
    EXPECT_EQ(run.run("\"" + name + tail + kPoint), 1);
    EXPECT_EQ(run.record.points_transformed, 2);
    EXPECT_EQ(run.log(), kTextCut + meltro::test::log_quote("\"" + name + tail) + "\n");
    EXPECT_EQ(lines_of(run.output()).front(),
              "\"" + name.substr(0, 99) + "\",-27.500000000000,153.250000000000,         , 56,AGD ,"
              "                          ,    -- ,    --");
}

TEST_P(FileTranLongLine, IsOneFormattedTextRecord) {
    const std::size_t length = GetParam();
    FileTranRun run("txt", "txt");
    run.record.output_datum = 0;
    std::string line = "PM1        -27.5           153.25";
    line += std::string(length - line.size() - 1, '7') + "\n";  // digits: a point if read on its own
    EXPECT_EQ(run.run(line + line), 1);
    EXPECT_EQ(run.record.points_read, 2);
    EXPECT_EQ(run.record.points_transformed, 2);
    EXPECT_EQ(run.log(), "");
    EXPECT_EQ(lines_of(run.output()).size(), 2u);
}

// A failing long record is quoted in the log by its first 149 characters.
TEST_P(FileTranLongLine, FailingIsQuotedByItsStart) {
    const std::size_t length = GetParam();
    FileTranRun run("csv", "csv");
    const std::string line = "PM1,-27.5x,153.25," + std::string(length - 19, 'x') + "\n";
    EXPECT_EQ(run.run(line), 1);
    EXPECT_EQ(run.record.status, ST_NOT_NUMERIC);
    const std::string quote = length <= 150 ? line : line.substr(0, 149) + "\n";
    EXPECT_EQ(run.log(), "The following record does not contain valid numeric input:\n>>    " + quote + "\n");
}

INSTANTIATE_TEST_SUITE_P(Lengths, FileTranLongLine, ::testing::Values(150, 1000, 10000000),
                         [](const ::testing::TestParamInfo<std::size_t>& test) {
                             return "Of" + std::to_string(test.param) + "Characters";
                         });

// A number field longer than a short line is no number, even when it
// starts as one.
TEST(FileTranBadInput, ANumberFieldLongerThanALineIsNoNumber) {
    FileTranRun run("csv", "csv");
    EXPECT_EQ(run.run("PM1,-27.5" + std::string(300, ' ') + "x,153.25\n"), 1);
    EXPECT_EQ(run.record.status, ST_NOT_NUMERIC);
    EXPECT_EQ(run.record.points_transformed, 0);
}

TEST(FileTranBadInput, ANulByteEndsTheRecordsText) {
    FileTranRun run("csv", "csv");
    run.record.output_datum = 0;
    EXPECT_EQ(run.run(std::string("PM1,-27.5,153.25\0,ignored,fields\n", 33)), 1);
    EXPECT_EQ(run.record.points_transformed, 1);
    EXPECT_EQ(run.output(),
              "PM1        ,-27.500000000000,153.250000000000,         , 56,AGD ,                          ,    -- ,    --\n");
}

TEST(FileTranBadInput, BinaryGarbageNeverStopsTheRun) {
    std::mt19937_64 random(13);
    for (const char* type : {"csv", "txt"}) {
        std::string garbage(256 * 1024, '\0');
        for (char& c : garbage) c = static_cast<char>(random());
        FileTranRun run(type, type);
        EXPECT_EQ(run.run(garbage, 1), 1) << type;
        const std::string records = records_after_header(run.output());
        EXPECT_TRUE(records.empty() || records.back() == '\n');
        EXPECT_EQ(std::count(records.begin(), records.end(), '\n'), run.record.points_transformed);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(run.folder.path()), {}), 3);  // input, output, log
    }
}

}  // namespace
