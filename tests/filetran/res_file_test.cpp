// RES files through MELTRO_FileTran: each kind of record read from its
// columns, the RES line written back with its new position (map grid or
// geographic, in the columns it is read from), the carried texts of
// formatted text and CSV output, the failures, the sample files through the
// real national grid, and a round trip AGD -> GDA94 -> AGD.
//
// Expected records come from the exported point functions and the record
// formats; geographic positions are split into degrees, minutes and
// seconds here, as a surveyor would.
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

// Columns 1 to 79 of a RES line: a sequence number, the identifier, the
// long field, the kind, the position in columns 41 to 70 and the short
// field.
std::string res_line(char kind, const std::string& position, const std::string& short_field = "ORDER 2  ",
                     const std::string& identifier = "PM4732") {
    return c_format("%-6s%-10s%-23s%c%-30.30s%s", "    1", identifier.c_str(), "PADDINGTON       25.342", kind,
                    position.c_str(), short_field.c_str());
}

// A geographic position as the columns hold it: degrees and minutes of
// latitude in 41-45, seconds in 46-54, longitude degrees and minutes in
// 56-61, seconds in 62-70.
std::string geographic_position(int lat_d, int lat_m, double lat_s, int lon_d, int lon_m, double lon_s) {
    return c_format("%2d %2d%9.6f %3d %2d%9.6f", lat_d, lat_m, lat_s, lon_d, lon_m, lon_s);
}

// Degrees, minutes and seconds of an angle as the file writes them, the
// seconds to the microsecond; seconds that print as 60 carry.
std::string dms_columns(double angle, const char* degrees_format) {
    const double a = std::fabs(angle);
    double d = std::floor(a), m = std::floor((a - d) * 60.0), s = (a - d) * 3600.0 - m * 60.0;
    if (c_format("%9.6f", s) == "60.000000") {
        s = 0.0;
        m += 1.0;
    }
    if (m == 60.0) {
        m = 0.0;
        d += 1.0;
    }
    return c_format(degrees_format, d) + c_format(" %2.0f%9.6f", m, s);
}

// Columns 40 to 70 for a geographic point.
std::string geographic_columns(double latitude, double longitude) {
    return std::string(latitude < 0 ? "S" : "N") + dms_columns(latitude, "%2.0f") + " " + dms_columns(longitude, "%3.0f");
}

// The position a RES line gives, as the reader should find it: map grid
// records through MELTRO_GridtoGeo, geographic ones through
// MELTRO_DmstoDeg.
TransformPoint position_of(const std::string& line, int datum) {
    TransformPoint p{};
    p.datum = datum;
    const char kind = line[39];
    if (kind == 'A' || kind == 'U') {
        EXPECT_EQ(std::sscanf(line.substr(40, 30).c_str(), "%lf %lf %lf", &p.coordinate3, &p.coordinate1, &p.coordinate2),
                  3);
        MELTRO_GridtoGeo(&p);
        return p;
    }
    double n[6];
    const std::string text = line.substr(40, 5) + " " + line.substr(45, 9) + " " + line.substr(55, 6) + " " + line.substr(61, 9);
    EXPECT_EQ(std::sscanf(text.c_str(), "%lf %lf %lf %lf %lf %lf", &n[0], &n[1], &n[2], &n[3], &n[4], &n[5]), 6) << line;
    const double latitude = MELTRO_DmstoDeg(n[0] + n[1] / 100 + n[2] / 10000);
    p.coordinate1 = kind == 'N' ? latitude : -latitude;
    p.coordinate2 = MELTRO_DmstoDeg(n[3] + n[4] / 100 + n[5] / 10000);
    return p;
}

// AGD in and out, no grid: the position is only read and written anew.
void keep_agd(FileTranRecord& r, int input_coordinate_type, int output_zone) {
    r.input_datum = 0;
    r.output_datum = 0;
    r.input_coordinate_type = input_coordinate_type;
    r.output_zone = output_zone;
}

// ---------------------------------------------------------------------------
// Reading: each kind, its hemisphere, its columns.

struct ReadCase {
    const char* name;
    char kind;
    std::string position;
    int input_coordinate_type;
    double latitude, longitude;  // what the record gives
};

class ResRead : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ResRead, TakesThePositionFromItsColumns) {
    const ReadCase& c = GetParam();
    FileTranRun run("res", "csv");
    keep_agd(run.record, c.input_coordinate_type, 0);
    ASSERT_EQ(run.run(res_line(c.kind, c.position) + "\n"), 1) << run.log();
    double latitude = 0, longitude = 0;
    ASSERT_EQ(std::sscanf(run.output().c_str(), "%*[^,],%lf,%lf", &latitude, &longitude), 2) << run.output();
    EXPECT_NEAR(latitude, c.latitude, 1e-11);
    EXPECT_NEAR(longitude, c.longitude, 1e-11);
    EXPECT_EQ(run.record.points_transformed_grid, 1);
}

TransformPoint agd_grid_point(double easting, double northing, double zone) {
    TransformPoint p{easting, northing, zone, 0.0, 0.0, 0, 0};
    MELTRO_GridtoGeo(&p);
    return p;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ResRead,
    ::testing::Values(
        ReadCase{"SouthernS", 'S', geographic_position(27, 30, 0, 153, 0, 0), 0, -27.5, 153.0},
        ReadCase{"SouthernBlank", ' ', geographic_position(27, 30, 0, 153, 0, 0), 0, -27.5, 153.0},
        ReadCase{"SecondsAndMinutes", 'S', geographic_position(27, 28, 15.5, 153, 1, 30.25), 0,
                 -(27 + 28 / 60.0 + 15.5 / 3600.0), 153 + 1 / 60.0 + 30.25 / 3600.0},
        // Column 55 is not read.
        ReadCase{"Column55IsNotRead", 'S', "27 2815.500000X153  130.250000", 0, -(27 + 28 / 60.0 + 15.5 / 3600.0),
                 153 + 1 / 60.0 + 30.25 / 3600.0},
        ReadCase{"MapGridU", 'U', "56     499854.467  6962546.592", 1, agd_grid_point(499854.467, 6962546.592, 56).coordinate1,
                 agd_grid_point(499854.467, 6962546.592, 56).coordinate2},
        ReadCase{"MapGridAInFreeFormat", 'A', " 56 499854.467 6962546.592", 2,
                 agd_grid_point(499854.467, 6962546.592, 56).coordinate1,
                 agd_grid_point(499854.467, 6962546.592, 56).coordinate2}),
    [](const ::testing::TestParamInfo<ReadCase>& test) { return std::string(test.param.name); });

// ---------------------------------------------------------------------------
// Failures: each logged with its message, the file going on.

struct FailureCase {
    const char* name;
    std::string line;
    int input_coordinate_type;
    int status;
    const char* message;  // %s: the line, if the message quotes it
    // The position was read, and refused after it: counted as read.
    bool position_read = false;
};

class ResFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(ResFailure, IsLoggedAndTheFileGoesOn) {
    const FailureCase& c = GetParam();
    FileTranRun run("res", "res");  // AGD to GDA94 through the grid
    run.record.input_coordinate_type = c.input_coordinate_type;
    run.record.output_zone = c.input_coordinate_type == 0 ? 0 : 56;
    const std::string good = (c.input_coordinate_type == 0 ? res_line('S', geographic_position(27, 30, 0, 153, 0, 0))
                                                            : res_line('U', "56     499854.467  6962546.592")) +
                             "\n";
    EXPECT_EQ(run.run(c.line + good + c.line), 1);
    EXPECT_EQ(run.record.status, c.status);
    EXPECT_EQ(run.record.points_transformed, 1);
    EXPECT_EQ(run.record.points_read, c.status == ST_OUTSIDE_GRID || c.position_read ? 3 : 1);
    EXPECT_EQ(lines_of(run.output()).size(), 1u);
    const std::string message = c_format(c.message, c.line.c_str());
    EXPECT_EQ(run.log(), message + message);
}

const char* const kNoData = "No data was contained within the last input record.\n\n";
const char* const kMismatch =
    "The specified coordinate system parameters do not match the following RES file cordinates:\n>>    %s\n";
const char* const kUnsupported = "RES file coordinates of this type are not supported:\n>>    %s\n";
const char* const kNotNumeric = "The following record does not contain valid numeric input:\n>>    %s\n";
const char* const kNotExtracted = "The required data could not be extracted from the following record:\n>>    %s\n";

INSTANTIATE_TEST_SUITE_P(
    Table, ResFailure,
    ::testing::Values(
        FailureCase{"BlankLine", "\n", 0, ST_NO_DATA, kNoData},
        FailureCase{"ThirtyNineCharacters", std::string(38, ' ') + "\n", 0, ST_NO_DATA, kNoData},
        FailureCase{"MapGridRecordWithGeographicSettings", res_line('U', "56     499854.467  6962546.592") + "\n", 0,
                    ST_RES_MISMATCH, kMismatch},
        FailureCase{"GdaMapGridRecordWithGeographicSettings", res_line('A', "56     499854.467  6962546.592") + "\n", 0,
                    ST_RES_MISMATCH, kMismatch},
        FailureCase{"GeographicRecordWithMapGridSettings", res_line('S', geographic_position(27, 30, 0, 153, 0, 0)) + "\n",
                    1, ST_RES_MISMATCH, kMismatch},
        FailureCase{"UnknownKind", res_line('X', geographic_position(27, 30, 0, 153, 0, 0)) + "\n", 0,
                    ST_RES_UNSUPPORTED, kUnsupported},
        // Forty characters with the line end: the kind is the line end.
        FailureCase{"LineEndAsTheKind", std::string(39, ' ') + "\n", 0, ST_RES_UNSUPPORTED, kUnsupported},
        FailureCase{"GeographicWithoutSeconds", res_line('S', "27 30          153  0") + "\n", 0, ST_NOT_EXTRACTED,
                    kNotExtracted},
        FailureCase{"MapGridWithoutNorthing", res_line('U', "56     499854.467") + "\n", 1, ST_NOT_EXTRACTED,
                    kNotExtracted},
        FailureCase{"OutsideTheGrid", res_line('S', geographic_position(20, 0, 0, 162, 0, 0)) + "\n", 0,
                    ST_OUTSIDE_GRID, "The point lies outside the extents of the distortion grid:\n>>    %s\n"},
        // Beyond the area of use of AGD: west of 109 E, or north of the
        // equator (kind "N"), is no AGD position.
        FailureCase{"OutsideTheAreaOfUse", res_line('S', geographic_position(10, 0, 0, 100, 0, 0)) + "\n", 0,
                    ST_NOT_NUMERIC, kNotNumeric, true},
        FailureCase{"NorthernLatitude", res_line('N', geographic_position(27, 30, 0, 153, 0, 0)) + "\n", 0,
                    ST_NOT_NUMERIC, kNotNumeric, true},
        // Minutes and seconds run from 0 up to 60, not including it.
        FailureCase{"SixtySeconds", res_line('S', geographic_position(27, 59, 60, 153, 0, 0)) + "\n", 0,
                    ST_NOT_NUMERIC, kNotNumeric},
        FailureCase{"SixtyMinutes", res_line('S', geographic_position(27, 30, 0, 153, 60, 0)) + "\n", 0,
                    ST_NOT_NUMERIC, kNotNumeric},
        // The kind gives the hemisphere: signed degrees are no part of the
        // layout.  Text after the numbers makes them doubtful.
        FailureCase{"SignedLatitude", res_line('S', "-7 30 0.000000 153  0 0.000000") + "\n", 0, ST_NOT_NUMERIC,
                    kNotNumeric},
        FailureCase{"SignedLongitude", res_line('S', "27 30 0.000000 -53  0 0.000000") + "\n", 0, ST_NOT_NUMERIC,
                    kNotNumeric},
        FailureCase{"TextAfterTheSeconds", res_line('S', "27 30 0.000000 153  0 0.0000xy") + "\n", 0,
                    ST_NOT_NUMERIC, kNotNumeric},
        FailureCase{"TextAfterTheNorthing", res_line('U', "56     499854.467  6962546.59x") + "\n", 1,
                    ST_NOT_NUMERIC, kNotNumeric},
        // A zone is a whole number from 1 to 60.
        FailureCase{"FractionalZone", res_line('U', "55.5   499854.467  6962546.592") + "\n", 1, ST_NOT_NUMERIC,
                    kNotNumeric}),
    [](const ::testing::TestParamInfo<FailureCase>& test) { return std::string(test.param.name); });

// ---------------------------------------------------------------------------
// Writing RES lines, the datum kept.

struct WriteCase {
    const char* name;
    std::string line;  // with its line end, if any
    int input_coordinate_type, output_zone;
    std::string expected;
};

class ResWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(ResWrite, ReplacesColumns40To70AndKeepsTheRest) {
    const WriteCase& c = GetParam();
    FileTranRun run("res", "res");
    keep_agd(run.record, c.input_coordinate_type, c.output_zone);
    ASSERT_EQ(run.run(c.line), 1) << run.log();
    EXPECT_EQ(run.output(), c.expected);
}

// The map grid columns of a point given on AMG zone 56, projected again.
std::string agd_grid_columns(double easting, double northing, int zone) {
    TransformPoint p = agd_grid_point(easting, northing, 56);
    p.coordinate3 = zone;
    MELTRO_GeotoGrid(&p);
    return c_format("U%2.0f  %13.3f%13.3f", p.coordinate3, p.coordinate1, p.coordinate2);
}

const std::string kGrid = "56     499854.467  6962546.592";
const std::string kBefore = "    1 PM4732    PADDINGTON       25.342";  // columns 1 to 39

INSTANTIATE_TEST_SUITE_P(
    Lines, ResWrite,
    ::testing::Values(
        WriteCase{"MapGridKeepsColumns1To39And71On", res_line('U', kGrid, "ORDER 2  AND MORE") + "\n", 1, 56,
                  kBefore + agd_grid_columns(499854.467, 6962546.592, 56) + "ORDER 2  AND MORE\n"},
        WriteCase{"MapGridInAnotherZone", res_line('U', kGrid) + "\n", 1, 55,
                  kBefore + agd_grid_columns(499854.467, 6962546.592, 55) + "ORDER 2  \n"},
        // 69 characters and the line end: made up to column 70, ended at 71.
        WriteCase{"ShortLineIsMadeUpAndEnded", res_line('U', " 56 499854.467 6962546.592", "").substr(0, 69) + "\n",
                  1, 56, kBefore + agd_grid_columns(499854.467, 6962546.592, 56) + "\n"},
        WriteCase{"LastLineWithoutALineEndIsEnded", res_line('U', " 56 499854.467 6962546.592", "").substr(0, 66), 1,
                  56, kBefore + agd_grid_columns(499854.467, 6962546.592, 56) + "\n"},
        WriteCase{"SeventyCharacterLastLineIsEnded", res_line('U', kGrid, ""), 1, 56,
                  kBefore + agd_grid_columns(499854.467, 6962546.592, 56) + "\n"},
        WriteCase{"LongLastLineKeepsItsEnd", res_line('U', kGrid, "ORDER 2"), 1, 56,
                  kBefore + agd_grid_columns(499854.467, 6962546.592, 56) + "ORDER 2"},
        // Every character after column 70 is kept, however long the line.
        WriteCase{"LongLineKeepsItsTail", res_line('U', kGrid, "ORDER 2  " + std::string(200, 'x') + "END") + "\n", 1,
                  56, kBefore + agd_grid_columns(499854.467, 6962546.592, 56) + "ORDER 2  " + std::string(200, 'x') +
                          "END\n"},
        WriteCase{"GeographicSouth", res_line(' ', geographic_position(27, 30, 0, 153, 0, 0)) + "\n", 0, 0,
                  kBefore + "S27 30 0.000000 153  0 0.000000ORDER 2  \n"},
        WriteCase{"MapGridToGeographic", res_line('U', kGrid) + "\n", 1, 0,
                  kBefore +
                      geographic_columns(agd_grid_point(499854.467, 6962546.592, 56).coordinate1,
                                         agd_grid_point(499854.467, 6962546.592, 56).coordinate2) +
                      "ORDER 2  \n"}),
    [](const ::testing::TestParamInfo<WriteCase>& test) { return std::string(test.param.name); });

// Formatted text and CSV output carry columns 7-16 (right-aligned in a
// formatted text line), 71-79 and 17-39; a line that ends before column
// 79 gives what it has.
TEST(ResCarriedTexts, GoToTheirFieldsInTextAndCsv) {
    for (const std::string& short_field : {std::string("ORDER 2 A"), std::string("ORD")}) {
        const std::string line = res_line('S', geographic_position(27, 30, 0, 153, 0, 0), short_field) + "\n";
        FileTranRun text("res", "txt"), csv("res", "csv");
        keep_agd(text.record, 0, 0);
        keep_agd(csv.record, 0, 0);
        ASSERT_EQ(text.run(line), 1);
        ASSERT_EQ(csv.run(line), 1);
        EXPECT_EQ(text.output(), c_format("%11s%16.9f%16.9f%9s%3.0f%4s%26s    --     --\n", "PM4732    ", -27.5, 153.0,
                                          short_field.c_str(), 56.0, " AGD", "PADDINGTON       25.342"));
        EXPECT_EQ(csv.output(), c_format("%-11s,%16.12f,%16.12f,%9s,%3.0f,%4s,%26s,    -- ,    --\n", "PM4732    ", -27.5,
                                         153.0, short_field.c_str(), 56.0, "AGD ", "PADDINGTON       25.342"));
    }
}

// Output types without a RES writer: the station is transformed and
// counted, and nothing is written.
TEST(ResOutput, OfAnotherTypeWritesNothingButCounts) {
    for (const char* type : {"man", "kif", "asd"}) {
        FileTranRun run("res", type);
        ASSERT_EQ(run.run(res_line('S', geographic_position(27, 30, 0, 153, 0, 0)) + "\n"), 1) << type;
        EXPECT_EQ(run.output(), "") << type;
        EXPECT_EQ(run.record.points_transformed, 1) << type;
        EXPECT_EQ(run.record.points_transformed_grid, 1) << type;
    }
}

// ---------------------------------------------------------------------------
// The sample files through the real national grid.

struct SampleCase {
    const char* name;
    const char* sample;
    const char* output_type;
    int input_datum, input_coordinate_type, output_zone;
};

class ResSample : public ::testing::TestWithParam<SampleCase> {};

TEST_P(ResSample, TransformsEveryStation) {
    const SampleCase& c = GetParam();
    FileTranRun run("res", c.output_type);
    const int output_datum = 1 - c.input_datum;
    run.record.input_datum = c.input_datum;
    run.record.input_coordinate_type = c.input_coordinate_type;
    run.record.output_datum = output_datum;
    run.record.output_zone = c.output_zone;
    const std::string input = meltro::test::sample(c.sample);

    std::string expected;
    const std::vector<std::string> lines = lines_of(input);
    for (const std::string& line : lines) {
        TransformPoint p = position_of(line, c.input_datum);
        MELTRO_PointTran(run.grid.c_str(), "gsb", &p);
        ASSERT_EQ(p.status, ST_OK) << line;
        TransformPoint grid = p;
        grid.datum = output_datum;
        grid.coordinate3 = c.output_zone;
        MELTRO_GeotoGrid(&grid);
        const std::string identifier = line.substr(6, 10), long_field = line.substr(16, 23),
                          short_field = line.size() > 70 ? line.substr(70, 9) : "";
        const std::string type = c.output_type;
        if (type == "res") {
            expected += line.substr(0, 39) +
                        (c.output_zone != 0 ? c_format("%s%2.0f  %13.3f%13.3f", output_datum == 1 ? "A" : "U",
                                                       grid.coordinate3, grid.coordinate1, grid.coordinate2)
                                            : geographic_columns(p.coordinate1, p.coordinate2)) +
                        line.substr(70) + "\n";
        } else if (type == "csv") {
            expected += c_format(c.output_zone != 0 ? "%-11s,%13.3f,%14.3f,%9s,%3.0f,%4s,%26s,%7.2lf,%7.2lf\n"
                                                    : "%-11s,%16.12f,%16.12f,%9s,%3.0f,%4s,%26s,%7.2lf,%7.2lf\n",
                                 identifier.c_str(), c.output_zone != 0 ? grid.coordinate1 : p.coordinate1,
                                 c.output_zone != 0 ? grid.coordinate2 : p.coordinate2, short_field.c_str(),
                                 grid.coordinate3, output_datum == 1 ? "G94 " : "AGD ", long_field.c_str(),
                                 c.output_zone != 0 ? p.longitude_accuracy : p.latitude_accuracy,
                                 c.output_zone != 0 ? p.latitude_accuracy : p.longitude_accuracy);
        } else {
            const int decimals = c.output_zone != 0 ? 3 : 9;
            expected += c_format("%11s%16.*f%16.*f%9s%3.0f%4s%26s%7.2lf%7.2lf\n", identifier.c_str(), decimals,
                                 c.output_zone != 0 ? grid.coordinate1 : p.coordinate1, decimals,
                                 c.output_zone != 0 ? grid.coordinate2 : p.coordinate2, short_field.c_str(),
                                 grid.coordinate3, output_datum == 1 ? " G94" : " AGD", long_field.c_str(),
                                 c.output_zone != 0 ? p.longitude_accuracy : p.latitude_accuracy,
                                 c.output_zone != 0 ? p.latitude_accuracy : p.longitude_accuracy);
        }
    }

    ASSERT_EQ(run.run(input), 1);
    EXPECT_EQ(run.output(), expected);
    EXPECT_EQ(run.log(), "");
    const int stations = static_cast<int>(lines.size());
    EXPECT_GE(stations, 3);
    EXPECT_EQ(run.record.points_read, stations);
    EXPECT_EQ(run.record.points_transformed, stations);
    EXPECT_EQ(run.record.points_transformed_grid, stations);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, ResSample,
    ::testing::Values(SampleCase{"Agd66GeographicToRes", "adjustment_agd66_geographic.res", "res", 0, 0, 0},
                      SampleCase{"Agd66GeographicToMga94Res", "adjustment_agd66_geographic.res", "res", 0, 0, 56},
                      SampleCase{"Agd66GeographicToText", "adjustment_agd66_geographic.res", "txt", 0, 0, 0},
                      SampleCase{"Agd66GeographicToCsv", "adjustment_agd66_geographic.res", "csv", 0, 0, 0},
                      SampleCase{"Amg66Zone56ToRes", "adjustment_amg66_zone56.res", "res", 0, 1, 56},
                      SampleCase{"Amg66Zone56ToGeographicRes", "adjustment_amg66_zone56.res", "res", 0, 1, 0},
                      SampleCase{"Amg66Zone56ToText", "adjustment_amg66_zone56.res", "txt", 0, 1, 56},
                      SampleCase{"Amg66Zone56ToCsv", "adjustment_amg66_zone56.res", "csv", 0, 1, 1},
                      SampleCase{"Mga94Zone56ToAmgRes", "adjustment_mga94_zone56.res", "res", 1, 1, 56},
                      SampleCase{"Gda94GeographicToAgdRes", "adjustment_gda94_geographic.res", "res", 1, 0, 0}),
    [](const ::testing::TestParamInfo<SampleCase>& test) { return std::string(test.param.name); });

// AGD -> GDA94 -> AGD: each station returns to where it started, within
// what the file holds (a microsecond of arc, a millimetre).
TEST(ResRoundTrip, ReturnsToTheStartWithinTheOutputPrecision) {
    for (const auto& [sample, grid_coordinates] : {std::pair{"adjustment_agd66_geographic.res", 0},
                                                   std::pair{"adjustment_amg66_zone56.res", 1}}) {
        SCOPED_TRACE(sample);
        const std::string start = meltro::test::sample(sample);
        FileTranRun forward("res", "res"), back("res", "res");
        forward.record.input_coordinate_type = back.record.input_coordinate_type = grid_coordinates;
        forward.record.output_zone = back.record.output_zone = grid_coordinates != 0 ? 56 : 0;
        back.record.input_datum = 1;
        back.record.output_datum = 0;
        ASSERT_EQ(forward.run(start), 1);
        ASSERT_EQ(back.run(forward.output()), 1);
        EXPECT_EQ(back.record.points_transformed_grid, forward.record.points_transformed_grid);

        const std::vector<std::string> started = lines_of(start), returned = lines_of(back.output());
        ASSERT_EQ(returned.size(), started.size());
        for (std::size_t i = 0; i < started.size(); ++i) {
            EXPECT_EQ(returned[i].substr(0, 39), started[i].substr(0, 39));
            EXPECT_EQ(returned[i].substr(70), started[i].substr(70));
            if (grid_coordinates != 0) {
                double zone[2], easting[2], northing[2];
                ASSERT_EQ(std::sscanf(started[i].c_str() + 40, "%lf %lf %lf", &zone[0], &easting[0], &northing[0]), 3);
                ASSERT_EQ(std::sscanf(returned[i].c_str() + 40, "%lf %lf %lf", &zone[1], &easting[1], &northing[1]), 3);
                EXPECT_EQ(returned[i][39], 'U');
                EXPECT_EQ(zone[1], zone[0]);
                EXPECT_NEAR(easting[1], easting[0], 0.0015);
                EXPECT_NEAR(northing[1], northing[0], 0.0015);
            } else {
                const TransformPoint a = position_of(started[i], 0), b = position_of(returned[i], 0);
                EXPECT_EQ(returned[i][39], 'S');
                const double microsecond = 1e-6 / 3600.0;
                EXPECT_NEAR(b.coordinate1, a.coordinate1, 1.5 * microsecond);
                EXPECT_NEAR(b.coordinate2, a.coordinate2, 1.5 * microsecond);
            }
        }
    }
}

}  // namespace
