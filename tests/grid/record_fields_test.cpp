// What a C caller reads in the grid record (MELTRO_ReportGridProperties)
// after each point function: the working values of the last point - its
// working position, the accuracies of the last interpolation, the sub-grid
// found and the point's case in it - on success and on every failure.
// Each sub-grid of the fixture has constant node values, so that every
// working value is known exactly.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "grid_fixture.h"
#include "meltro.h"

namespace {

using namespace meltro::test;

// Latitude -10 to -9 degrees in two tiles of half a degree, longitude 150
// to 151 degrees east, 0.25 degree spacing; longitudes positive west.
constexpr double kSouth = -36000, kMiddle = -34200, kNorth = -32400, kEast = -543600, kWest = -540000;
constexpr double kSpacing = 900;

// Latitude shift, longitude shift, latitude accuracy, longitude accuracy:
// exact in single precision, and interpolated exactly where all four nodes
// agree.
constexpr NodeValues kSouthTile{1.0f, 0.5f, 0.25f, 0.375f};
constexpr NodeValues kNorthTile{2.0f, -0.75f, 0.125f, 0.625f};

SyntheticSubGrid constant(const std::string& name, double south, double north, const NodeValues& values) {
    SyntheticSubGrid s = sub_grid(name, south, north, kEast, kWest, kSpacing);
    s.node = [values](int, int) { return values; };
    return s;
}

SyntheticGrid tiles() {
    SyntheticGrid g;
    g.sub_grids = {constant("SOUTH001", kSouth, kMiddle, kSouthTile), constant("NORTH001", kMiddle, kNorth, kNorthTile)};
    return g;
}

// Two sub-grids over the same ground: no point in them can be placed.
SyntheticGrid twins() {
    SyntheticGrid g;
    g.sub_grids = {constant("TWIN0001", kSouth, kNorth, kSouthTile), constant("TWIN0002", kSouth, kNorth, kNorthTile)};
    return g;
}

// The tiles in the ASCII layout with the node at the south-east corner of
// the southern tile (its first node line) unreadable.
std::string ascii_tiles_with_bad_first_node() {
    std::string text = ntv2_ascii(tiles());
    const std::string first_node = "  1.000000  0.500000  0.250000  0.375000";
    const std::size_t at = text.find(first_node);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) text.replace(at, first_node.size(), std::string(first_node.size(), 'x'));
    return text;
}

enum class Grid { BinaryTiles, ObsoleteTiles, AsciiTiles, Twins, AsciiBadNode };
enum class Entry { BiLinear, PointTran, MapGrid };

// What the working position holds afterwards: the given point (arc-seconds,
// longitude positive west), the shifts of the tile, or the given point less
// those shifts (the estimate of the way back).
enum class Work { Given, Shifts, Estimate };
// The accuracies afterwards: those of the tile, or those of the call before.
enum class Accuracies { OfTile, Kept };

struct Case {
    const char* name;
    Grid grid;
    double latitude, longitude;  // degrees
    int datum;
    int status;
    int sub_grid_index;  // 0 south tile, 1 north tile, or -1 / -2
    int position_case;
    Work work;
    const NodeValues* tile;  // whose shifts the working values show
    Accuracies accuracies;
    bool by_map_grid;  // also through the map grid
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

GridFileRecord report(const std::string& path, const char* type) {
    GridFileRecord record{};
    int32_t status = 0;
    MELTRO_ReportGridProperties(path.c_str(), type, &record, &status);
    EXPECT_LE(status, 0);
    return record;
}

// The record without its working values.
GridFileRecord header_of(GridFileRecord record) {
    record.work_latitude = record.work_longitude = 0;
    record.work_latitude_accuracy = record.work_longitude_accuracy = 0;
    record.position_case = record.sub_grid_index = 0;
    return record;
}

class RecordFields : public ::testing::TestWithParam<std::tuple<Case, Entry>> {
protected:
    void open(Grid grid) {
        switch (grid) {
            case Grid::BinaryTiles: path_ = files_.binary(tiles()), type_ = "gsb"; break;
            case Grid::ObsoleteTiles: path_ = files_.binary(tiles(), "old.gsb", false), type_ = "gsb"; break;
            case Grid::AsciiTiles: path_ = files_.ascii(tiles()), type_ = "asc"; break;
            case Grid::Twins: path_ = files_.binary(twins()), type_ = "gsb"; break;
            case Grid::AsciiBadNode: path_ = files_.write("bad.asc", ascii_tiles_with_bad_first_node()), type_ = "asc"; break;
        }
        ASSERT_LE(create_index(path_, type_), 0);
    }

    GridFiles files_;
    std::string path_;
    const char* type_ = "";
};

TEST_P(RecordFields, TheWorkingValuesAreThoseOfTheLastPoint) {
    const auto& [c, entry] = GetParam();
    open(c.grid);
    // A point before, well inside the northern tile (or the twins), whose
    // accuracies a failed search leaves in the record.
    TransformPoint before = geographic(-9.25, 150.5, 0);
    MELTRO_BiLinearTransformation(&before);
    const GridFileRecord earlier = report(path_, type_);

    TransformPoint p = geographic(c.latitude, c.longitude, c.datum);
    double phi = c.latitude * 3600.0, lambda = c.longitude * -3600.0;
    switch (entry) {
        case Entry::BiLinear: MELTRO_BiLinearTransformation(&p); break;
        case Entry::PointTran: MELTRO_PointTran(path_.c_str(), type_, &p); break;
        case Entry::MapGrid: {
            p.coordinate3 = 56;
            MELTRO_GeotoGrid(&p);
            TransformPoint on_ellipsoid = p;
            MELTRO_GridtoGeo(&on_ellipsoid);
            phi = on_ellipsoid.coordinate1 * 3600.0;
            lambda = on_ellipsoid.coordinate2 * -3600.0;
            MELTRO_MapGridTransformation(&p);
            break;
        }
    }
    EXPECT_EQ(p.status, c.status);
    const GridFileRecord after = report(path_, type_);

    EXPECT_EQ(after.sub_grid_index, c.sub_grid_index);
    EXPECT_EQ(after.position_case, c.position_case);
    const NodeValues& tile = *c.tile;
    switch (c.work) {
        case Work::Given:
            EXPECT_EQ(after.work_latitude, phi);
            EXPECT_EQ(after.work_longitude, lambda);
            break;
        case Work::Shifts:
            EXPECT_EQ(after.work_latitude, tile[0]);
            EXPECT_EQ(after.work_longitude, tile[1]);
            break;
        case Work::Estimate:
            EXPECT_EQ(after.work_latitude, phi - tile[0]);
            EXPECT_EQ(after.work_longitude, lambda - tile[1]);
            break;
    }
    if (c.accuracies == Accuracies::OfTile) {
        EXPECT_EQ(after.work_latitude_accuracy, tile[2]);
        EXPECT_EQ(after.work_longitude_accuracy, tile[3]);
    } else {
        EXPECT_EQ(after.work_latitude_accuracy, earlier.work_latitude_accuracy);
        EXPECT_EQ(after.work_longitude_accuracy, earlier.work_longitude_accuracy);
    }
    // Nothing else of the record moves.
    const GridFileRecord header_before = header_of(earlier), header_after = header_of(after);
    EXPECT_EQ(std::memcmp(&header_before, &header_after, sizeof header_after), 0);
}

const Case kCases[] = {
    {"ForwardInsideTheSouthTile", Grid::BinaryTiles, -9.75, 150.5, 0, ST_OK, 0, 1, Work::Shifts, &kSouthTile,
     Accuracies::OfTile, true},
    {"ForwardInTheObsoleteLayout", Grid::ObsoleteTiles, -9.75, 150.5, 0, ST_OK, 0, 1, Work::Shifts, &kSouthTile,
     Accuracies::OfTile, true},
    {"ForwardInTheAsciiLayout", Grid::AsciiTiles, -9.75, 150.5, 0, ST_OK, 0, 1, Work::Shifts, &kSouthTile,
     Accuracies::OfTile, true},
    {"ReverseLeavesItsLastEstimate", Grid::BinaryTiles, -9.75, 150.5, 1, ST_OK, 0, 1, Work::Estimate, &kSouthTile,
     Accuracies::OfTile, true},
    {"ReverseInTheAsciiLayout", Grid::AsciiTiles, -9.75, 150.5, 1, ST_OK, 0, 1, Work::Estimate, &kSouthTile,
     Accuracies::OfTile, true},
    {"OnTheLimitBetweenTilesTheNorthernOne", Grid::BinaryTiles, -9.5, 150.5, 0, ST_OK, 1, 1, Work::Shifts,
     &kNorthTile, Accuracies::OfTile, false},
    {"OnTheNorthLimit", Grid::BinaryTiles, -9.0, 150.5, 0, ST_OK, 1, 2, Work::Shifts, &kNorthTile,
     Accuracies::OfTile, false},
    {"OnTheWestLimit", Grid::BinaryTiles, -9.75, 150.0, 0, ST_OK, 0, 3, Work::Shifts, &kSouthTile,
     Accuracies::OfTile, false},
    {"AtTheNorthWestCorner", Grid::AsciiTiles, -9.0, 150.0, 0, ST_OK, 1, 4, Work::Shifts, &kNorthTile,
     Accuracies::OfTile, false},
    {"OutsideKeepsTheAccuraciesBefore", Grid::BinaryTiles, -8.5, 150.5, 0, ST_OUTSIDE_GRID, -1, 0, Work::Given,
     &kSouthTile, Accuracies::Kept, true},
    {"ReverseOutsideAfterItsFirstPass", Grid::BinaryTiles, (kSouth + 0.5) / 3600.0, 150.5, 1, ST_OUTSIDE_GRID, -1,
     0, Work::Estimate, &kSouthTile, Accuracies::OfTile, false},
    {"AmbiguousAtTheTopLevel", Grid::Twins, -9.75, 150.5, 0, ST_SUBGRID_AMBIGUOUS, -2, 0, Work::Given, &kSouthTile,
     Accuracies::Kept, true},
    {"AnUnreadableNodeKeepsTheSubGridFound", Grid::AsciiBadNode, -9.9, 150.9, 0, ST_ASCII_SHIFTS, 0, 1, Work::Given,
     &kSouthTile, Accuracies::Kept, true},
    {"AnUnreadableNodeOnTheWayBack", Grid::AsciiBadNode, -9.9, 150.9, 1, ST_ASCII_SHIFTS, 0, 1, Work::Given,
     &kSouthTile, Accuracies::Kept, true},
};

std::string case_name(const ::testing::TestParamInfo<std::tuple<Case, Entry>>& info) {
    static const char* const kEntries[] = {"BiLinear", "PointTran", "MapGrid"};
    return std::string(std::get<0>(info.param).name) + "_" + kEntries[static_cast<int>(std::get<1>(info.param))];
}

// A point on a limit is not kept exactly there by the way through the map
// grid and back: the map grid takes the points well inside.
std::vector<Case> map_grid_cases() {
    std::vector<Case> cases;
    for (const Case& c : kCases)
        if (c.by_map_grid) cases.push_back(c);
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, RecordFields,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(Entry::BiLinear, Entry::PointTran)),
                         case_name);
INSTANTIATE_TEST_SUITE_P(MapGrid, RecordFields,
                         ::testing::Combine(::testing::ValuesIn(map_grid_cases()), ::testing::Values(Entry::MapGrid)),
                         case_name);

// The functions that open a grid or report it: the same grid again keeps
// the working values of its last point, another grid starts from none.
TEST(RecordFieldsOnOpening, TheSameGridKeepsTheWorkingValuesAndAnotherStartsAfresh) {
    GridFiles files;
    const std::string first = files.binary(tiles()), second = files.binary(tiles(), "second.gsb");
    ASSERT_EQ(create_index(first, "gsb"), ST_OK);
    TransformPoint p = geographic(-9.75, 150.5, 1);
    MELTRO_BiLinearTransformation(&p);
    ASSERT_EQ(p.status, ST_OK);
    const GridFileRecord worked = report(first, "gsb");
    ASSERT_EQ(worked.sub_grid_index, 0);

    EXPECT_EQ(create_index(first, "gsb"), ST_OK);
    const GridFileRecord again = report(first, "gsb");
    EXPECT_EQ(std::memcmp(&again, &worked, sizeof again), 0);

    EXPECT_EQ(create_index(second, "gsb"), ST_OK);
    const GridFileRecord fresh = report(second, "gsb");
    EXPECT_EQ(fresh.work_latitude, 0.0);
    EXPECT_EQ(fresh.work_longitude, 0.0);
    EXPECT_EQ(fresh.work_latitude_accuracy, 0.0);
    EXPECT_EQ(fresh.work_longitude_accuracy, 0.0);
    EXPECT_EQ(fresh.sub_grid_index, 0);
    EXPECT_EQ(fresh.position_case, 0);
}

}  // namespace
