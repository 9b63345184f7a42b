// The sub-grid search begun from the last point's sub-grids gives the full
// search's answer for every point: on limits, at ties between siblings, in
// nested and overlapping sub-grids and in a file whose names loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "grid/sub_grid_search.h"

namespace {

using meltro::find_sub_grid;
using meltro::find_sub_grid_from;
using meltro::SubGridHit;
using meltro::nesting_of;

// Limits in arc-seconds, longitudes positive west.
SubGridRecord sub_grid(const char* name, const char* parent, double s, double n, double e, double w) {
    SubGridRecord r{};
    std::snprintf(r.SUB_NAME, sizeof r.SUB_NAME, "%-8s", name);
    std::snprintf(r.PARENT, sizeof r.PARENT, "%-8s", parent);
    r.S_LAT = s;
    r.N_LAT = n;
    r.E_LONG = e;
    r.W_LONG = w;
    r.LAT_INC = r.LONG_INC = 10;
    return r;
}

struct Layout {
    const char* name;
    std::vector<SubGridRecord> sub_grids;
};

std::vector<Layout> layouts() {
    return {
        // Two top-level sub-grids sharing a limit (a point on it is on the
        // west limit of one, inside the other), each with children; one
        // child nested again, one child touching its parent's limits.
        {"shared limit, nested",
         {sub_grid("A", "NONE", 0, 100, 0, 100), sub_grid("B", "NONE", 0, 100, 100, 200),
          sub_grid("A1", "A", 20, 60, 20, 60), sub_grid("A11", "A1", 30, 40, 30, 40),
          sub_grid("B1", "B", 0, 100, 100, 150), sub_grid("B2", "B", 50, 100, 150, 200)}},
        // Overlapping siblings: ties of the same case are ambiguous.
        {"overlapping siblings",
         {sub_grid("P", "NONE", 0, 100, 0, 100), sub_grid("Q", "NONE", 50, 150, 50, 150),
          sub_grid("P1", "P", 60, 90, 60, 90), sub_grid("Q1", "Q", 60, 90, 60, 90)}},
        // Siblings closer than an arc-second, but not touching.
        {"near siblings",
         {sub_grid("N1", "NONE", 0, 50, 0, 50), sub_grid("N2", "NONE", 50.5, 100, 0, 50),
          sub_grid("N3", "N1", 10, 40, 10, 40)}},
        // The names loop: X is its own grandparent's child.
        {"looping names",
         {sub_grid("X", "NONE", 0, 100, 0, 100), sub_grid("Y", "X", 10, 90, 10, 90), sub_grid("X", "Y", 20, 80, 20, 80)}},
        // A limit that is not a number.
        {"corrupt limit",
         {sub_grid("G", "NONE", 0, 100, 0, 100), sub_grid("H", "NONE", std::nan(""), 100, 100, 200),
          sub_grid("G1", "G", 0, 50, 0, 50)}},
        // Limits the wrong way round, far beyond the others: a sub-grid that
        // holds no point and covers no square.
        {"limits the wrong way round",
         {sub_grid("R", "NONE", 0, 100, 0, 100), sub_grid("V", "NONE", 0, -1e300, 0, -1e300),
          sub_grid("R1", "R", 10, 90, 10, 90)}},
    };
}

// Points on every limit and corner, at a tolerance's distance from them,
// and between them.
std::vector<std::pair<double, double>> points() {
    const double marks[] = {-10, 0, 10, 20, 30, 40, 50, 50.25, 50.5, 60, 80, 90, 100, 150, 200, 210};
    const double offsets[] = {0, 4e-6, -4e-6, 2e-5, -2e-5, 3.7};
    std::vector<std::pair<double, double>> all;
    for (double phi : marks)
        for (double lambda : marks)
            for (double dp : offsets)
                for (double dl : {0.0, 4e-6, -2e-5, 1.3}) all.push_back({phi + dp, lambda + dl});
    return all;
}

struct Answer {
    int index;
    int position_case;
    bool operator==(const Answer&) const = default;
};

TEST(SubGridSearch, BegunFromTheLastPointGivesTheFullSearchsAnswer) {
    for (const Layout& layout : layouts()) {
        const meltro::SubGridNesting nesting = nesting_of(layout.sub_grids);
        std::vector<std::pair<double, double>> order = points();
        // In order (neighbours follow each other), then shuffled (every
        // point far from the last).
        for (int pass = 0; pass < 2; ++pass) {
            if (pass == 1) std::shuffle(order.begin(), order.end(), std::mt19937(7));
            std::vector<int> path;
            for (const auto& [phi, lambda] : order) {
                const SubGridHit full = find_sub_grid(phi, lambda, layout.sub_grids, nesting);
                const SubGridHit begun = find_sub_grid_from(phi, lambda, layout.sub_grids, nesting, path);
                const Answer expected{full.index, full.position_case};
                const Answer got{begun.index, begun.position_case};
                EXPECT_EQ(got, expected) << layout.name << " at " << phi << ", " << lambda << " (pass " << pass
                                         << ")";
            }
        }
    }
}

TEST(SubGridSearch, ATopLevelOverManyDegreesGivesTheFullSearchsAnswerAtEverySquaresEdge) {
    // Tiles of two by one and a half degrees sharing limits, one pair
    // overlapping and one tile apart by less than an arc-second, with a
    // child each here and there: the top level is looked up by squares of
    // a degree, which begin an arc-second south and east of the southern-
    // and eastern-most limits.
    std::vector<SubGridRecord> tiles;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) {
            const double s = -150000.0 + row * 5400.0, e = 400000.0 + column * 7200.0;
            const char name[] = {'T', static_cast<char>('0' + row), static_cast<char>('0' + column), '\0'};
            tiles.push_back(sub_grid(name, "NONE", s, s + 5400.0, e, e + 7200.0));
        }
    tiles.push_back(sub_grid("O", "NONE", -148000.0, -146000.0, 406000.0, 409000.0));  // overlaps two tiles
    tiles.push_back(sub_grid("F", "NONE", -133799.5, -130000.0, 400000.0, 403000.0));  // half a second north
    tiles.push_back(sub_grid("E", "NONE", -142801.0, -142000.0, 410799.0, 411500.0));  // south and east on edges
    tiles.push_back(sub_grid("T00A", "T00", -149000.0, -148000.0, 401000.0, 403600.0));
    const meltro::SubGridNesting nesting = nesting_of(tiles);
    ASSERT_GT(nesting.top_level_squares.rows * nesting.top_level_squares.columns, 1);

    // Every limit and every square's edge, and just either side of them.
    std::vector<double> latitudes, longitudes;
    for (const SubGridRecord& t : tiles) {
        latitudes.insert(latitudes.end(), {t.S_LAT, t.N_LAT, (t.S_LAT + t.N_LAT) / 2});
        longitudes.insert(longitudes.end(), {t.E_LONG, t.W_LONG, (t.E_LONG + t.W_LONG) / 2});
    }
    for (int k = -1; k <= 9; ++k) {
        latitudes.push_back(-150001.0 + k * 3600.0);
        longitudes.push_back(399999.0 + k * 3600.0);
    }
    const double offsets[] = {0.0, 4e-6, -4e-6, 2e-5, -2e-5, 1.0, -1.0, 1.0000001, -1.0000001};
    std::vector<std::pair<double, double>> order;
    for (double phi : latitudes)
        for (double lambda : longitudes)
            for (double dp : offsets)
                for (double dl : {0.0, 4e-6, -1.0000001, 1.0000001}) order.push_back({phi + dp, lambda + dl});
    std::shuffle(order.begin(), order.end(), std::mt19937(11));

    std::vector<int> path;
    int found = 0;
    for (const auto& [phi, lambda] : order) {
        const SubGridHit full = find_sub_grid(phi, lambda, tiles, nesting);
        const SubGridHit begun = find_sub_grid_from(phi, lambda, tiles, nesting, path);
        const Answer expected{full.index, full.position_case};
        const Answer got{begun.index, begun.position_case};
        ASSERT_EQ(got, expected) << "at " << phi << ", " << lambda;
        if (full.index >= 0) ++found;
    }
    EXPECT_GT(found, 0);
}

TEST(SubGridSearch, SomePointsOfTheLayoutsFallInEveryKindOfAnswer) {
    // The layouts above reach nesting, ties and the failures alike; without
    // them the comparison would prove little.
    bool nested = false, ambiguous = false, outside = false, on_limit = false;
    for (const Layout& layout : layouts()) {
        const meltro::SubGridNesting nesting = nesting_of(layout.sub_grids);
        for (const auto& [phi, lambda] : points()) {
            const SubGridHit hit = find_sub_grid(phi, lambda, layout.sub_grids, nesting);
            const int index = hit.index;
            if (index >= 0 && std::strncmp(layout.sub_grids[static_cast<std::size_t>(index)].PARENT, "NONE", 4) != 0)
                nested = true;
            if (index == meltro::kAmbiguousSubGrid) ambiguous = true;
            if (index == meltro::kNoSubGrid) outside = true;
            if (index >= 0 && hit.position_case != meltro::kInside) on_limit = true;
        }
    }
    EXPECT_TRUE(nested);
    EXPECT_TRUE(ambiguous);
    EXPECT_TRUE(outside);
    EXPECT_TRUE(on_limit);
}

// Tiles that share a limit or lie close keep cores of their own;
// overlapping siblings, or one with a limit that is no number, do not.
TEST(SubGridSearch, OnlySiblingsThatOverlapLoseTheirCores) {
    struct Case {
        std::size_t layout;
        std::vector<bool> core_alone;
    };
    const std::vector<Layout> all = layouts();
    for (const Case& c : {Case{0, {true, true, true, true, true, true}}, Case{1, {false, false, true, true}},
                          Case{2, {true, true, true}}, Case{4, {false, false, true}}})
        EXPECT_EQ(nesting_of(all[c.layout].sub_grids).core_alone, c.core_alone) << all[c.layout].name;
}

TEST(SubGridSearch, APathLeftFromAnotherGridIsNotTakenOver) {
    const Layout layout = layouts()[0];
    const meltro::SubGridNesting nesting = nesting_of(layout.sub_grids);
    // Index 3 (A11) is no top-level sub-grid, though the point lies in its
    // core.
    std::vector<int> path{3, 7, -4};
    EXPECT_EQ(find_sub_grid_from(35, 35, layout.sub_grids, nesting, path).index, 3);
    EXPECT_EQ(path, (std::vector<int>{0, 2, 3}));
}

}  // namespace
