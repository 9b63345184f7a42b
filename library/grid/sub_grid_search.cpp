#include "grid/sub_grid_search.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "grid/ntv2_layout.h"

namespace meltro {
namespace {

// Limits are inclusive within 1e-5 arc-seconds (0.3 mm).
constexpr double kLimitTolerance = 1e-5;

double distance_to_limit(double value, double limit) {
    const double d = std::fabs(value - limit);
    return d < kLimitTolerance ? 0.0 : d;
}

// The case of the point in sub-grid s, or 0 when s does not contain it.
int position_in(const SubGridRecord& s, double phi, double lambda) {
    // Most sub-grids are far from the point: an arc-second beyond a limit is
    // outside whatever the tolerance.
    if (phi > s.N_LAT + 1.0 || phi < s.S_LAT - 1.0 || lambda > s.W_LONG + 1.0 || lambda < s.E_LONG - 1.0)
        return 0;
    const double dn = distance_to_limit(phi, s.N_LAT);
    const double ds = distance_to_limit(phi, s.S_LAT);
    const double dw = distance_to_limit(lambda, s.W_LONG);
    const double de = distance_to_limit(lambda, s.E_LONG);
    const bool contains = (s.N_LAT > phi || dn == 0.0) && (phi > s.S_LAT || ds == 0.0) &&
                          (s.W_LONG > lambda || dw == 0.0) && (lambda > s.E_LONG || de == 0.0);
    if (!contains) return 0;
    if (dn != 0.0 && dw != 0.0) return kInside;
    if (dn == 0.0 && dw != 0.0) return kNorthLimit;
    if (dn != 0.0) return kWestLimit;
    return kNorthWestCorner;
}

constexpr int kNone = -1;
constexpr int kAmbiguous = -2;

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
    return nesting;
}

int find_sub_grid(GridFileRecord& grid, std::span<const SubGridRecord> sub_grids, const SubGridNesting& nesting) {
    const double phi = grid.work_latitude;
    const double lambda = grid.work_longitude;
    // The sub-grids of the current level, in file order: first those whose
    // parent is "NONE    ", then the children of the one chosen.
    const std::vector<int>* level_members = &nesting.top_level;
    grid.sub_grid_index = kNone;
    grid.position_case = 0;

    // Each level descends into the children of the sub-grid chosen on the
    // level above.  Proper nesting is never deeper than the number of
    // sub-grids; a file whose names loop (a sub-grid its own ancestor) is
    // faulty, and reported as ambiguous instead of searched for ever.
    for (std::size_t level = 0;; ++level) {
        if (level > sub_grids.size()) {
            grid.sub_grid_index = kAmbiguous;
            return grid.sub_grid_index;
        }
        int candidate = kNone;
        int best_case = 0;
        for (const int i : *level_members) {
            const int position = position_in(sub_grids[static_cast<std::size_t>(i)], phi, lambda);
            if (position == 0) continue;
            if (best_case == 0 || position < best_case) {
                candidate = i;
                best_case = position;
            } else if (position == best_case) {
                candidate = kAmbiguous;
            }
        }
        if (candidate == kNone) return grid.sub_grid_index;  // -1 when nothing was ever found
        if (candidate == kAmbiguous) {
            grid.sub_grid_index = kAmbiguous;
            return grid.sub_grid_index;
        }
        grid.sub_grid_index = candidate;
        grid.position_case = best_case;
        level_members = &nesting.children[static_cast<std::size_t>(candidate)];
    }
}

}  // namespace meltro
