// Transforming points through synthetic grids whose shifts are known
// exactly: bilinear interpolation, the sub-grid search and its ties, the
// reverse direction and the accuracies.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "grid/interpolation.h"
#include "grid_fixture.h"
#include "meltro.h"

namespace {

using namespace meltro::test;

// Latitude -10 to -9 degrees, longitude 150 to 151 degrees east, 0.25
// degree spacing; longitudes held positive west in the file.
constexpr double kSouth = -36000, kNorth = -32400, kEast = -543600, kWest = -540000, kSpacing = 900;

// Shifts that are linear in row and column are reproduced exactly by
// bilinear interpolation; the values are exact in single precision.
NodeValues linear_node(int row, int col) {
    return {static_cast<float>(1.0 + 0.125 * row + 0.0625 * col), static_cast<float>(-2.0 + 0.25 * row - 0.5 * col),
            static_cast<float>(0.5 + 0.25 * row), static_cast<float>(0.75 + 0.125 * col)};
}

// The shifts at a point, in arc-seconds, from the same linear field.
struct Shifts {
    double latitude, longitude;
};
Shifts linear_shifts(double latitude, double longitude) {
    const double row = (latitude * 3600 - kSouth) / kSpacing;
    const double col = (-longitude * 3600 - kEast) / kSpacing;
    return {1.0 + 0.125 * row + 0.0625 * col, -2.0 + 0.25 * row - 0.5 * col};
}

SyntheticGrid linear_grid() {
    SyntheticGrid g;
    SyntheticSubGrid s = sub_grid("LINEAR01", kSouth, kNorth, kEast, kWest, kSpacing);
    s.node = linear_node;
    g.sub_grids = {s};
    return g;
}

class LinearGrid : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const bool ascii = std::string(GetParam()) == "asc";
        path_ = ascii ? files_.ascii(linear_grid()) : files_.binary(linear_grid());
        ASSERT_EQ(create_index(path_, GetParam()), 0);
    }
    GridFiles files_;
    std::string path_;
};

TEST_P(LinearGrid, ForwardAddsTheInterpolatedShifts) {
    for (double latitude : {-9.9, -9.5, -9.123456, -9.000001}) {
        for (double longitude : {150.01, 150.5, 150.987654}) {
            TransformPoint p = geographic(latitude, longitude, 0);
            MELTRO_BiLinearTransformation(&p);
            ASSERT_EQ(p.status, ST_OK);
            const Shifts s = linear_shifts(latitude, longitude);
            EXPECT_NEAR(p.coordinate1, latitude + s.latitude / 3600.0, 1e-12);
            EXPECT_NEAR(p.coordinate2, longitude - s.longitude / 3600.0, 1e-12);
            EXPECT_EQ(p.coordinate3, 7.0);
        }
    }
}

TEST_P(LinearGrid, APointOnANodeTakesThatNodesShiftsUnchanged) {
    // Row 2, column 1: 0.5 degree north of the south limit, 0.25 west of the east one.
    TransformPoint p = geographic(-9.5, 150.75, 0);
    MELTRO_BiLinearTransformation(&p);
    ASSERT_EQ(p.status, ST_OK);
    const NodeValues node = linear_node(2, 1);
    EXPECT_EQ(p.coordinate1 * 3600.0 - (-9.5 * 3600.0), static_cast<double>(node[0]));
    EXPECT_NEAR(p.coordinate2, 150.75 - node[1] / 3600.0, 1e-13);
}

TEST_P(LinearGrid, ReverseFindsThePointWhoseShiftedPositionIsTheGivenOne) {
    for (double latitude : {-9.8, -9.31}) {
        for (double longitude : {150.2, 150.77}) {
            TransformPoint forward = geographic(latitude, longitude, 0);
            MELTRO_BiLinearTransformation(&forward);
            ASSERT_EQ(forward.status, ST_OK);
            TransformPoint back = forward;
            back.datum = 1;
            MELTRO_BiLinearTransformation(&back);
            ASSERT_EQ(back.status, ST_OK);
            EXPECT_NEAR(back.coordinate1, latitude, 1e-11);
            EXPECT_NEAR(back.coordinate2, longitude, 1e-11);
        }
    }
}

TEST_P(LinearGrid, AccuraciesAreInMetresRoundedUpToFiveCentimetres) {
    TransformPoint p = geographic(-9.5, 150.5, 0);
    MELTRO_BiLinearTransformation(&p);
    ASSERT_EQ(p.status, ST_OK);
    // Seconds of arc on the from-ellipsoid's major axis, with the rounded pi.
    const double seconds_to_metres = 3.14159265359 * 6378160.0 / 648000.0;
    const double latitude_metres = (0.5 + 0.25 * 2) * seconds_to_metres;
    const double longitude_metres = std::cos(p.coordinate1 * 3.14159265359 / 180.0) * (0.75 + 0.125 * 2) * seconds_to_metres;
    EXPECT_NEAR(p.latitude_accuracy, std::ceil(latitude_metres / 0.05) * 0.05, 1e-9);
    EXPECT_NEAR(p.longitude_accuracy, std::ceil(longitude_metres / 0.05) * 0.05, 1e-9);
}

TEST_P(LinearGrid, OnTheNorthLimitOnlyTheRowAlongItIsUsed) {
    // On the north limit at 150.6 E: between columns 1 and 2 of the top row.
    TransformPoint p = geographic(-9.0, 150.6, 0);
    MELTRO_BiLinearTransformation(&p);
    ASSERT_EQ(p.status, ST_OK);
    const Shifts s = linear_shifts(-9.0, 150.6);
    EXPECT_NEAR(p.coordinate1, -9.0 + s.latitude / 3600.0, 1e-12);
    EXPECT_NEAR(p.coordinate2, 150.6 - s.longitude / 3600.0, 1e-12);
}

TEST_P(LinearGrid, OnTheWestLimitAndAtTheNorthWestCornerTheCellShrinks) {
    TransformPoint west = geographic(-9.6, 150.0, 0);
    MELTRO_BiLinearTransformation(&west);
    ASSERT_EQ(west.status, ST_OK);
    const Shifts s = linear_shifts(-9.6, 150.0);
    EXPECT_NEAR(west.coordinate1, -9.6 + s.latitude / 3600.0, 1e-12);

    TransformPoint corner = geographic(-9.0, 150.0, 0);
    MELTRO_BiLinearTransformation(&corner);
    ASSERT_EQ(corner.status, ST_OK);
    const NodeValues node = linear_node(4, 4);
    EXPECT_NEAR(corner.coordinate1, -9.0 + node[0] / 3600.0, 1e-13);
    EXPECT_NEAR(corner.coordinate2, 150.0 - node[1] / 3600.0, 1e-13);
}

TEST_P(LinearGrid, WithinATenThousandthOfAnArcSecondOutsideIsOnTheLimit) {
    TransformPoint p = geographic(-9.0 + 0.5e-5 / 3600.0, 150.5, 0);
    MELTRO_BiLinearTransformation(&p);
    EXPECT_EQ(p.status, ST_OK);
    TransformPoint beyond = geographic(-9.0 + 5e-5 / 3600.0, 150.5, 0);
    MELTRO_BiLinearTransformation(&beyond);
    EXPECT_EQ(beyond.status, ST_OUTSIDE_GRID);
}

TEST_P(LinearGrid, OutsideTheGridThePointIsLeftAsItWas) {
    for (const auto& [latitude, longitude] : {std::pair{-27.5, 153.0}, std::pair{-9.5, 149.9}, std::pair{-10.01, 150.5}}) {
        TransformPoint p = geographic(latitude, longitude, 0);
        MELTRO_BiLinearTransformation(&p);
        EXPECT_EQ(p.status, ST_OUTSIDE_GRID);
        EXPECT_EQ(p.coordinate1, latitude);
        EXPECT_EQ(p.coordinate2, longitude);
        EXPECT_EQ(p.latitude_accuracy, 11.0);
        EXPECT_EQ(p.longitude_accuracy, 22.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Interpolation, LinearGrid, ::testing::Values("gsb", "asc"));

// ---------------------------------------------------------------------------
// Which sub-grid holds a point.

// Sub-grids with constant shifts, so the one used can be told from the result.
SyntheticSubGrid constant(const std::string& name, double s, double n, double e, double w, double spacing,
                          float latitude_shift) {
    SyntheticSubGrid g = sub_grid(name, s, n, e, w, spacing);
    g.node = [latitude_shift](int, int) { return NodeValues{latitude_shift, 0, 0.01f, 0.01f}; };
    return g;
}

double shift_used(double latitude, double longitude, int32_t& status) {
    TransformPoint p = geographic(latitude, longitude, 0);
    MELTRO_BiLinearTransformation(&p);
    status = p.status;
    return (p.coordinate1 - latitude) * 3600.0;
}

TEST(SubGridSearch, APointOnTheLimitSharedBySiblingsGoesToTheNorthernOne) {
    GridFiles files;
    SyntheticGrid g;
    g.sub_grids = {constant("SOUTH001", -36000, -34200, kEast, kWest, 900, 1.0f),
                   constant("NORTH001", -34200, -32400, kEast, kWest, 900, 2.0f)};
    ASSERT_EQ(create_index(files.binary(g), "gsb"), 0);
    int32_t status = 0;
    EXPECT_NEAR(shift_used(-34200 / 3600.0, 150.5, status), 2.0, 1e-9);
    EXPECT_EQ(status, ST_OK);
    EXPECT_NEAR(shift_used(-9.9, 150.5, status), 1.0, 1e-9);
}

TEST(SubGridSearch, APointOnTheLimitSharedByEastAndWestSiblingsGoesToTheWesternOne) {
    GridFiles files;
    SyntheticGrid g;
    // 150.5 E is the west limit of the eastern sub-grid.
    g.sub_grids = {constant("EAST0001", kSouth, kNorth, -543600, -541800, 900, 1.0f),
                   constant("WEST0001", kSouth, kNorth, -541800, -540000, 900, 3.0f)};
    ASSERT_EQ(create_index(files.ascii(g), "asc"), 0);
    int32_t status = 0;
    EXPECT_NEAR(shift_used(-9.5, 150.5, status), 3.0, 1e-9);
    EXPECT_EQ(status, ST_OK);
}

TEST(SubGridSearch, AChildInsideItsParentIsUsedForPointsInsideIt) {
    GridFiles files;
    SyntheticGrid g;
    SyntheticSubGrid child = constant("CHILD001", -34200, -33300, -542700, -541800, 300, 5.0f);
    child.parent = "PARENT01";
    g.sub_grids = {constant("PARENT01", kSouth, kNorth, kEast, kWest, 900, 1.0f), child};
    ASSERT_EQ(create_index(files.binary(g), "gsb"), 0);
    int32_t status = 0;
    EXPECT_NEAR(shift_used(-9.4, 150.6, status), 5.0, 1e-9);   // inside the child
    EXPECT_NEAR(shift_used(-9.4, 150.9, status), 1.0, 1e-9);   // parent only
    EXPECT_NEAR(shift_used(-9.75, 150.6, status), 1.0, 1e-9);
    EXPECT_EQ(status, ST_OK);
}

TEST(SubGridSearch, TwoSiblingsThatHoldAPointEquallyAreAFaultOfTheGrid) {
    GridFiles files;
    SyntheticGrid g;
    g.sub_grids = {constant("TWIN0001", kSouth, kNorth, kEast, kWest, 900, 1.0f),
                   constant("TWIN0002", kSouth, kNorth, kEast, kWest, 900, 2.0f)};
    ASSERT_EQ(create_index(files.binary(g), "gsb"), 0);
    TransformPoint p = geographic(-9.5, 150.5, 0);
    MELTRO_BiLinearTransformation(&p);
    EXPECT_EQ(p.status, ST_SUBGRID_AMBIGUOUS);
    EXPECT_EQ(p.coordinate1, -9.5);
}

TEST(SubGridSearch, NamesThatLoopAreReportedInsteadOfSearchedForEver) {
    GridFiles files;
    SyntheticGrid g;
    // A top-level sub-grid named like the top level itself is its own child.
    g.sub_grids = {constant("NONE", kSouth, kNorth, kEast, kWest, 900, 1.0f)};
    ASSERT_EQ(create_index(files.binary(g), "gsb"), 0);
    TransformPoint p = geographic(-9.5, 150.5, 0);
    MELTRO_BiLinearTransformation(&p);
    EXPECT_EQ(p.status, ST_SUBGRID_AMBIGUOUS);
}

// ---------------------------------------------------------------------------
// Accuracies.

TEST(Accuracy, ANodeWithoutAccuracyRemovesOnlyThatAccuracy) {
    GridFiles files;
    for (const char* type : {"gsb", "asc"}) {
        SyntheticGrid g = linear_grid();
        g.sub_grids[0].node = [](int row, int col) {
            NodeValues v = linear_node(row, col);
            if (row == 2 && col == 2) v[2] = -1.0f;
            return v;
        };
        const std::string path = std::string(type) == "asc" ? files.ascii(g) : files.binary(g);
        ASSERT_EQ(create_index(path, type), 0);
        TransformPoint p = geographic(-9.4, 150.4, 0);
        MELTRO_BiLinearTransformation(&p);
        ASSERT_EQ(p.status, ST_OK);
        EXPECT_EQ(p.latitude_accuracy, -1000.0);
        EXPECT_GT(p.longitude_accuracy, 0.0);
        const Shifts s = linear_shifts(-9.4, 150.4);
        EXPECT_NEAR(p.coordinate1, -9.4 + s.latitude / 3600.0, 1e-12);
    }
}

TEST(Accuracy, NoAccuracyIsRecognisedInRadianGridsToo) {
    GridFiles files;
    SyntheticGrid g;
    g.gs_type = "RADIANS";
    const double r = 1.0 / 206264.80624708277;
    SyntheticSubGrid s = sub_grid("RAD00001", kSouth * r, kNorth * r, kEast * r, kWest * r, kSpacing * r);
    s.node = [r](int, int) { return NodeValues{static_cast<float>(2.0 * r), 0.0f, -1.0f, static_cast<float>(0.001 * r)}; };
    g.sub_grids = {s};
    ASSERT_EQ(create_index(files.binary(g), "gsb"), 0);
    TransformPoint p = geographic(-9.5, 150.5, 0);
    MELTRO_BiLinearTransformation(&p);
    ASSERT_EQ(p.status, ST_OK);
    EXPECT_NEAR((p.coordinate1 + 9.5) * 3600.0, 2.0, 1e-6);
    EXPECT_EQ(p.latitude_accuracy, -1000.0);
    EXPECT_EQ(p.longitude_accuracy, 0.05);
}

TEST(Accuracy, RoundingUpFollowsTheFiveCentimetreSequence) {
    struct Case {
        double metres, reported;
    };
    for (const Case c : {Case{0.0, 0.05}, Case{0.03, 0.05}, Case{0.05, 0.05}, Case{0.051, 0.1}, Case{0.1, 0.1},
                         Case{0.74, 0.75}, Case{2.26, 2.3}, Case{-4.0, 0.05}}) {
        EXPECT_NEAR(meltro::round_up_accuracy(c.metres), c.reported, 1e-12) << c.metres;
    }
    // Repeated addition: the value lies within rounding of the multiple.
    EXPECT_GE(meltro::round_up_accuracy(0.3), 0.3);
    // A corrupt grid's absurd accuracy must not stall the point.
    EXPECT_EQ(meltro::round_up_accuracy(1e30), std::ceil(1e30 / 0.05) * 0.05);
    EXPECT_TRUE(std::isinf(meltro::round_up_accuracy(INFINITY)));
}

// The steps are looked up, not added up for each point: every value up to
// the kilometre must still get the very double of the repeated addition.
TEST(Accuracy, RoundingUpGivesTheRepeatedAdditionsDoubleForEveryValue) {
    const auto added_up = [](double metres) {
        double value = 0.05;
        while (value < metres) value += 0.05;
        return value;
    };
    std::vector<double> values{-1e300, -4.0, -0.0, 0.0, 1e-300, 0.049999, 999.99, 1000.0};
    // Each step, and the doubles either side of it.
    for (double step = 0.05; step <= 1000.0; step += 0.05) {
        values.push_back(step);
        values.push_back(std::nextafter(step, 0.0));
        values.push_back(std::nextafter(step, INFINITY));
    }
    std::mt19937_64 random(5);
    std::uniform_real_distribution<double> small(0.0, 25.0), any(0.0, 1000.0);
    for (int i = 0; i < 20000; ++i) {
        values.push_back(small(random));
        values.push_back(any(random));
    }
    for (const double metres : values)
        ASSERT_EQ(meltro::round_up_accuracy(metres), added_up(metres)) << std::hexfloat << metres;
}

// ---------------------------------------------------------------------------
// Nodes that are not in the file.

// A grid cut short (a copy broken off) is refused when it is opened, not
// point by point as each missing node is met.
TEST(MissingNodes, ATruncatedGridIsRefusedWhenOpened) {
    GridFiles files;
    const SyntheticGrid g = linear_grid();
    std::string binary = ntv2_binary(g);
    binary.resize(binary.size() - 16 - 16 * 10);  // the end record and the last two rows
    std::string ascii = ntv2_ascii(g);
    ascii.resize(ascii.size() - 20 - 42 * 10);
    for (const auto& [path, type, failure] :
         {std::tuple{files.write("cut.gsb", binary), "gsb", ST_BINARY_SHIFTS},
          std::tuple{files.write("cut.asc", ascii), "asc", ST_ASCII_SHIFTS}}) {
        EXPECT_EQ(create_index(path, type), failure) << type;
        TransformPoint south = geographic(-9.9, 150.5, 0);
        MELTRO_BiLinearTransformation(&south);
        EXPECT_EQ(south.status, ST_NO_GRID) << type;
    }
}

// The very last node line of an ASCII grid may lack its line end.
TEST(MissingNodes, AnAsciiGridWithoutItsLastLineEndIsWhole) {
    GridFiles files;
    SyntheticGrid g;
    g.sub_grids = {sub_grid("LAST0001", kSouth, kNorth, kEast, kWest, kSpacing)};
    std::string ascii = ntv2_ascii(g);
    const std::size_t end_record = ascii.rfind("END");
    ascii = ascii.substr(0, end_record - 2);  // the last node line without its CR LF
    EXPECT_EQ(create_index(files.write("last.asc", ascii), "asc"), 0);
}

// A sub-grid with no spacing has no lattice to find its nodes in.
TEST(MissingNodes, AZeroSpacingIsRefusedWhenOpened) {
    GridFiles files;
    SyntheticGrid g;
    SyntheticSubGrid s = sub_grid("ZERO0001", kSouth, kNorth, kEast, kWest, kSpacing);
    s.gs_count = 25;
    s.lat_inc = 0.0;
    g.sub_grids = {s};
    // The nodes of a flat lattice, and room for the 25 the header counts.
    std::string contents = ntv2_binary(g) + std::string(25 * 16, '\0');
    EXPECT_EQ(create_index(files.write("zero.gsb", contents), "gsb"), ST_GRID_ERROR);
    TransformPoint p = geographic(-9.5, 150.5, 0);
    MELTRO_BiLinearTransformation(&p);
    EXPECT_EQ(p.status, ST_NO_GRID);
}

// Limits that the rounding of six decimals puts a little beyond the last
// column (or row) of nodes: a point between the two takes the values along
// that column (row), never those of the bytes after the sub-grid's nodes,
// here the next sub-grid's header.
TEST(MissingNodes, APointBetweenTheLastNodesAndARoundedLimitReadsNothingBeyondThem) {
    GridFiles files;
    // Over a hundred spacings of 600", the limits 0.00004" beyond the last
    // nodes: within what six decimals of each value can explain.
    constexpr double kRounded = 60000.00004;
    auto by_row_and_column = [](int row, int col) { return NodeValues{static_cast<float>(1000 * row + col), 0, 0, 0}; };
    SyntheticGrid g;
    SyntheticSubGrid wide = sub_grid("WIDE0001", 0, 600, 0, kRounded, 600);
    wide.node = by_row_and_column;
    SyntheticSubGrid tall = sub_grid("TALL0001", 3600, 3600 + kRounded, 70000, 70600, 600);
    tall.node = by_row_and_column;
    g.sub_grids = {wide, tall, sub_grid("LAST0001", 0, 600, 80000, 80600, 600)};
    ASSERT_EQ(create_index(files.binary(g), "gsb"), 0);
    struct Case {
        const char* where;
        double phi, lambda;  // arc-seconds, positive west
        double shift;
    };
    // 0.00002" inside the limit: not on it, yet past the last nodes.
    for (const Case& c :
         {Case{"west", 300, 60000.00002, 100 + 0.5 * 1000}, Case{"north", 63600.00002, 70300, 100000.5}}) {
        TransformPoint p = geographic(c.phi / 3600.0, -c.lambda / 3600.0, 0);
        MELTRO_BiLinearTransformation(&p);
        ASSERT_EQ(p.status, ST_OK) << c.where;
        EXPECT_NEAR(p.coordinate1 * 3600.0 - c.phi, c.shift, 1e-6) << c.where;
    }
}

// ---------------------------------------------------------------------------
// The three exports.

TEST(GridExports, WithNoGridOpenNothingChangesButTheStatus) {
    close_any_grid();
    TransformPoint p = geographic(-9.5, 150.5, 0);
    MELTRO_BiLinearTransformation(&p);
    EXPECT_EQ(p.status, ST_NO_GRID);
    EXPECT_EQ(p.coordinate1, -9.5);
    TransformPoint g = geographic(500000, 8950000, 0);
    g.coordinate3 = 56;
    MELTRO_MapGridTransformation(&g);
    EXPECT_EQ(g.status, ST_NO_GRID);
    EXPECT_EQ(g.coordinate1, 500000);
    MELTRO_BiLinearTransformation(nullptr);
    MELTRO_MapGridTransformation(nullptr);
    MELTRO_PointTran("x.gsb", "gsb", nullptr);
}

TEST(GridExports, PointTranOpensByPathAndReportsAFailedOpen) {
    GridFiles files;
    const std::string path = files.binary(linear_grid());
    close_any_grid();
    TransformPoint p = geographic(-9.5, 150.5, 0);
    MELTRO_PointTran(path.c_str(), "gsb", &p);
    EXPECT_EQ(p.status, ST_OK);
    const Shifts s = linear_shifts(-9.5, 150.5);
    EXPECT_NEAR(p.coordinate1, -9.5 + s.latitude / 3600.0, 1e-12);

    TransformPoint q = geographic(-9.5, 150.5, 0);
    MELTRO_PointTran(files.dir().file("none.gsb").c_str(), "gsb", &q);
    EXPECT_EQ(q.status, ST_GRID_NOT_OPENED);
    EXPECT_EQ(q.coordinate1, -9.5);
    MELTRO_PointTran(path.c_str(), "dat", &q);
    EXPECT_EQ(q.status, ST_GRID_TYPE);
    MELTRO_BiLinearTransformation(&q);
    EXPECT_EQ(q.status, ST_NO_GRID);
}

TEST(GridExports, MapGridPointsGoThroughGeographicAndBackOnTheOtherEllipsoid) {
    GridFiles files;
    ASSERT_EQ(create_index(files.binary(linear_grid()), "gsb"), 0);
    for (double zone : {56.0, 55.0}) {
        // An AMG point at 9.5 S, 150.5 E, in its own zone and in the forced neighbour.
        TransformPoint amg = geographic(-9.5, 150.5, 0);
        amg.coordinate3 = zone;
        MELTRO_GeotoGrid(&amg);
        TransformPoint expected = amg;
        MELTRO_GridtoGeo(&expected);
        MELTRO_BiLinearTransformation(&expected);
        ASSERT_EQ(expected.status, ST_OK);
        expected.datum = 1;
        expected.coordinate3 = zone;
        MELTRO_GeotoGrid(&expected);

        MELTRO_MapGridTransformation(&amg);
        ASSERT_EQ(amg.status, ST_OK);
        EXPECT_EQ(amg.datum, 0);
        EXPECT_EQ(amg.coordinate3, zone);
        EXPECT_EQ(amg.coordinate1, expected.coordinate1);
        EXPECT_EQ(amg.coordinate2, expected.coordinate2);
        EXPECT_GT(amg.latitude_accuracy, 0.0);
    }
    TransformPoint outside{};
    outside.coordinate1 = 500000;
    outside.coordinate2 = 6958183.184;
    outside.coordinate3 = 56;
    TransformPoint geographic_of_outside = outside;
    MELTRO_GridtoGeo(&geographic_of_outside);
    MELTRO_MapGridTransformation(&outside);
    EXPECT_EQ(outside.status, ST_OUTSIDE_GRID);
    // Left as the geographic position of the input; only the status counts.
    EXPECT_EQ(outside.coordinate1, geographic_of_outside.coordinate1);
    EXPECT_EQ(outside.coordinate2, geographic_of_outside.coordinate2);
}

}  // namespace
