// Man files through MELTRO_FileTran: the position read from fields 37 and
// 38, the man record written with fields 37 to 42 replaced, the carried
// texts of formatted text and CSV output, the failures (each logged, none
// stopping the file), and the sample files through the real national grid.
//
// Expected records are derived from the exported point functions and the
// record formats, with the angle texts worked out as a surveyor would.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "file_tran_run.h"
#include "meltro.h"

namespace {

using meltro::test::c_format;
using meltro::test::FileTranRun;
using meltro::test::lines_of;

// A man record of `count` fields: field n holds "Fn" unless given.
std::string man_record(std::vector<std::pair<int, std::string>> given, int count = 45) {
    std::vector<std::string> fields(static_cast<std::size_t>(count));
    for (int n = 1; n <= count; ++n) fields[static_cast<std::size_t>(n - 1)] = c_format("F%d", n);
    for (const auto& [n, text] : given) fields[static_cast<std::size_t>(n - 1)] = text;
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) line += (i > 0 ? "," : "") + fields[i];
    return line;
}

// The fields of a record, split at every comma.
std::vector<std::string> fields_of(const std::string& line) {
    std::vector<std::string> fields(1);
    for (const char c : line) {
        if (c == ',') fields.emplace_back();
        else fields.back() += c;
    }
    return fields;
}

// The record up to and including the comma that ends field `n`.
std::string through_field(const std::string& line, int n) {
    std::size_t at = 0;
    for (int i = 0; i < n; ++i) at = line.find(',', at) + 1;
    return line.substr(0, at);
}

// The record from the start of field `n` on.
std::string from_field(const std::string& line, int n) { return line.substr(through_field(line, n - 1).size()); }

// A packed d.mmss value in decimal degrees: minutes taken a hair above
// their binary value, so that 27.3 stays 30 minutes.
double packed_to_degrees(double packed) {
    const double v = std::fabs(packed), d = std::floor(v), f = (v - d) * 100.0, m = std::floor(f + 0.0001);
    const double degrees = d + m / 60.0 + (f - m) * 100.0 / 3600.0;
    return packed < 0 ? -degrees : degrees;
}

// An angle as a man record writes it, from its decimal degrees: degrees,
// minutes and seconds with four decimals, and a space after the text for
// each one-digit part.
std::string man_angle(double value, bool latitude) {
    const double a = std::fabs(value);
    double d = std::floor(a), m = std::floor((a - d) * 60.0), s = (a - d - m / 60.0) * 3600.0;
    if (std::fabs(s - 60.0) < 1e-9) {
        s = 0.0;
        m += 1.0;
    }
    double p = d + m / 100.0 + s / 10000.0;
    if (value < 0) p = -p;
    if (latitude) p = -p;  // the file's latitudes are positive south
    const double pd = std::floor(p), f = (p - pd) * 100.0, pm = std::floor(f + 0.0001), ps = (f - pm) * 100.0;
    return c_format("%.0f %.0f %.4f", pd, pm, ps) + (latitude && pd < 10 ? " " : "") + (pm < 10 ? " " : "") +
           (ps < 9.99995 ? " " : "");
}

// The mark a record's fields 37 and 38 give, through the grid when the
// datums differ.
TransformPoint mark_of(const std::string& line, int input_datum, int output_datum, const std::string& grid) {
    const std::vector<std::string> f = fields_of(line);
    double n[6];
    EXPECT_EQ(std::sscanf((f[36] + " " + f[37]).c_str(), "%lf %lf %lf %lf %lf %lf", &n[0], &n[1], &n[2], &n[3], &n[4],
                          &n[5]),
              6)
        << line;
    TransformPoint p{-packed_to_degrees(n[0] + n[1] / 100 + n[2] / 10000),
                     packed_to_degrees(n[3] + n[4] / 100 + n[5] / 10000), 0.0, -1000.0, -1000.0, input_datum, 0};
    if (input_datum != output_datum) {
        MELTRO_PointTran(grid.c_str(), "gsb", &p);
        EXPECT_EQ(p.status, ST_OK) << line;
    }
    return p;
}

// The man record the engine should write for `line` (without its line end).
std::string expected_man(const std::string& line, const TransformPoint& mark, int output_datum,
                         const std::string& line_end = "\n") {
    TransformPoint grid = mark;
    grid.datum = output_datum;
    grid.coordinate3 = 1;  // the zone of the longitude
    MELTRO_GeotoGrid(&grid);
    const int fields = static_cast<int>(fields_of(line).size());
    return through_field(line, 36) + man_angle(mark.coordinate1, true) + "," + man_angle(mark.coordinate2, false) +
           c_format(",%11.3f,%11.3f,%6.0f,%s               ,", grid.coordinate1, grid.coordinate2, grid.coordinate3,
                    output_datum == 1 ? "GDA94" : "AGD84") +
           (fields >= 43 ? from_field(line, 43) : "") + line_end;
}

// AGD in and out: the marks are not moved, only written anew.
void keep_agd(FileTranRecord& r) {
    r.input_datum = 0;
    r.output_datum = 0;
    r.output_zone = 0;
}

// ---------------------------------------------------------------------------
// Man records, the datum kept.

struct ManCase {
    const char* name;
    std::string line;  // with its line end, or without one as the last line
    int output_zone;
    double latitude, longitude;  // of the mark, as the record gives it
    std::string expected_position;  // fields 37 and 38 as written
};

class ManRecord : public ::testing::TestWithParam<ManCase> {};

TEST_P(ManRecord, ReplacesFields37To42AndCarriesTheRest) {
    const ManCase& c = GetParam();
    FileTranRun run("man", "man");
    keep_agd(run.record);
    run.record.output_zone = c.output_zone;
    ASSERT_EQ(run.run(c.line), 1) << run.log();

    const bool ended = c.line.back() == '\n';
    const std::string text = ended ? c.line.substr(0, c.line.size() - 1) : c.line;
    TransformPoint grid{c.latitude, c.longitude, 1.0, 0.0, 0.0, 0, 0};
    MELTRO_GeotoGrid(&grid);
    const int fields = static_cast<int>(fields_of(text).size());
    const std::string expected =
        through_field(text, 36) + c.expected_position +
        c_format(",%11.3f,%11.3f,%6.0f,AGD84               ,", grid.coordinate1, grid.coordinate2, grid.coordinate3) +
        (fields >= 43 ? from_field(text, 43) : "") + (ended ? "\n" : "");
    EXPECT_EQ(run.output(), expected);
    EXPECT_EQ(run.record.points_read, 1);
    EXPECT_EQ(run.record.points_transformed, 1);
    EXPECT_EQ(run.record.points_transformed_grid, 1);
    EXPECT_EQ(run.log(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Records, ManRecord,
    ::testing::Values(
        // 27 30 0, positive south: -27.5.  One-digit minutes and seconds
        // each leave a space.
        ManCase{"SouthernLatitude", man_record({{37, "27 30 0"}, {38, "153 0 0"}}) + "\n", 0, -27.5, 153.0,
                "27 30 0.0000 ,153 0 0.0000  "},
        ManCase{"TwoDigitPartsLeaveNoSpace", man_record({{37, "27 28 15.5000"}, {38, "153 1 30.2500"}}) + "\n", 0,
                -(27 + 28 / 60.0 + 15.5 / 3600.0), 153 + 1 / 60.0 + 30.25 / 3600.0, "27 28 15.5000,153 1 30.2500 "},
        // 5 3 2: a space for each of the three one-digit parts.
        ManCase{"OneDigitDegreesMinutesAndSeconds", man_record({{37, "5 3 2"}, {38, "115 3 2"}}) + "\n", 0,
                -(5 + 3 / 60.0 + 2 / 3600.0), 115 + 3 / 60.0 + 2 / 3600.0, "5 3 2.0000   ,115 3 2.0000  "},
        // Nine minutes are one digit; seconds that print as 10.0000 are two.
        ManCase{"SpacesAtTheirBoundaries", man_record({{37, "27 9 9.99994"}, {38, "153 10 9.99996"}}) + "\n", 0,
                -(27 + 9 / 60.0 + 9.99994 / 3600.0), 153 + 10 / 60.0 + 9.99996 / 3600.0,
                "27 9 9.9999  ,153 10 10.0000"},
        // Seconds that "%.4f" rounds to 60 carry into the minutes, and 60
        // minutes into the degrees: never "59 60.0000".
        ManCase{"SecondsRoundingToSixtyCarry", man_record({{37, "27 59 59.99999"}, {38, "153 59 59.99999"}}) + "\n", 0,
                -(27 + 59 / 60.0 + 59.99999 / 3600.0), 153 + 59 / 60.0 + 59.99999 / 3600.0,
                "28 0 0.0000  ,154 0 0.0000  "},
        // The zone follows the longitude, whatever zone the caller forces.
        ManCase{"ZoneOfTheLongitudeWhateverTheOutputZone", man_record({{37, "27 30 0"}, {38, "153 0 0"}}) + "\n", 55,
                -27.5, 153.0, "27 30 0.0000 ,153 0 0.0000  "},
        // Fewer than 43 fields: nothing is carried on, and the line ends
        // after field 42.
        ManCase{"FortyFields", man_record({{37, "27 30 0"}, {38, "153 0 0"}}, 40) + "\n", 0, -27.5, 153.0,
                "27 30 0.0000 ,153 0 0.0000  "},
        ManCase{"ThirtyEightFields", man_record({{37, "27 30 0"}, {38, "153 0 0"}}, 38) + "\n", 0, -27.5, 153.0,
                "27 30 0.0000 ,153 0 0.0000  "},
        ManCase{"LastLineWithoutALineEnd", man_record({{37, "27 30 0"}, {38, "153 0 0"}}), 0, -27.5, 153.0,
                "27 30 0.0000 ,153 0 0.0000  "},
        // A long record keeps every character after field 42, however far
        // it runs.
        ManCase{"LongRecordKeepsItsTail",
                man_record({{37, "27 30 0"}, {38, "153 0 0"}, {45, std::string(1100, 'x') + "END"}}) + "\n", 0, -27.5,
                153.0, "27 30 0.0000 ,153 0 0.0000  "},
        // The fields before 37 are carried as they stand, empty ones too.
        ManCase{"EmptyFieldsBeforeThePosition",
                man_record({{2, ""}, {20, ""}, {36, ""}, {37, "27 30 0"}, {38, "153 0 0"}}) + "\n", 0, -27.5, 153.0,
                "27 30 0.0000 ,153 0 0.0000  "}),
    [](const ::testing::TestParamInfo<ManCase>& test) { return std::string(test.param.name); });

// Formatted text and CSV output carry characters 1 to 6, 26 characters from
// the start of field 13 and 8 (text) or 9 (CSV) from the start of field 24,
// whatever they hold: a short field lends the commas and fields after it.
TEST(ManCarriedTexts, AreTakenFromTheRecordAsTheyStand) {
    const std::string line =
        man_record({{1, "PM4732X"}, {13, "SHORT"}, {24, "FB 12"}, {37, "27 30 0"}, {38, "153 0 0"}}) + "\n";
    FileTranRun csv("man", "csv"), text("man", "txt");
    for (FileTranRun* run : {&csv, &text}) keep_agd(run->record);
    ASSERT_EQ(csv.run(line), 1);
    ASSERT_EQ(text.run(line), 1);
    // In CSV output a carried text with commas is quoted, so that the line
    // reads back field for field.
    EXPECT_EQ(csv.output(), "PM4732     ,-27.500000000000,153.000000000000,\"FB 12,F25\", 56,AGD ,"
                            "\"SHORT,F14,F15,F16,F17,F18,\",    -- ,    --\n");
    EXPECT_EQ(text.output(), c_format("%-11s%16.9f%16.9f %-8s%3.0f%4s%-26s%s", "PM4732", -27.5, 153.0, "FB 12,F2", 56.0,
                                      " AGD", "SHORT,F14,F15,F16,F17,F18,", "    --     --\n"));
}

// Output types without a man writer: the mark is transformed and counted,
// and nothing is written.
TEST(ManOutput, OfAnotherTypeWritesNothingButCounts) {
    for (const char* type : {"res", "kif", "asd"}) {
        FileTranRun run("man", type);
        ASSERT_EQ(run.run(man_record({{37, "27 30 0"}, {38, "153 0 0"}}) + "\n"), 1) << type;
        EXPECT_EQ(run.output(), "") << type;
        EXPECT_EQ(run.record.points_transformed, 1) << type;
        EXPECT_EQ(run.record.points_transformed_grid, 1) << type;
    }
}

// ---------------------------------------------------------------------------
// Failures: each is logged with its message (a blank line too, and with no
// NOTE line), and the file goes on.

struct FailureCase {
    const char* name;
    std::string line;
    int status;
    const char* message;  // %s: the line, if the message quotes it
    // The position was read, and refused after it: counted as read.
    bool position_read = false;
};

class ManFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ManFailure, IsLoggedAndTheFileGoesOn) {
    const FailureCase& c = GetParam();
    FileTranRun run("man", "man");  // AGD to GDA94 through the grid
    const std::string good = man_record({{37, "27 30 0"}, {38, "153 0 0"}}) + "\n";
    EXPECT_EQ(run.run(c.line + good + c.line), 1);
    EXPECT_EQ(run.record.status, c.status);
    EXPECT_EQ(run.record.points_transformed, 1);
    EXPECT_EQ(run.record.points_transformed_grid, 1);
    EXPECT_EQ(run.record.points_read, c.status == ST_OUTSIDE_GRID || c.position_read ? 3 : 1);
    EXPECT_EQ(lines_of(run.output()).size(), 1u);
    const std::string message = c_format(c.message, meltro::test::log_quote(c.line).c_str());
    EXPECT_EQ(run.log(), message + message);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ManFailure,
    ::testing::Values(
        FailureCase{"BlankLine", "\n", ST_NO_DATA, "No data was contained within the last input record.\n\n"},
        FailureCase{"ThirtyNineCharacters", std::string(38, ',') + "\n", ST_NO_DATA,
                    "No data was contained within the last input record.\n\n"},
        FailureCase{"ThirtySevenFields", man_record({{37, "27 30 0"}}, 37) + "\n", ST_NOT_EXTRACTED,
                    "The required data could not be extracted from the following record:\n>>    %s\n"},
        FailureCase{"PositionNotNumbers", man_record({{37, "27 30 S"}, {38, "153 0 0"}}) + "\n", ST_NOT_EXTRACTED,
                    "The required data could not be extracted from the following record:\n>>    %s\n"},
        FailureCase{"PositionOfFiveNumbers", man_record({{37, "27 30"}, {38, "153 0 0"}}) + "\n", ST_NOT_EXTRACTED,
                    "The required data could not be extracted from the following record:\n>>    %s\n"},
        // Fields 37 and 38 with their comma: 101 characters.
        FailureCase{"PositionLongerThan100Characters",
                    man_record({{37, "27 30 0" + std::string(50, ' ')}, {38, "153 0 0" + std::string(36, ' ')}}) + "\n",
                    ST_NOT_EXTRACTED,
                    "The required data could not be extracted from the following record:\n>>    %s\n"},
        // A line longer than any mark's record is no record that could be
        // written back whole.
        FailureCase{"LineOfSeventyThousandCharacters",
                    man_record({{37, "27 30 0"}, {38, "153 0 0"}, {45, std::string(70000, 'x')}}) + "\n",
                    ST_NOT_EXTRACTED,
                    "The required data could not be extracted from the following record:\n>>    %s\n"},
        FailureCase{"OutsideTheGrid", man_record({{37, "20 0 0"}, {38, "162 0 0"}}) + "\n", ST_OUTSIDE_GRID,
                    "The point lies outside the extents of the distortion grid:\n>>    %s\n"},
        // West of 109 E, or north of the equator, is no AGD position.
        FailureCase{"OutsideTheAreaOfUse", man_record({{37, "10 0 0"}, {38, "100 0 0"}}) + "\n", ST_NOT_NUMERIC,
                    "The following record does not contain valid numeric input:\n>>    %s\n", true},
        // Minutes and seconds run from 0 to 59.999...: anything else is a
        // typing mistake, not a position.
        FailureCase{"SixtyMinutes", man_record({{37, "27 60 0"}, {38, "153 0 0"}}) + "\n", ST_NOT_NUMERIC,
                    "The following record does not contain valid numeric input:\n>>    %s\n"},
        FailureCase{"SixtySeconds", man_record({{37, "27 30 0"}, {38, "153 0 60"}}) + "\n", ST_NOT_NUMERIC,
                    "The following record does not contain valid numeric input:\n>>    %s\n"},
        FailureCase{"NegativeMinutes", man_record({{37, "27 -30 0"}, {38, "153 0 0"}}) + "\n", ST_NOT_NUMERIC,
                    "The following record does not contain valid numeric input:\n>>    %s\n"},
        // The layout carries the hemisphere by convention: a sign is no
        // part of it, and read as it stands would move the mark across the
        // equator.  Text after the numbers makes them doubtful.
        FailureCase{"SignedLatitude", man_record({{37, "-27 30 0"}, {38, "153 0 0"}}) + "\n", ST_NOT_NUMERIC,
                    "The following record does not contain valid numeric input:\n>>    %s\n"},
        FailureCase{"SignedLongitude", man_record({{37, "27 30 0"}, {38, "-153 0 0"}}) + "\n", ST_NOT_NUMERIC,
                    "The following record does not contain valid numeric input:\n>>    %s\n"},
        FailureCase{"TextAfterTheSeconds", man_record({{37, "37 48 37.21"}, {38, "144 57 47.52xyz"}}) + "\n",
                    ST_NOT_NUMERIC, "The following record does not contain valid numeric input:\n>>    %s\n"},
        FailureCase{"ANumberAfterTheSeconds", man_record({{37, "37 48 37.21"}, {38, "144 57 47.52 3"}}) + "\n",
                    ST_NOT_NUMERIC, "The following record does not contain valid numeric input:\n>>    %s\n"}),
    [](const ::testing::TestParamInfo<FailureCase>& test) { return std::string(test.param.name); });

// A position of exactly 100 characters is still read.
TEST(ManPosition, OfOneHundredCharactersIsRead) {
    FileTranRun run("man", "csv");
    keep_agd(run.record);
    const std::string line =
        man_record({{37, "27 30 0" + std::string(50, ' ')}, {38, "153 0 0" + std::string(35, ' ')}}) + "\n";
    EXPECT_EQ(run.run(line), 1);
    EXPECT_EQ(run.record.status, ST_OK);
    EXPECT_EQ(run.record.points_transformed, 1);
}

// ---------------------------------------------------------------------------
// The sample files through the real national grid.

struct SampleCase {
    const char* name;
    const char* sample;
    const char* output_type;
    int input_datum, output_zone;
    bool header;
};

class ManSample : public ::testing::TestWithParam<SampleCase> {};

TEST_P(ManSample, TransformsEveryMark) {
    const SampleCase& c = GetParam();
    FileTranRun run("man", c.output_type);
    run.record.input_datum = c.input_datum;
    run.record.output_datum = 1 - c.input_datum;
    run.record.output_zone = c.output_zone;
    const std::string input = meltro::test::sample(c.sample);

    std::string expected;
    const std::vector<std::string> lines = lines_of(input);
    for (const std::string& line : lines) {
        const TransformPoint mark = mark_of(line, c.input_datum, 1 - c.input_datum, run.grid);
        const std::vector<std::string> f = fields_of(line);
        const std::string identifier = line.substr(0, 6);
        const std::string long_field = from_field(line, 13).substr(0, 26);
        const char* const label = c.input_datum == 0 ? "G94 " : "AGD ";
        if (std::string(c.output_type) == "man") {
            expected += expected_man(line, mark, 1 - c.input_datum);
        } else if (std::string(c.output_type) == "csv") {
            TransformPoint zone = mark;
            zone.coordinate3 = 0;
            MELTRO_GeotoGrid(&zone);
            expected += c_format("%-11s,%16.12f,%16.12f,%9s,%3.0f,%4s,%26s,%7.2lf,%7.2lf\n", identifier.c_str(),
                                 mark.coordinate1, mark.coordinate2, from_field(line, 24).substr(0, 9).c_str(),
                                 zone.coordinate3, label, long_field.c_str(), mark.latitude_accuracy,
                                 mark.longitude_accuracy);
        } else {
            TransformPoint grid = mark;
            grid.datum = 1 - c.input_datum;
            grid.coordinate3 = c.output_zone;
            MELTRO_GeotoGrid(&grid);
            expected += c_format("%-11s%16.3f%16.3f %-8s%3.0f%4s%-26s%7.2lf%7.2lf\n", identifier.c_str(),
                                 grid.coordinate1, grid.coordinate2, from_field(line, 24).substr(0, 8).c_str(),
                                 grid.coordinate3, c.input_datum == 0 ? " G94" : " AGD", long_field.c_str(),
                                 mark.longitude_accuracy, mark.latitude_accuracy);
        }
    }

    ASSERT_EQ(run.run(input, c.header ? 1 : 0), 1);
    EXPECT_EQ(c.header ? meltro::test::records_after_header(run.output()) : run.output(), expected);
    EXPECT_EQ(run.log(), "");
    const int marks = static_cast<int>(lines.size());
    EXPECT_GE(marks, 3);
    EXPECT_EQ(run.record.points_read, marks);
    EXPECT_EQ(run.record.points_transformed, marks);
    EXPECT_EQ(run.record.points_transformed_grid, marks);
    EXPECT_EQ(run.record.status, ST_OK);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, ManSample,
    ::testing::Values(SampleCase{"Agd66ToGda94Man", "control_marks_agd66.man", "man", 0, 0, false},
                      SampleCase{"Agd66ToGda94Csv", "control_marks_agd66.man", "csv", 0, 0, false},
                      SampleCase{"Agd66ToMga94OwnZoneText", "control_marks_agd66.man", "txt", 0, 1, true},
                      SampleCase{"Gda94ToAgdMan", "control_marks_gda94.man", "man", 1, 0, false},
                      SampleCase{"Gda94ToAmgZone56Text", "control_marks_gda94.man", "txt", 1, 56, false}),
    [](const ::testing::TestParamInfo<SampleCase>& test) { return std::string(test.param.name); });

}  // namespace
