// What an extraction keeps of small synthetic grids, and the promise that
// every point strictly inside the region transforms as with the source:
// side-by-side sub-grids, nesting, limits that fall on node lines, radian
// grids, and the ASCII layout in and out.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "grid_writer.h"
#include "meltro.h"
#include "source_grid.h"
#include "support/synthetic_grid.h"
#include "support/test_files.h"

namespace {

using meltro::extract::ExtractionPlan;
using meltro::extract::GridError;
using meltro::extract::OutputLayout;
using meltro::extract::Region;
using meltro::extract::SourceGrid;
using meltro::extract::trimmed;
using meltro::test::NodeValues;
using meltro::test::SyntheticGrid;
using meltro::test::TempDir;

// Shifts of a few arc-seconds that vary from node to node, and accuracies.
NodeValues varying(int row, int col) {
    return {static_cast<float>(4.0 + 0.37 * row - 0.11 * col + 0.013 * row * col),
            static_cast<float>(-5.0 + 0.05 * row + 0.29 * col), static_cast<float>(0.01 + 0.001 * col),
            static_cast<float>(0.02 + 0.001 * row)};
}

// Two top-level sub-grids side by side (their shared limit at 1 degree
// east... west, i.e. 3600" positive west), and one with a child.
SyntheticGrid side_by_side(double spacing = 300) {
    SyntheticGrid g;
    auto east = meltro::test::sub_grid("EAST", 0, 3600, 0, 3600, spacing);
    auto west = meltro::test::sub_grid("WEST", 0, 3600, 3600, 7200, spacing);
    east.node = varying;
    west.node = [](int r, int c) { return varying(r + 3, c + 5); };
    g.sub_grids = {east, west};
    return g;
}

SyntheticGrid nested() {
    SyntheticGrid g;
    auto parent = meltro::test::sub_grid("PARENT", 0, 7200, 0, 7200, 600);
    auto child = meltro::test::sub_grid("CHILD", 1800, 3600, 1800, 3600, 150);
    child.parent = "PARENT";
    parent.node = varying;
    child.node = [](int r, int c) { return varying(2 * r + 1, c); };
    g.sub_grids = {parent, child};
    return g;
}

SyntheticGrid in_radians() {
    SyntheticGrid g;
    g.gs_type = "RADIANS";
    const double k = 3.14159265359 / 648000.0;
    auto s = meltro::test::sub_grid("RAD", 0, 3600 * k, 0, 3600 * k, 300 * k);
    s.node = [k](int r, int c) {
        NodeValues v = varying(r, c);
        return NodeValues{static_cast<float>(v[0] * k), static_cast<float>(v[1] * k), v[2], v[3]};
    };
    g.sub_grids = {s};
    return g;
}

// Shifts of 100" north and 80" east: a reverse transformation's estimates
// lie that far from the given point, beyond the cells of the region itself.
SyntheticGrid large_shifts() {
    SyntheticGrid g;
    auto s = meltro::test::sub_grid("LARGE", 0, 7200, 0, 7200, 300);
    s.node = [](int r, int c) {
        NodeValues v = varying(r, c);
        return NodeValues{v[0] + 96.0f, v[1] - 75.0f, v[2], v[3]};
    };
    g.sub_grids = {s};
    return g;
}

// Limits and spacings that are no whole numbers of arc-seconds: a cropped
// limit computed plainly may place node lines a unit in the last place away
// from where the source places them.
SyntheticGrid odd_limits() {
    SyntheticGrid g;
    auto s = meltro::test::sub_grid("ODD", 0.1, 0.1 + 24 * 300.1, 0.7, 0.7 + 24 * 299.9, 300.1);
    s.long_inc = 299.9;
    s.node = varying;
    g.sub_grids = {s};
    return g;
}

std::string write_source(const TempDir& folder, const SyntheticGrid& grid, bool ascii) {
    const std::string path = folder.file(ascii ? "source.asc" : "source.gsb");
    meltro::test::write_file(path, ascii ? meltro::test::ntv2_ascii(grid) : meltro::test::ntv2_binary(grid));
    return path;
}

struct Transformed {
    std::int32_t status;
    std::uint64_t bits[4];
    bool operator==(const Transformed&) const = default;
};

std::vector<Transformed> transform_all(const std::string& path, const std::vector<std::pair<double, double>>& points,
                                       std::int32_t datum) {
    std::int32_t status = 99;
    const bool ascii = meltro::extract::is_ascii_path(path);
    MELTRO_CreateGridIndex(path.c_str(), ascii ? "asc" : "gsb", &status);
    EXPECT_EQ(status, 0) << path;
    std::vector<Transformed> results;
    for (const auto& [latitude, longitude] : points) {
        TransformPoint p{};
        p.coordinate1 = latitude;
        p.coordinate2 = longitude;
        p.datum = datum;
        MELTRO_BiLinearTransformation(&p);
        results.push_back({p.status,
                           {std::bit_cast<std::uint64_t>(p.coordinate1), std::bit_cast<std::uint64_t>(p.coordinate2),
                            std::bit_cast<std::uint64_t>(p.latitude_accuracy),
                            std::bit_cast<std::uint64_t>(p.longitude_accuracy)}});
    }
    return results;
}

// Random points strictly inside the region, points on every node line that
// crosses it, and points a hair inside each limit.
std::vector<std::pair<double, double>> points_inside(const Region& r, double spacing_degrees) {
    std::vector<std::pair<double, double>> points;
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    for (int i = 0; i < 2000; ++i)
        points.emplace_back(r.south + (r.north - r.south) * u(random), r.west + (r.east - r.west) * u(random));
    const double hair = 1e-9;  // degrees: well within the search's tolerance
    for (int i = 0; i < 200; ++i) {
        const double latitude = r.south + (r.north - r.south) * u(random);
        const double longitude = r.west + (r.east - r.west) * u(random);
        points.emplace_back(r.north - hair, longitude);
        points.emplace_back(r.south + hair, longitude);
        points.emplace_back(latitude, r.west + hair);
        points.emplace_back(latitude, r.east - hair);
    }
    for (double latitude = std::ceil(r.south / spacing_degrees) * spacing_degrees; latitude < r.north;
         latitude += spacing_degrees)
        for (double longitude = std::ceil(r.west / spacing_degrees) * spacing_degrees; longitude < r.east;
             longitude += spacing_degrees)
            if (latitude > r.south && longitude > r.west) points.emplace_back(latitude, longitude);
    return points;
}

struct ExtractionCase {
    const char* name;
    SyntheticGrid (*grid)();
    bool ascii_source;
    OutputLayout output;
    Region region;
    std::vector<std::pair<std::string, std::string>> kept;  // names and parents, in file order
};

void PrintTo(const ExtractionCase& c, std::ostream* out) { *out << c.name; }

class SyntheticExtraction : public testing::TestWithParam<ExtractionCase> {};

TEST_P(SyntheticExtraction, KeepsWhatTheRegionNeedsAndTransformsEveryInsidePointAsTheSource) {
    const ExtractionCase& c = GetParam();
    TempDir folder;
    const std::string source_path = write_source(folder, c.grid(), c.ascii_source);
    const std::string output = folder.file(c.output == OutputLayout::Ascii ? "region.asc" : "region.gsb");

    SourceGrid source = SourceGrid::open(source_path);
    const ExtractionPlan plan = plan_extraction(source.headers(), c.region, c.output);
    write_extraction(source, plan, output, c.output);
    EXPECT_EQ(static_cast<std::int64_t>(std::filesystem::file_size(output)), output_size(source.headers(), plan, c.output));

    const SourceGrid extracted = SourceGrid::open(output);
    std::vector<std::pair<std::string, std::string>> kept;
    for (const auto& s : extracted.headers().sub_grids) kept.emplace_back(trimmed(s.name), trimmed(s.parent));
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(extracted.headers().gs_type, source.headers().gs_type);

    const auto points = points_inside(c.region, 300.0 / 3600.0);
    for (std::int32_t datum : {0, 1}) {
        const auto expected = transform_all(source_path, points, datum);
        const auto actual = transform_all(output, points, datum);
        int differing = 0;
        for (std::size_t i = 0; i < points.size(); ++i)
            if (!(expected[i] == actual[i]) && ++differing <= 3)
                ADD_FAILURE() << "datum " << datum << ": point " << points[i].first << ", " << points[i].second
                              << " status " << actual[i].status << " instead of " << expected[i].status;
        EXPECT_EQ(differing, 0) << "datum " << datum;
    }
}

// Longitudes positive east in the region: the synthetic grids lie west of
// Greenwich (0 to 7200" positive west is 0 to -2 degrees).
INSTANTIATE_TEST_SUITE_P(
    Grids, SyntheticExtraction,
    testing::Values(
        ExtractionCase{"AcrossTwoSideBySideSubGrids", [] { return side_by_side(); }, false, OutputLayout::Binary,
                       {0.7, 0.3, -1.2, -0.8}, {{"EAST", "NONE"}, {"WEST", "NONE"}}},
        ExtractionCase{"WithinOneOfTwoSideBySide", [] { return side_by_side(); }, false, OutputLayout::Binary,
                       {0.7, 0.3, -0.7, -0.3}, {{"EAST", "NONE"}}},
        // Limits exactly on node lines (every 300" = 1/12 degree).
        ExtractionCase{"LimitsOnNodeLines", [] { return side_by_side(); }, false, OutputLayout::Binary,
                       {0.75, 0.25, -1.25, -0.75}, {{"EAST", "NONE"}, {"WEST", "NONE"}}},
        ExtractionCase{"AroundTheChild", nested, false, OutputLayout::Binary, {1.1, 0.4, -1.1, -0.4},
                       {{"PARENT", "NONE"}, {"CHILD", "PARENT"}}},
        ExtractionCase{"InTheParentAwayFromTheChild", nested, false, OutputLayout::Binary, {1.9, 1.6, -1.9, -1.6},
                       {{"PARENT", "NONE"}}},
        ExtractionCase{"FromAsciiToBinary", nested, true, OutputLayout::Binary, {1.1, 0.4, -1.1, -0.4},
                       {{"PARENT", "NONE"}, {"CHILD", "PARENT"}}},
        ExtractionCase{"FromAsciiToAscii", nested, true, OutputLayout::Ascii, {1.1, 0.4, -1.1, -0.4},
                       {{"PARENT", "NONE"}, {"CHILD", "PARENT"}}},
        // The south limit 1" north of a node line, the west limit 1" east of one.
        ExtractionCase{"LargeShiftsNearTheLimits", large_shifts, false, OutputLayout::Binary,
                       {3000.0 / 3600, 1201.0 / 3600, -4799.0 / 3600, -1500.0 / 3600}, {{"LARGE", "NONE"}}},
        ExtractionCase{"OddLimitsAndSpacings", odd_limits, false, OutputLayout::Binary, {1.3, 0.7, -1.5, -0.9},
                       {{"ODD", "NONE"}}},
        ExtractionCase{"InRadians", in_radians, false, OutputLayout::Binary, {0.6, 0.3, -0.6, -0.2},
                       {{"RAD", "NONE"}}}),
    [](const testing::TestParamInfo<ExtractionCase>& param_info) { return std::string(param_info.param.name); });

TEST(ExtractionPlan, CropsEachSubGridToTheCellsTheRegionReaches) {
    TempDir folder;
    SourceGrid source = SourceGrid::open(write_source(folder, side_by_side(), false));
    // Latitude 0.3 to 0.7 degrees is 1080" to 2520": rows 3 (900") to 9
    // (2700"), but shifts of up to about 9" widen it by one row each way at
    // most where a limit lies that close to a node line.
    const ExtractionPlan plan = plan_extraction(source.headers(), {0.7, 0.3, -1.2, -0.8}, OutputLayout::Binary);
    ASSERT_EQ(plan.sub_grids.size(), 2u);
    const auto& east = plan.sub_grids[0];
    EXPECT_EQ(east.first_row, 3);
    EXPECT_EQ(east.rows, 7);
    EXPECT_EQ(east.raw[0], 900.0);
    EXPECT_EQ(east.raw[1], 2700.0);
    // East of the shared limit: from 0.8 degrees (2880", column 9 at 2700")
    // to the sub-grid's own west limit.
    EXPECT_EQ(east.first_column, 9);
    EXPECT_EQ(east.columns, 4);
    EXPECT_EQ(east.raw[2], 2700.0);
    EXPECT_EQ(east.raw[3], 3600.0);
    const auto& west = plan.sub_grids[1];
    EXPECT_EQ(west.first_column, 0);
    EXPECT_EQ(west.raw[3], 3600.0 + 3 * 300.0);  // 4320" (1.2 degrees) lies in the cell from 4200"; its west side
    EXPECT_LT(plan.latitude_margin, 300.0);
}

TEST(ExtractionPlan, ARegionMeetingNoSubGridWritesNothing) {
    TempDir folder;
    SourceGrid source = SourceGrid::open(write_source(folder, side_by_side(), false));
    const ExtractionPlan plan = plan_extraction(source.headers(), {10.5, 10.0, 20.0, 20.5}, OutputLayout::Binary);
    EXPECT_TRUE(plan.empty());
    // Limits that make no region, over the grid.
    EXPECT_TRUE(plan_extraction(source.headers(), {0.3, 0.7, -1.2, -0.8}, OutputLayout::Binary).empty());
    EXPECT_TRUE(plan_extraction(source.headers(), {NAN, 0.3, -1.2, -0.8}, OutputLayout::Binary).empty());
    const std::string output = folder.file("nothing.gsb");
    EXPECT_THROW(write_extraction(source, plan, output, OutputLayout::Binary), GridError);
    EXPECT_FALSE(std::filesystem::exists(output));
}

TEST(ExtractionWriter, AFailedRunLeavesNoFileAndAnEarlierOneUntouched) {
    TempDir folder;
    const std::string source_path = write_source(folder, side_by_side(), false);
    SourceGrid source = SourceGrid::open(source_path);
    const ExtractionPlan plan = plan_extraction(source.headers(), {0.7, 0.3, -1.2, -0.8}, OutputLayout::Binary);
    const std::string output = folder.file("region.gsb");
    meltro::test::write_file(output, "earlier");

    // Stopped half way.
    EXPECT_THROW(write_extraction(source, plan, output, OutputLayout::Binary, [](double percent) { return percent < 50; }),
                 GridError);
    EXPECT_EQ(meltro::test::read_file(output), "earlier");
    // Over the source itself, by another name.
    std::filesystem::create_hard_link(source_path, folder.file("alias.gsb"));
    EXPECT_THROW(write_extraction(source, plan, folder.file("alias.gsb"), OutputLayout::Binary), GridError);
    // Into a folder that does not exist.
    EXPECT_THROW(write_extraction(source, plan, folder.file("no/such/region.gsb"), OutputLayout::Binary), GridError);
    // Nothing but the source, its alias and the earlier file remain.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) ++files;
    EXPECT_EQ(files, 3);

    // The progress rises to 100.
    double last = -1;
    write_extraction(source, plan, output, OutputLayout::Binary, [&](double percent) {
        EXPECT_GE(percent, last);
        last = percent;
        return true;
    });
    EXPECT_EQ(last, 100.0);
}

// What the ASCII layout cannot hold is refused there, with what holds it
// named, and nothing is left at the output; the binary layout carries it
// as it is.  A node value wider than its ten characters would run into its
// neighbour or move every line after it; a header value of a hundred digits
// would make a line longer than a reader reads as one; a radian grid's
// limits to six decimals (a spacing of 0.0014447 rad written 0.001445)
// would describe another lattice than its count.
struct AsciiRefusal {
    const char* name;
    SyntheticGrid (*grid)();
    Region region;
    const char* named;  // in the message
    // True when the binary extraction, read back, keeps the value.
    bool (*kept)(SourceGrid& written);
};

class AsciiLayout : public testing::TestWithParam<AsciiRefusal> {};

TEST_P(AsciiLayout, RefusesWhatItCannotHoldAndTheBinaryLayoutKeepsIt) {
    const AsciiRefusal& c = GetParam();
    TempDir folder;
    SourceGrid source = SourceGrid::open(write_source(folder, c.grid(), false));
    const std::string ascii = folder.file("region.asc");
    try {
        write_extraction(source, plan_extraction(source.headers(), c.region, OutputLayout::Ascii), ascii,
                         OutputLayout::Ascii);
        FAIL() << "written";
    } catch (const GridError& e) {
        EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("binary grid (.gsb)"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(std::filesystem::exists(ascii));
    const std::string binary = folder.file("region.gsb");
    write_extraction(source, plan_extraction(source.headers(), c.region, OutputLayout::Binary), binary,
                     OutputLayout::Binary);
    SourceGrid written = SourceGrid::open(binary);
    EXPECT_TRUE(c.kept(written));
}

constexpr double kDegrees = 180 / 3.14159265359;
constexpr double kRadianSpacing = 0.0014447;

INSTANTIATE_TEST_SUITE_P(
    ExtractionWriter, AsciiLayout,
    testing::Values(
        AsciiRefusal{"ANodeValueTooWide",
                     [] {
                         SyntheticGrid g = side_by_side();
                         g.sub_grids[0].node = [](int, int) {
                             return meltro::test::NodeValues{1234.5f, -0.25f, 0.01f, 0.02f};
                         };
                         return g;
                     },
                     {0.7, 0.3, -1.2, -0.8}, "A node of sub-grid EAST",
                     [](SourceGrid& w) {
                         std::vector<meltro::extract::NodeValues> row;
                         w.read_row(0, 0, 0, w.headers().sub_grids[0].columns, row);
                         return row[0][0] == 1234.5f;
                     }},
        AsciiRefusal{"AHeaderValueOfAHundredDigits",
                     [] {
                         SyntheticGrid g = side_by_side();
                         g.major_f = 1e100;
                         return g;
                     },
                     {0.7, 0.3, -1.2, -0.8}, "The overview header of",
                     [](SourceGrid& w) { return w.headers().major_f == 1e100; }},
        AsciiRefusal{"RadianLimitsThatSixDecimalsMakeAnotherLattice",
                     [] {
                         SyntheticGrid g;
                         g.gs_type = "RADIANS";
                         g.sub_grids = {
                             meltro::test::sub_grid("RAD", 0, 10 * kRadianSpacing, 0, 2 * kRadianSpacing, kRadianSpacing)};
                         return g;
                     },
                     {11 * kRadianSpacing * kDegrees, -kRadianSpacing * kDegrees, -3 * kRadianSpacing * kDegrees,
                      kRadianSpacing * kDegrees},
                     "Sub-grid RAD of",
                     [](SourceGrid& w) { return w.headers().sub_grids[0].rows == 11; }}),
    [](const testing::TestParamInfo<AsciiRefusal>& param_info) { return std::string(param_info.param.name); });

// A source's north limit may lie off its lattice by what rounding explains
// for its three rows (here 0.35" in a radian grid, against an allowance of
// 0.41"), which two rows do not explain: a crop that keeps that limit
// would be refused by the reader.  The rows are then kept whole, and the
// region reads back with the source's nodes.
TEST(ExtractionPlan, ALimitOffTheLatticeWithinTheSourcesRoundingKeepsItsAxisWhole) {
    TempDir folder;
    SyntheticGrid grid;
    grid.gs_type = "RADIANS";
    auto s = meltro::test::sub_grid("RAD", -0.17, -0.16, -2.64, -2.63, 0.0049991607666015625);
    grid.sub_grids = {s};
    SourceGrid source = SourceGrid::open(write_source(folder, grid, false));
    ASSERT_EQ(source.headers().sub_grids[0].rows, 3);
    const double degrees = 180 / 3.14159265359;
    const Region north_half{-0.16 * degrees, -0.165 * degrees, 2.63 * degrees, 2.64 * degrees};
    const ExtractionPlan plan = plan_extraction(source.headers(), north_half, OutputLayout::Binary);
    ASSERT_EQ(plan.sub_grids.size(), 1u);
    EXPECT_EQ(plan.sub_grids[0].rows, 3);
    write_extraction(source, plan, folder.file("north.gsb"), OutputLayout::Binary);
    SourceGrid written = SourceGrid::open(folder.file("north.gsb"));
    std::vector<meltro::extract::NodeValues> got, want;
    for (int row = 0; row < 3; ++row) {
        written.read_row(0, row, 0, plan.sub_grids[0].columns, got);
        source.read_row(0, row, plan.sub_grids[0].first_column, plan.sub_grids[0].columns, want);
        EXPECT_EQ(got, want) << "row " << row;
    }
}

}  // namespace
