// The transformation of one point of a formatted text or CSV record.
#include <gtest/gtest.h>

#include <cmath>

#include "file_tran_run.h"
#include "filetran/record_pipeline.h"
#include "geodesy/grid_state.h"
#include "grid/grid_open.h"
#include "meltro.h"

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
    double latitude;
    double longitude;
    int status;
};

class PlausibilityTest : public RecordPipeline, public ::testing::WithParamInterface<Plausibility> {};

TEST_P(PlausibilityTest, ImplausiblePositionsFailWithTenAndCountNothing) {
    const Plausibility& c = GetParam();
    record.output_datum = record.input_datum;  // no grid needed to judge it
    TransformPoint p = geographic(c.latitude, c.longitude);
    EXPECT_EQ(transform_record_point(own_cursor(state), record, p), c.status);
    EXPECT_EQ(record.status, c.status);
    EXPECT_EQ(record.points_read, c.status == ST_OK ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(RangeLimits, PlausibilityTest,
                         ::testing::Values(Plausibility{-90.0, 170.0, ST_OK}, Plausibility{90.0, -100.0, ST_OK},
                                           Plausibility{-90.000001, 150.0, ST_NOT_NUMERIC},
                                           Plausibility{90.000001, 150.0, ST_NOT_NUMERIC},
                                           Plausibility{-27.0, 170.000001, ST_NOT_NUMERIC},
                                           Plausibility{-27.0, -100.000001, ST_NOT_NUMERIC},
                                           Plausibility{std::nan(""), 150.0, ST_NOT_NUMERIC},
                                           Plausibility{-27.0, std::nan(""), ST_NOT_NUMERIC}));

TEST_F(RecordPipeline, SameDatumKeepsThePointWithoutAccuracies) {
    record.output_datum = 0;
    TransformPoint p = geographic(-27.5, 153.0, 56.0);
    p.latitude_accuracy = p.longitude_accuracy = 0.05;  // left over from an earlier record
    EXPECT_EQ(transform_record_point(own_cursor(state), record, p), ST_OK);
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
        EXPECT_EQ(transform_record_point(own_cursor(state), record, p), ST_OK);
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
        TransformPoint p = geographic(-10.0, 100.0, 47.0);
        EXPECT_EQ(transform_record_point(own_cursor(state), record, p), ST_OUTSIDE_GRID);
        EXPECT_EQ(record.status, ST_OUTSIDE_GRID);
        EXPECT_EQ(record.points_read, 1);

        TransformPoint expected = geographic(-10.0, 100.0, 0.0);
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
        EXPECT_NEAR(std::hypot(p.coordinate1 + 10.0, p.coordinate2 - 100.0), 0.0015, 0.001);
    }
}

TEST_F(RecordPipeline, AngleFormatsAndGridInputBecomeDecimalDegrees) {
    record.output_datum = 0;  // the conversion alone
    record.input_angle_format = 0;
    TransformPoint p = geographic(-27.3, 153.01);
    EXPECT_EQ(transform_record_point(own_cursor(state), record, p), ST_OK);
    EXPECT_NEAR(p.coordinate1, -27.5, 1e-12);
    EXPECT_NEAR(p.coordinate2, 153.0 + 1.0 / 60.0, 1e-12);

    record.input_angle_format = 1;
    p = geographic(-27.3, 153.0125);
    EXPECT_EQ(transform_record_point(own_cursor(state), record, p), ST_OK);
    EXPECT_EQ(p.coordinate1, MELTRO_DmintoDeg(-27.3));
    EXPECT_EQ(p.coordinate2, MELTRO_DmintoDeg(153.0125));

    record.input_coordinate_type = 1;
    p = geographic(500000.0, 6958000.0, 56.0);
    TransformPoint expected = p;
    MELTRO_GridtoGeo(&expected);
    EXPECT_EQ(transform_record_point(own_cursor(state), record, p), ST_OK);
    EXPECT_EQ(p.coordinate1, expected.coordinate1);
    EXPECT_EQ(p.coordinate2, expected.coordinate2);
    EXPECT_EQ(p.coordinate3, 56.0);
}

}  // namespace
