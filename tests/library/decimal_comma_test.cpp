// A calling program in a decimal-comma locale (a desktop program takes the
// user's): the library's texts and files keep the decimal point, and it
// reads its own files back.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "meltro.h"
#include "support/synthetic_grid.h"
#include "support/test_files.h"

namespace {

using namespace meltro::test;

// Builds the German locale into `folder` with localedef (from the Debian
// package "locales") and makes it the process's numeric locale.
void use_decimal_comma(const TempDir& folder) {
    // localedef takes an output name that holds a slash as the path of a directory to write, so
    // the compiled locale lands in the test's own folder. Its last part is the very name given to
    // setlocale below, which LOCPATH then sends to this folder.
    const std::string target = folder.file("de_DE.UTF-8");
    const pid_t child = ::fork();
    // The child either becomes localedef or ends with 127, the shell's status for a command that
    // could not be run. It leaves by _exit, so that the test program's exit handlers and buffered
    // output do not run a second time in the copy.
    if (child == 0) {
        ::execlp("localedef", "localedef", "-i", "de_DE", "-f", "UTF-8", target.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "localedef could not build de_DE.UTF-8 (install the Debian package \"locales\")";
    ::setenv("LOCPATH", folder.path().c_str(), 1);
    // Only the numeric category changes; messages, dates and character handling stay as they were.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
    // Room for "1,5" and its terminator, with some to spare. Without this check a locale that
    // loaded but kept the point would let each test pass without testing anything.
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 1.5);
    ASSERT_STREQ(text, "1,5") << "the decimal-comma locale did not take effect";
}

// Gives each test a folder for the built locale and its files. The locale belongs to the whole
// process, so "C" is put back after each test, or the tests run later would print commas too.
class DecimalComma : public ::testing::Test {
protected:
    void TearDown() override { std::setlocale(LC_NUMERIC, "C"); }
    TempDir dir;
};

// The angles are packed as degrees, then minutes and seconds after the point: -27.30154999999998
// is 27 degrees, 30 minutes, 15.4999999998 seconds, which rounds to 15.50000. In the second form
// the digits after the degrees are minutes with decimals, 30.25833333333, cut to seven places.
// Both texts are 17 characters wide.
TEST_F(DecimalComma, AnglesAreSpacedWithTheirDecimalPoint) {
    use_decimal_comma(dir);
    char buffer[50];
    MELTRO_FormatDMS_String(buffer, sizeof buffer, -27.30154999999998, 0);
    EXPECT_STREQ(buffer, "  -27 30 15.50000");
    MELTRO_FormatDMS_String(buffer, sizeof buffer, -27.3025833333333, 1);
    EXPECT_STREQ(buffer, "   -27 30.2583333");
}

// Reads one grid from its binary and its text form under the comma locale and expects the same
// shifts from both, then exports the binary one and expects the text that was made before the
// locale changed.
TEST_F(DecimalComma, GridsAreReadAndWrittenWithTheDecimalPoint) {
    // Written before the locale changes, as any other program would write it.
    SyntheticGrid grid;
    // One degree each way at 900 arc-seconds, so 5 by 5 nodes: latitudes -10 to -9 and, positive
    // west, longitudes 151 to 150 east.
    SyntheticSubGrid s = sub_grid("COMMA001", -36000, -32400, -543600, -540000, 900);
    // Each value has an exact float and a short decimal text, so the text file loses nothing. A
    // reader that stopped at the point would turn 1.25 into 1 and show up in the comparison.
    s.node = [](int row, int col) {
        return NodeValues{static_cast<float>(1.25 + row), static_cast<float>(-0.5 * col), 0.125f, 0.25f};
    };
    grid.sub_grids = {s};
    const std::string binary = dir.file("grid.gsb");
    const std::string ascii = dir.file("grid.asc");
    const std::string ascii_text = ntv2_ascii(grid);
    write_file(binary, ntv2_binary(grid));
    write_file(ascii, ascii_text);

    use_decimal_comma(dir);
    // Starts at a value other than 0, so a call that never set it could not pass for a success.
    int32_t status = 99;
    MELTRO_CreateGridIndex(binary.c_str(), "gsb", &status);
    ASSERT_EQ(status, 0);
    TransformPoint from_binary{};
    // In arc-seconds -33840 and -541440, which is 2.4 intervals from the southern and from the
    // eastern limit, so the answer needs interpolation between nodes.
    from_binary.coordinate1 = -9.4;
    from_binary.coordinate2 = 150.4;
    TransformPoint from_ascii = from_binary;
    MELTRO_BiLinearTransformation(&from_binary);
    ASSERT_EQ(from_binary.status, 0);

    MELTRO_CreateGridIndex(ascii.c_str(), "asc", &status);
    ASSERT_EQ(status, 0);
    GridFileRecord record{};
    MELTRO_ReportGridProperties(ascii.c_str(), "asc", &record, &status);
    EXPECT_EQ(record.MAJOR_F, 6378160.0);
    EXPECT_EQ(record.sub_grids[0].LAT_INC, 900.0);
    MELTRO_BiLinearTransformation(&from_ascii);
    ASSERT_EQ(from_ascii.status, 0);
    // Exact equality is right here: both files hold the same floats and both points begin from the
    // same coordinates.
    EXPECT_EQ(from_ascii.coordinate1, from_binary.coordinate1);
    EXPECT_EQ(from_ascii.coordinate2, from_binary.coordinate2);

    const std::string exported = dir.file("exported.asc");
    MELTRO_ExportToAscii(binary.c_str(), "gsb", exported.c_str(), &status);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(read_file(exported), ascii_text);
}

// Transforms the same mark twice, alone in the "C" locale and through a csv file in the comma
// locale, and looks for the first answer's text in the second's output.
TEST_F(DecimalComma, PointFilesKeepTheDecimalPoint) {
    const std::string grid = shared_grid("A66_National_13_09_01.gsb");
    const std::string input = dir.file("marks.csv");
    write_file(input, "PM1,-37.8136,144.9631,short,0,AGD,Melbourne\n");
    // What the record must hold, worked out in the "C" locale.
    TransformPoint expected{};
    expected.coordinate1 = -37.8136;
    expected.coordinate2 = 144.9631;
    MELTRO_PointTran(grid.c_str(), "gsb", &expected);
    ASSERT_EQ(expected.status, 0);
    char coordinates[64];
    // Must run before the locale changes, since snprintf follows it too and would put commas into
    // the expected text.
    std::snprintf(coordinates, sizeof coordinates, "%16.12f,%16.12f", expected.coordinate1, expected.coordinate2);

    use_decimal_comma(dir);
    FileTranRecord record{};
    std::snprintf(record.program_title, sizeof record.program_title, "%s", "Decimal comma");
    std::snprintf(record.input_file, sizeof record.input_file, "%s", input.c_str());
    std::snprintf(record.input_type, sizeof record.input_type, "csv");
    const std::string output = dir.file("marks94.csv");
    std::snprintf(record.output_file, sizeof record.output_file, "%s", output.c_str());
    std::snprintf(record.output_type, sizeof record.output_type, "csv");
    std::snprintf(record.log_file, sizeof record.log_file, "%s", dir.file("run.log").c_str());
    std::snprintf(record.log_mode, sizeof record.log_mode, "a");
    record.input_angle_format = 2;
    record.output_angle_format = 2;
    record.output_datum = MELTRO_GDA94;
    MELTRO_SetFileTranHeader(0);
    ASSERT_EQ(MELTRO_FileTran(grid.c_str(), "gsb", &record), 1);
    EXPECT_EQ(record.points_transformed_grid, 1);
    EXPECT_NE(read_file(output).find(coordinates), std::string::npos) << read_file(output) << coordinates;
}

}  // namespace
