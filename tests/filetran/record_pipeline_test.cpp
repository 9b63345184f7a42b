// The transformation of one point of a formatted text or CSV record.
#include <gtest/gtest.h>

#include <cmath>

#include "file_tran_run.h"
#include "filetran/record_pipeline.h"
#include "grid/grid_open.h"
#include "grid/grid_state.h"
#include "meltro.h"
#include "meltro_area_of_use.h"

namespace {

using meltro::record_dms_to_degrees;
using meltro::transform_record_point;

class RecordPipeline : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_LE(meltro::open_grid(state, grid.c_str(), "gsb", meltro::PathComparison::Exact), 0);
        record.input_hp = 1;
        record.input_angle_format = 2;
        record.input_datum = 0;
        record.output_datum = 1;
        record.parameters = meltro::test::kNationalAgd66;
    }

    TransformPoint geographic(double latitude, double longitude, double coordinate3 = 0.0) const {
        TransformPoint p{};
        p.coordinate1 = latitude;
        p.coordinate2 = longitude;
        p.coordinate3 = coordinate3;
        p.datum = record.input_datum;
        return p;
    }

    std::string grid = meltro::test::shared_grid("A66_National_13_09_01.gsb");
    meltro::GridState& state = meltro::grid_state();
    meltro::GridWork work;
    FileTranRecord record{};
};

TEST(RecordDmsToDegrees, PackedDegreesMinutesSecondsWithTheSignAsRead) {
    // 27.3 is stored a hair below: still 30 minutes (and seconds a tiny
    // negative amount), not 29 minutes and nearly 100 seconds.
    EXPECT_NEAR(record_dms_to_degrees(27.3), 27.5, 1e-12);
    EXPECT_NEAR(record_dms_to_degrees(-0.3), -0.5, 1e-12);
    EXPECT_DOUBLE_EQ(record_dms_to_degrees(-27.301550), -(27.0 + 30.0 / 60.0 + 15.5 / 3600.0));
    EXPECT_DOUBLE_EQ(record_dms_to_degrees(153.0102250), 153.0 + 1.0 / 60.0 + 2.25 / 3600.0);
    EXPECT_FALSE(std::signbit(record_dms_to_degrees(-0.0)));  // zero and positive give a positive result
}

struct Plausibility {
    int datum;
    double latitude;
    double longitude;
    int status;
};

class PlausibilityTest : public RecordPipeline, public ::testing::WithParamInterface<Plausibility> {};

// A position must lie within the range the map grid and the grid can hold,
// and within the published area of use of its input datum (limits
// included); the grid-only way of cadastral, man and RES records tests the
// area of use alone.
TEST_P(PlausibilityTest, ImplausiblePositionsFailWithTenAndCountNothing) {
    const Plausibility& c = GetParam();
    record.input_datum = record.output_datum = c.datum;  // no grid needed to judge it
    TransformPoint p = geographic(c.latitude, c.longitude);
    EXPECT_EQ(transform_record_point(own_cursor(state, work), record, p), c.status);
    EXPECT_EQ(record.status, c.status);
    EXPECT_EQ(record.points_read, c.status == ST_OK ? 1 : 0);
}

TEST_P(PlausibilityTest, TheGridOnlyWayRefusesPositionsOutsideTheAreaOfUse) {
    const Plausibility& c = GetParam();
    record.input_datum = record.output_datum = c.datum;
    TransformPoint p = geographic(c.latitude, c.longitude);
    const bool in_area = meltro_is_within_area_of_use(c.datum, c.latitude, c.longitude) != 0;
    EXPECT_EQ(meltro::transform_point_with_grid_only(own_cursor(state, work), record, p), in_area ? ST_OK : ST_NOT_NUMERIC);
    EXPECT_EQ(record.points_read, 1);  // read, whatever became of it
}

INSTANTIATE_TEST_SUITE_P(
    RangeLimits, PlausibilityTest,
    ::testing::Values(
        // AGD66 and AGD84: 47.2 S to 1.3 S, 109.23 E to 163.2 E.
        Plausibility{MELTRO_AGD, -47.2, 109.23, ST_OK}, Plausibility{MELTRO_AGD, -1.3, 163.2, ST_OK},
        // The north limit written as -1 18.000000000 and read back: a last
        // bit beyond it, on it all the same.
        Plausibility{MELTRO_AGD, -1.2999999999999998, 150.0, ST_OK},
        Plausibility{MELTRO_GDA94, -60.55000000000001, 93.40999999999999, ST_OK},
        Plausibility{MELTRO_AGD, -47.200001, 150.0, ST_NOT_NUMERIC},
        Plausibility{MELTRO_AGD, -1.299999, 150.0, ST_NOT_NUMERIC},
        Plausibility{MELTRO_AGD, -27.0, 109.229999, ST_NOT_NUMERIC},
        Plausibility{MELTRO_AGD, -27.0, 163.200001, ST_NOT_NUMERIC},
        // A lost minus sign; d m s read as packed (-32.17 for -32 17 05.12
        // is Australian, but its longitude 115.5 read so, 0.5 degrees, not).
        Plausibility{MELTRO_AGD, 27.5, 153.0, ST_NOT_NUMERIC}, Plausibility{MELTRO_AGD, -32.17, 0.5, ST_NOT_NUMERIC},
        // GDA94 and GDA2020: 60.55 S to 8.47 S, 93.41 E to 173.34 E, within
        // the range of 100 W round to 170 E that the grids can hold.
        Plausibility{MELTRO_GDA94, -60.55, 93.41, ST_OK}, Plausibility{MELTRO_GDA94, -8.47, 170.0, ST_OK},
        Plausibility{MELTRO_GDA94, -60.550001, 150.0, ST_NOT_NUMERIC},
        Plausibility{MELTRO_GDA94, -8.469999, 150.0, ST_NOT_NUMERIC},
        Plausibility{MELTRO_GDA94, -27.0, 93.409999, ST_NOT_NUMERIC},
        Plausibility{MELTRO_GDA94, -27.0, 170.000001, ST_NOT_NUMERIC},
        Plausibility{MELTRO_GDA2020, -33.87, 151.21, ST_OK}, Plausibility{MELTRO_GDA2020, 33.87, 151.21, ST_NOT_NUMERIC},
        Plausibility{MELTRO_AGD, std::nan(""), 150.0, ST_NOT_NUMERIC},
        Plausibility{MELTRO_GDA94, -27.0, std::nan(""), ST_NOT_NUMERIC}));

TEST_F(RecordPipeline, SameDatumKeepsThePointWithoutAccuracies) {
    record.output_datum = 0;
    TransformPoint p = geographic(-27.5, 153.0, 56.0);
    p.latitude_accuracy = p.longitude_accuracy = 0.05;  // left over from an earlier record
    EXPECT_EQ(transform_record_point(own_cursor(state, work), record, p), ST_OK);
    EXPECT_EQ(p.coordinate1, -27.5);
    EXPECT_EQ(p.coordinate2, 153.0);
    EXPECT_EQ(p.coordinate3, 56.0);
    EXPECT_EQ(p.latitude_accuracy, -1000.0);
    EXPECT_EQ(p.longitude_accuracy, -1000.0);
}

TEST_F(RecordPipeline, InsideTheGridGivesWhatThePointTransformationGives) {
    for (const int datum : {0, 1}) {
        record.input_datum = datum;
        record.output_datum = 1 - datum;
        TransformPoint p = geographic(-42.63, 145.80);
        TransformPoint expected = p;
        MELTRO_PointTran(grid.c_str(), "gsb", &expected);
        ASSERT_EQ(expected.status, ST_OK);
        EXPECT_EQ(transform_record_point(own_cursor(state, work), record, p), ST_OK);
        EXPECT_EQ(p.coordinate1, expected.coordinate1);
        EXPECT_EQ(p.coordinate2, expected.coordinate2);
        EXPECT_EQ(p.latitude_accuracy, expected.latitude_accuracy);
        EXPECT_EQ(p.longitude_accuracy, expected.longitude_accuracy);
    }
}

// Outside the grid: the 7-parameter set at height 0, by the exported
// Cartesian and datum functions; coordinate3 (a zone, for grid input) is
// kept for the writer.
TEST_F(RecordPipeline, OutsideTheGridFallsBackToTheSevenParameterSet) {
    for (const int datum : {0, 1}) {
        record.input_datum = datum;
        record.output_datum = 1 - datum;
        record.points_read = 0;
        // In the Coral Sea: on either datum, and off the grid.
        TransformPoint p = geographic(-20.0, 162.0, 47.0);
        EXPECT_EQ(transform_record_point(own_cursor(state, work), record, p), ST_OUTSIDE_GRID);
        EXPECT_EQ(record.status, ST_OUTSIDE_GRID);
        EXPECT_EQ(record.points_read, 1);

        TransformPoint expected = geographic(-20.0, 162.0, 0.0);
        MELTRO_GeotoCart(&expected);
        MELTRO_DatumTran(&expected, &record.parameters);
        expected.datum = record.output_datum;
        MELTRO_CarttoGeo(&expected);
        EXPECT_EQ(p.coordinate1, expected.coordinate1);
        EXPECT_EQ(p.coordinate2, expected.coordinate2);
        EXPECT_EQ(p.coordinate3, 47.0);
        EXPECT_EQ(p.latitude_accuracy, -1000.0);
        EXPECT_EQ(p.longitude_accuracy, -1000.0);
        // Some 200 m, as the datums differ.
        EXPECT_NEAR(std::hypot(p.coordinate1 + 20.0, p.coordinate2 - 162.0), 0.0015, 0.001);
    }
}

TEST_F(RecordPipeline, AngleFormatsAndGridInputBecomeDecimalDegrees) {
    record.output_datum = 0;  // the conversion alone
    record.input_angle_format = 0;
    TransformPoint p = geographic(-27.3, 153.01);
    EXPECT_EQ(transform_record_point(own_cursor(state, work), record, p), ST_OK);
    EXPECT_NEAR(p.coordinate1, -27.5, 1e-12);
    EXPECT_NEAR(p.coordinate2, 153.0 + 1.0 / 60.0, 1e-12);

    record.input_angle_format = 1;
    p = geographic(-27.3, 153.0125);
    EXPECT_EQ(transform_record_point(own_cursor(state, work), record, p), ST_OK);
    EXPECT_EQ(p.coordinate1, MELTRO_DmintoDeg(-27.3));
    EXPECT_EQ(p.coordinate2, MELTRO_DmintoDeg(153.0125));

    record.input_coordinate_type = 1;
    p = geographic(500000.0, 6958000.0, 56.0);
    TransformPoint expected = p;
    MELTRO_GridtoGeo(&expected);
    EXPECT_EQ(transform_record_point(own_cursor(state, work), record, p), ST_OK);
    EXPECT_EQ(p.coordinate1, expected.coordinate1);
    EXPECT_EQ(p.coordinate2, expected.coordinate2);
    EXPECT_EQ(p.coordinate3, 56.0);
}

}  // namespace
