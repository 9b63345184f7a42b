// Points files as other programs write them: without a line end after the
// last line (as many editors and spreadsheets save them), with a UTF-8 byte
// order mark, with Windows line ends.  Each is read exactly as the plain
// file: the same points, the same counts, the same failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "file_tran_run.h"

namespace {

using meltro::test::FileTranRun;

// A sample file and the settings it is transformed with, AGD66 to GDA94.
struct Sample {
    const char* name;
    const char* file;
    const char* type;
    int input_coordinate_type;
    int input_hp, input_angle_format;
    int output_zone;
};

const Sample kSamples[] = {
    {"SeparatedDmsText", "agd66_stations.dat", "dat", 0, 0, 0, 0},
    {"SeparatedDmsCsv", "agd66_stations.csv", "csv", 0, 0, 0, 0},
    {"MapGridCsv", "amg66_marks.csv", "csv", 1, 1, 2, 1},
    {"GeographicKif", "cadastre_agd66_geographic.kif", "kif", 0, 1, 2, 0},
    {"MapGridKif", "cadastre_amg66_zone56.kif", "kif", 1, 1, 2, 56},
    {"Man", "control_marks_agd66.man", "man", 0, 1, 2, 0},
    {"GeographicRes", "adjustment_agd66_geographic.res", "res", 0, 1, 2, 0},
    {"MapGridRes", "adjustment_amg66_zone56.res", "res", 1, 1, 2, 56},
};

struct Outcome {
    int result;
    FileTranRecord record;
    std::string output;
    std::string log;
};

Outcome transform(const Sample& s, const std::string& contents) {
    FileTranRun run(s.type, s.type);
    run.record.input_coordinate_type = s.input_coordinate_type;
    run.record.input_hp = s.input_hp;
    run.record.input_angle_format = s.input_angle_format;
    run.record.output_zone = s.output_zone;
    const int result = run.run(contents);
    return {result, run.record, run.output(), run.log()};
}

std::string without_final_line_end(std::string text) {
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

std::string with_windows_line_ends(const std::string& text) {
    std::string crlf;
    for (const char c : text) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    return crlf;
}

// The log's texts, line ends aside: a record quoted without its line end
// (the last line of a file that has none) is the same record.
std::string log_words(std::string log) {
    log.erase(std::remove(log.begin(), log.end(), '\n'), log.end());
    return log;
}

void expect_same_run(const Outcome& foreign, const Outcome& plain, bool output_may_lack_final_line_end) {
    EXPECT_EQ(foreign.result, plain.result);
    EXPECT_EQ(foreign.record.status, plain.record.status);
    EXPECT_EQ(foreign.record.points_read, plain.record.points_read);
    EXPECT_EQ(foreign.record.points_transformed, plain.record.points_transformed);
    EXPECT_EQ(foreign.record.points_transformed_grid, plain.record.points_transformed_grid);
    if (output_may_lack_final_line_end && foreign.output != plain.output)
        EXPECT_EQ(foreign.output, without_final_line_end(plain.output));
    else
        EXPECT_EQ(foreign.output, plain.output);
    EXPECT_EQ(log_words(foreign.log), log_words(plain.log));
}

class ForeignFile : public ::testing::TestWithParam<Sample> {};

TEST_P(ForeignFile, WithoutAFinalLineEndIsReadAsWithOne) {
    const std::string contents = meltro::test::sample(GetParam().file);
    ASSERT_EQ(contents.back(), '\n');
    const Outcome plain = transform(GetParam(), contents);
    ASSERT_GT(plain.record.points_transformed, 0) << plain.log;
    expect_same_run(transform(GetParam(), without_final_line_end(contents)), plain, true);
}

TEST_P(ForeignFile, WithAByteOrderMarkIsReadAsWithout) {
    const std::string contents = meltro::test::sample(GetParam().file);
    expect_same_run(transform(GetParam(), "\xEF\xBB\xBF" + contents), transform(GetParam(), contents), false);
}

TEST_P(ForeignFile, WithWindowsLineEndsIsReadAsWithLineFeeds) {
    const std::string contents = meltro::test::sample(GetParam().file);
    expect_same_run(transform(GetParam(), with_windows_line_ends(contents)), transform(GetParam(), contents), false);
}

INSTANTIATE_TEST_SUITE_P(Samples, ForeignFile, ::testing::ValuesIn(kSamples),
                         [](const ::testing::TestParamInfo<Sample>& info) { return std::string(info.param.name); });

// The mark is the first record's, not a character of its station name.
TEST(ForeignFile, AByteOrderMarkIsNoPartOfTheFirstStationName) {
    FileTranRun run("csv", "csv");
    ASSERT_EQ(run.run("\xEF\xBB\xBFPM1,-27.5,153.25\n"), 1) << run.log();
    EXPECT_EQ(run.output().substr(0, 4), "PM1 ");
}

// Only at the start of the file: elsewhere the same bytes are data.
TEST(ForeignFile, AByteOrderMarkAfterTheStartIsData) {
    FileTranRun run("dat", "dat");
    run.record.output_datum = 0;
    const std::string line = "PM1           -27.5           153.25\n";
    ASSERT_EQ(run.run(line + "\xEF\xBB\xBF" + line), 1);
    EXPECT_EQ(run.record.points_transformed, 2);
    EXPECT_EQ(run.output().substr(run.output().find('\n') + 1, 3), "\xEF\xBB\xBF");
}

}  // namespace
