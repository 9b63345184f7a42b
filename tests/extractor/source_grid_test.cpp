// The extraction's own reader: the three layouts read alike, and a wild
// header is a clear error, never a crash or an enormous allocation.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "grid/damaged_grids.h"
#include "source_grid.h"
#include "support/synthetic_grid.h"
#include "support/test_files.h"

namespace {

using meltro::extract::GridError;
using meltro::extract::SourceGrid;
using meltro::test::SyntheticGrid;
using meltro::test::TempDir;

SyntheticGrid two_sub_grids() {
    SyntheticGrid g;
    auto a = meltro::test::sub_grid("A", 0, 3600, 0, 1800, 600);
    auto b = meltro::test::sub_grid("B", 600, 1200, 600, 1200, 300);
    b.parent = "A";
    a.node = [](int r, int c) { return meltro::test::NodeValues{1.5f + r, -2.25f - c, 0.125f, -1.0f}; };
    g.sub_grids = {a, b};
    return g;
}

TEST(SourceGrid, ReadsTheThreeLayoutsAlike) {
    TempDir folder;
    const SyntheticGrid grid = two_sub_grids();
    meltro::test::write_file(folder.file("g.gsb"), meltro::test::ntv2_binary(grid));
    meltro::test::write_file(folder.file("g12.GSB"), meltro::test::ntv2_binary(grid, false));
    meltro::test::write_file(folder.file("g.asc"), meltro::test::ntv2_ascii(grid));
    for (const char* name : {"g.gsb", "g12.GSB", "g.asc"}) {
        SCOPED_TRACE(name);
        SourceGrid source = SourceGrid::open(folder.file(name));
        const auto& h = source.headers();
        ASSERT_EQ(h.sub_grids.size(), 2u);
        EXPECT_EQ(meltro::extract::trimmed(h.sub_grids[1].parent), "A");
        EXPECT_EQ(h.sub_grids[0].rows, 7);
        EXPECT_EQ(h.sub_grids[0].columns, 4);
        EXPECT_EQ(h.sub_grids[1].seconds[meltro::extract::kLatitudeSpacing], 300.0);
        EXPECT_EQ(h.sub_grids[0].largest_latitude_shift, 7.5);
        EXPECT_EQ(h.sub_grids[0].largest_longitude_shift, 5.25);
        std::vector<meltro::extract::NodeValues> row;
        source.read_row(0, 2, 1, 3, row);
        ASSERT_EQ(row.size(), 3u);
        EXPECT_EQ(row[0], (meltro::extract::NodeValues{3.5f, -3.25f, 0.125f, -1.0f}));
        EXPECT_EQ(row[2], (meltro::extract::NodeValues{3.5f, -5.25f, 0.125f, -1.0f}));
    }
}

struct WildGrid {
    const char* name;
    std::string (*bytes)();
};

class WildHeader : public testing::TestWithParam<WildGrid> {};

TEST_P(WildHeader, IsRefusedWithAClearError) {
    TempDir folder;
    const std::string path = folder.file("wild.gsb");
    meltro::test::write_file(path, GetParam().bytes());
    try {
        SourceGrid::open(path);
        FAIL() << "opened";
    } catch (const GridError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
}

std::string with(void (*change)(SyntheticGrid&)) {
    SyntheticGrid g = two_sub_grids();
    change(g);
    return meltro::test::ntv2_binary(g);
}

INSTANTIATE_TEST_SUITE_P(
    Headers, WildHeader,
    testing::Values(
        WildGrid{"Empty", [] { return std::string(); }},
        WildGrid{"CutInAHeader", [] { return meltro::test::ntv2_binary(two_sub_grids()).substr(0, 300); }},
        WildGrid{"CutInTheNodes", [] { return meltro::test::ntv2_binary(two_sub_grids()).substr(0, 600); }},
        WildGrid{"HugeSubGridCount", [] { return with([](SyntheticGrid& g) { g.num_file = 2000000000; }); }},
        WildGrid{"NegativeSubGridCount", [] { return with([](SyntheticGrid& g) { g.num_file = -1; }); }},
        WildGrid{"NegativeNodeCount", [] { return with([](SyntheticGrid& g) { g.sub_grids[0].gs_count = -5; }); }},
        WildGrid{"HugeNodeCount",
                 [] { return with([](SyntheticGrid& g) { g.sub_grids[1].gs_count = 2000000000; }); }},
        WildGrid{"CountNotTheLattice", [] {
                     SyntheticGrid g = two_sub_grids();
                     std::string bytes = meltro::test::ntv2_binary(g);
                     // N_LAT of the first sub-grid one spacing further north.
                     const double north = 4200;
                     std::memcpy(&bytes[176 + 5 * 16 + 8], &north, 8);
                     return bytes;
                 }},
        WildGrid{"NegativeSpacing", [] {
                     SyntheticGrid g = two_sub_grids();
                     std::string bytes = meltro::test::ntv2_binary(g);
                     const double spacing = -600;
                     std::memcpy(&bytes[176 + 8 * 16 + 8], &spacing, 8);
                     return bytes;
                 }},
        WildGrid{"ZeroSpacing", [] {
                     SyntheticGrid g = two_sub_grids();
                     std::string bytes = meltro::test::ntv2_binary(g);
                     const double spacing = 0;
                     std::memcpy(&bytes[176 + 9 * 16 + 8], &spacing, 8);
                     return bytes;
                 }}),
    [](const testing::TestParamInfo<WildGrid>& param_info) { return std::string(param_info.param.name); });

// The grids the library refuses when it opens them: a header or the end
// away from where the counts put it, a spacing that is not positive,
// limits that disagree with the count, nodes cut off.
class DamagedLayout : public testing::TestWithParam<meltro::test::GridDamage> {};

TEST_P(DamagedLayout, IsRefusedAsTheLibraryRefusesIt) {
    TempDir folder;
    const std::string path = folder.file(std::string("damaged.") + GetParam().type);
    meltro::test::write_file(path, GetParam().contents);
    try {
        SourceGrid::open(path);
        FAIL() << "opened";
    } catch (const GridError& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, DamagedLayout, testing::ValuesIn(meltro::test::damaged_grids()),
                         [](const testing::TestParamInfo<meltro::test::GridDamage>& info) {
                             return std::string(info.param.name);
                         });

// Whole grids in the forms other programs write (line feeds alone, no end
// line, lower-case keywords) read node for node as the plain binary grid.
class UnusualWholeGrid : public testing::TestWithParam<meltro::test::UnusualGrid> {};

TEST_P(UnusualWholeGrid, ReadsAsThePlainLayoutReads) {
    TempDir folder;
    meltro::test::write_file(folder.file("plain.gsb"), meltro::test::ntv2_binary(meltro::test::two_nested_sub_grids()));
    const std::string path = folder.file(std::string("unusual.") + GetParam().type);
    meltro::test::write_file(path, GetParam().contents);
    SourceGrid plain = SourceGrid::open(folder.file("plain.gsb"));
    SourceGrid unusual = SourceGrid::open(path);
    const auto& expected = plain.headers().sub_grids;
    const auto& actual = unusual.headers().sub_grids;
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].name, expected[i].name);
        EXPECT_EQ(actual[i].seconds, expected[i].seconds);
        ASSERT_EQ(actual[i].rows, expected[i].rows);
        ASSERT_EQ(actual[i].columns, expected[i].columns);
        EXPECT_EQ(actual[i].largest_latitude_shift, expected[i].largest_latitude_shift);
        std::vector<meltro::extract::NodeValues> want, got;
        for (int row = 0; row < actual[i].rows; ++row) {
            plain.read_row(i, row, 0, expected[i].columns, want);
            unusual.read_row(i, row, 0, actual[i].columns, got);
            EXPECT_EQ(got, want) << "sub-grid " << i << " row " << row;
        }
        // A row read from the middle, as a region's crop reads it.
        plain.read_row(i, actual[i].rows - 1, 1, 2, want);
        unusual.read_row(i, actual[i].rows - 1, 1, 2, got);
        EXPECT_EQ(got, want) << "sub-grid " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, UnusualWholeGrid, testing::ValuesIn(meltro::test::unusual_whole_grids()),
                         [](const testing::TestParamInfo<meltro::test::UnusualGrid>& info) {
                             return std::string(info.param.name);
                         });

// Six decimals of radians leave the limits up to a fraction of an
// arc-second off the lattice: rounding, not damage.
TEST(SourceGrid, ReadsAnAsciiRadianGridWhoseLimitsAreRounded) {
    TempDir folder;
    SyntheticGrid grid;
    grid.gs_type = "RADIANS";
    const double r = 1.0 / 206264.80624708277;
    grid.sub_grids = {meltro::test::sub_grid("RAD00001", -36000 * r, -32400 * r, -543600 * r, -540000 * r, 900 * r)};
    meltro::test::write_file(folder.file("radians.asc"), meltro::test::ntv2_ascii(grid));
    const SourceGrid source = SourceGrid::open(folder.file("radians.asc"));
    EXPECT_EQ(source.headers().sub_grids[0].rows, 5);
    EXPECT_EQ(source.headers().sub_grids[0].columns, 5);
}

// A node line whose numbers run into each other ("0.125000100.000000")
// would read as other numbers: the grid is refused when it is opened, as
// every node is read then.
TEST(SourceGrid, RefusesANodeLineWhoseNumbersRunTogether) {
    TempDir folder;
    std::string text = meltro::test::ntv2_ascii(two_sub_grids());
    const std::size_t at = text.find("  0.125000 -1.000000\r\n");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 20, "  0.125000100.000000");
    meltro::test::write_file(folder.file("merged.asc"), text);
    try {
        SourceGrid::open(folder.file("merged.asc"));
        FAIL() << "opened";
    } catch (const GridError& e) {
        EXPECT_NE(std::string(e.what()).find("A node line of sub-grid A"), std::string::npos) << e.what();
    }
}

TEST(SourceGrid, RefusesAFileOfAnotherType) {
    TempDir folder;
    meltro::test::write_file(folder.file("g.txt"), meltro::test::ntv2_binary(two_sub_grids()));
    EXPECT_THROW(SourceGrid::open(folder.file("g.txt")), GridError);
    EXPECT_THROW(SourceGrid::open(folder.file("missing.gsb")), GridError);
}

}  // namespace
