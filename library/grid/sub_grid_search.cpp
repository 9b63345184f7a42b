#include "grid/sub_grid_search.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "grid/ntv2_layout.h"
#include "ntv2_lattice.h"

namespace meltro {
namespace {

// Limits are inclusive within 1e-5 arc-seconds (0.3 mm).
double distance_to_limit(double value, double limit) {
    const double d = std::fabs(value - limit);
    return d < common::kLimitTolerance ? 0.0 : d;
}

// Most sub-grids are far from the point: an arc-second beyond a limit is
// outside whatever the tolerance.
constexpr double kNear = 1.0;

// The case of the point in sub-grid s.
PositionCase position_in(const SubGridRecord& s, double phi, double lambda) {
    if (phi > s.N_LAT + kNear || phi < s.S_LAT - kNear || lambda > s.W_LONG + kNear || lambda < s.E_LONG - kNear)
        return kNotContained;
    const double dn = distance_to_limit(phi, s.N_LAT);
    const double ds = distance_to_limit(phi, s.S_LAT);
    const double dw = distance_to_limit(lambda, s.W_LONG);
    const double de = distance_to_limit(lambda, s.E_LONG);
    const bool contains = (s.N_LAT > phi || dn == 0.0) && (phi > s.S_LAT || ds == 0.0) &&
                          (s.W_LONG > lambda || dw == 0.0) && (lambda > s.E_LONG || de == 0.0);
    if (!contains) return kNotContained;
    if (dn != 0.0 && dw != 0.0) return kInside;
    if (dn == 0.0 && dw != 0.0) return kNorthLimit;
    if (dn != 0.0) return kWestLimit;
    return kNorthWestCorner;
}

constexpr std::size_t kMostComparedSiblings = 256;

// The PARENT and SUB_NAME names, compared exactly, all 8 characters.
bool is_parent_of(const SubGridRecord& parent, const SubGridRecord& child) {
    return std::memcmp(parent.SUB_NAME, child.PARENT, ntv2::kValueSize) == 0;
}

// The part of a sub-grid more than kCoreMargin inside its limits, and the
// reach of a sibling, kReach beyond its limits: both far beyond the
// tolerance of the limits, so that a point in the core of a sub-grid that
// no sibling reaches is contained by no sibling.
constexpr double kCoreMargin = 2.0;
constexpr double kReach = 1.0;

bool in_core(const SubGridRecord& s, double phi, double lambda) {
    // Written so that a limit that is not a number holds no point.
    return phi >= s.S_LAT + kCoreMargin && phi <= s.N_LAT - kCoreMargin && lambda >= s.E_LONG + kCoreMargin &&
           lambda <= s.W_LONG - kCoreMargin;
}

bool has_number_limits(const SubGridRecord& s) {
    return std::isfinite(s.N_LAT) && std::isfinite(s.S_LAT) && std::isfinite(s.W_LONG) && std::isfinite(s.E_LONG);
}

// True when `sibling`, widened by kReach, overlaps the core of `s`.  A
// limit that is not a number, of either, counts as reaching.
bool reaches_core(const SubGridRecord& s, const SubGridRecord& sibling) {
    const bool clear = sibling.N_LAT + kReach < s.S_LAT + kCoreMargin ||
                       sibling.S_LAT - kReach > s.N_LAT - kCoreMargin ||
                       sibling.W_LONG + kReach < s.E_LONG + kCoreMargin ||
                       sibling.E_LONG - kReach > s.W_LONG - kCoreMargin;
    return !(clear && has_number_limits(s) && has_number_limits(sibling));
}

// The search from a level down: `level_members` are the sub-grids of the
// level `first_level`, and `found` the sub-grid chosen on the level above
// with the point's case in it, or none.  Records the choice of each level
// in `path` when one is given.
SubGridHit search_down(double phi, double lambda, std::span<const SubGridRecord> sub_grids,
                       const SubGridNesting& nesting, SubGridHit found, const std::vector<int>* level_members,
                       std::size_t first_level, std::vector<int>* path) {
    // Each level descends into the children of the sub-grid chosen on the
    // level above.  Proper nesting is never deeper than the number of
    // sub-grids; a file whose names loop (a sub-grid its own ancestor) is
    // faulty, and reported as ambiguous instead of searched for ever.
    for (std::size_t level = first_level;; ++level) {
        if (level > sub_grids.size()) return {kAmbiguousSubGrid, found.position_case};
        int candidate = kNoSubGrid;
        PositionCase best_case = kNotContained;
        for (const int i : *level_members) {
            const PositionCase position = position_in(sub_grids[static_cast<std::size_t>(i)], phi, lambda);
            if (position == kNotContained) continue;
            if (best_case == kNotContained || position < best_case) {
                candidate = i;
                best_case = position;
            } else if (position == best_case) {
                candidate = kAmbiguousSubGrid;
            }
        }
        if (candidate == kNoSubGrid) return found;  // kNoSubGrid when nothing was ever found
        if (candidate == kAmbiguousSubGrid) return {kAmbiguousSubGrid, found.position_case};
        found = {candidate, best_case};
        if (path != nullptr) path->push_back(candidate);
        level_members = &nesting.children[static_cast<std::size_t>(candidate)];
    }
}

// Squares of a degree; a top level spread so wide that it would need more
// than kMostSquareRows rows or columns of them gets larger squares.
constexpr double kSquareSize = 3600.0;
constexpr double kMostSquareRows = 256.0;

// The row (or column) of the squares that holds `value`.  Monotonic in
// `value`, so a range of values maps onto a range of rows.  A value within
// what the squares cover gives one of their few hundred rows; a limit on
// the wrong side of its partner (a corrupt sub-grid) can lie anywhere, and
// is kept to a row before the first, where its range holds no square.
std::int64_t square_row(double value, double start, double per_arc_second) {
    const double row = std::floor((value - start) * per_arc_second);
    return static_cast<std::int64_t>(std::clamp(row, -1.0, 4.0 * kMostSquareRows));
}

// Every top-level sub-grid put into the squares its limits, widened by
// kNear, reach: position_in finds nothing in any other square.  A limit
// that is not a number leaves the top level without squares.
SubGridNesting::Squares squares_of(std::span<const SubGridRecord> sub_grids, const std::vector<int>& top_level) {
    SubGridNesting::Squares squares;
    if (top_level.empty()) return squares;
    double south = HUGE_VAL, north = -HUGE_VAL, east = HUGE_VAL, west = -HUGE_VAL;
    for (const int i : top_level) {
        const SubGridRecord& s = sub_grids[static_cast<std::size_t>(i)];
        if (!has_number_limits(s)) return squares;
        south = std::min(south, s.S_LAT - kNear);
        north = std::max(north, s.N_LAT + kNear);
        east = std::min(east, s.E_LONG - kNear);
        west = std::max(west, s.W_LONG + kNear);
    }
    if (!(north >= south && west >= east)) return squares;
    const double size = std::max({kSquareSize, (north - south) / kMostSquareRows, (west - east) / kMostSquareRows});
    if (!std::isfinite(size)) return squares;
    squares.south = south;
    squares.north = north;
    squares.east = east;
    squares.west = west;
    squares.per_arc_second = 1.0 / size;
    const double per = squares.per_arc_second;
    squares.rows = square_row(north, south, per) + 1;
    squares.columns = square_row(west, east, per) + 1;
    squares.members.resize(static_cast<std::size_t>(squares.rows * squares.columns));
    for (const int i : top_level) {
        const SubGridRecord& s = sub_grids[static_cast<std::size_t>(i)];
        const std::int64_t first_row = square_row(s.S_LAT - kNear, south, per);
        const std::int64_t last_row = square_row(s.N_LAT + kNear, south, per);
        const std::int64_t first_column = square_row(s.E_LONG - kNear, east, per);
        const std::int64_t last_column = square_row(s.W_LONG + kNear, east, per);
        for (std::int64_t row = first_row; row <= last_row; ++row)
            for (std::int64_t column = first_column; column <= last_column; ++column)
                squares.members[static_cast<std::size_t>(row * squares.columns + column)].push_back(i);
    }
    return squares;
}

// The top-level sub-grids the search need look at for the point: those of
// its square, or all of them.
const std::vector<int>& top_level_near(const SubGridNesting& nesting, double phi, double lambda) {
    const SubGridNesting::Squares& q = nesting.top_level_squares;
    if (q.members.empty() || !(phi >= q.south && phi <= q.north && lambda >= q.east && lambda <= q.west))
        return nesting.top_level;
    const std::int64_t row = std::min(square_row(phi, q.south, q.per_arc_second), q.rows - 1);
    const std::int64_t column = std::min(square_row(lambda, q.east, q.per_arc_second), q.columns - 1);
    return q.members[static_cast<std::size_t>(row * q.columns + column)];
}

}  // namespace

SubGridNesting nesting_of(std::span<const SubGridRecord> sub_grids) {
    // Names are compared exactly, all 8 characters: as one 64-bit key.
    auto key = [](const char* name) {
        std::uint64_t k = 0;
        std::memcpy(&k, name, sizeof k);
        return k;
    };
    std::unordered_map<std::uint64_t, std::vector<int>> by_parent;
    for (std::size_t i = 0; i < sub_grids.size(); ++i) by_parent[key(sub_grids[i].PARENT)].push_back(static_cast<int>(i));

    SubGridNesting nesting;
    if (auto top = by_parent.find(key(ntv2::kNoParent)); top != by_parent.end()) nesting.top_level = top->second;
    nesting.children.resize(sub_grids.size());
    for (std::size_t p = 0; p < sub_grids.size(); ++p)
        if (auto children = by_parent.find(key(sub_grids[p].SUB_NAME)); children != by_parent.end())
            nesting.children[p] = children->second;

    // Every level the search looks at is the set of sub-grids of one
    // PARENT name, so a sub-grid's siblings on any level are those.  Beyond
    // kMostComparedSiblings a level is left to the full search, so that a
    // file of very many sub-grids costs no quadratic time to open.
    nesting.core_alone.assign(sub_grids.size(), true);
    for (const auto& [parent, siblings] : by_parent) {
        for (const int a : siblings) {
            if (siblings.size() > kMostComparedSiblings) {
                nesting.core_alone[static_cast<std::size_t>(a)] = false;
                continue;
            }
            for (const int b : siblings)
                if (a != b && reaches_core(sub_grids[static_cast<std::size_t>(a)], sub_grids[static_cast<std::size_t>(b)]))
                    nesting.core_alone[static_cast<std::size_t>(a)] = false;
        }
    }
    nesting.top_level_squares = squares_of(sub_grids, nesting.top_level);
    return nesting;
}

SubGridHit find_sub_grid(double phi, double lambda, std::span<const SubGridRecord> sub_grids,
                         const SubGridNesting& nesting) {
    return search_down(phi, lambda, sub_grids, nesting, {}, &nesting.top_level, 0, nullptr);
}

SubGridHit find_sub_grid_from(double phi, double lambda, std::span<const SubGridRecord> sub_grids,
                              const SubGridNesting& nesting, std::vector<int>& path) {
    // The levels of the earlier path that the full search would choose
    // again: on each, a sub-grid of that level with the point in its core,
    // which no sibling reaches, is the only one the search can find there.
    // (A path left from another grid fails the level test.)
    SubGridHit found;
    const std::vector<int>* level_members = nullptr;  // the children of the last level kept
    std::size_t kept = 0;
    const bool usable = nesting.core_alone.size() == sub_grids.size();
    for (; usable && kept < path.size(); ++kept) {
        const int i = path[kept];
        if (i < 0 || static_cast<std::size_t>(i) >= sub_grids.size() ||
            !nesting.core_alone[static_cast<std::size_t>(i)])
            break;
        const SubGridRecord& s = sub_grids[static_cast<std::size_t>(i)];
        const bool on_level = kept == 0 ? std::memcmp(s.PARENT, ntv2::kNoParent, ntv2::kValueSize) == 0
                                        : is_parent_of(sub_grids[static_cast<std::size_t>(path[kept - 1])], s);
        if (!on_level) break;
        if (!in_core(s, phi, lambda)) break;
        const PositionCase position = position_in(s, phi, lambda);
        if (position == kNotContained) break;
        found = {i, position};
        level_members = &nesting.children[static_cast<std::size_t>(i)];
    }
    path.resize(kept);
    // Nothing kept: the search begins among the top-level sub-grids near
    // the point.
    if (kept == 0) level_members = &top_level_near(nesting, phi, lambda);
    return search_down(phi, lambda, sub_grids, nesting, found, level_members, kept, &path);
}

}  // namespace meltro
