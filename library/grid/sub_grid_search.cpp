#include "grid/sub_grid_search.h"

#include <cmath>
#include <cstring>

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

int find_sub_grid(GridFileRecord& grid, std::span<const SubGridRecord> sub_grids) {
    const double phi = grid.work_latitude;
    const double lambda = grid.work_longitude;
    char parent[8];
    std::memcpy(parent, ntv2::kNoParent, sizeof parent);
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
        for (std::size_t i = 0; i < sub_grids.size(); ++i) {
            const SubGridRecord& s = sub_grids[i];
            if (std::memcmp(s.PARENT, parent, sizeof parent) != 0) continue;
            const int position = position_in(s, phi, lambda);
            if (position == 0) continue;
            if (best_case == 0 || position < best_case) {
                candidate = static_cast<int>(i);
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
        std::memcpy(parent, sub_grids[static_cast<std::size_t>(candidate)].SUB_NAME, sizeof parent);
    }
}

}  // namespace meltro
