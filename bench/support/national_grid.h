// The national grid the benchmarks transform through, and the test that
// keeps a random point to the ones it transforms both ways.
#pragma once

#include <string>

#include "meltro.h"

namespace bench {

inline const std::string kNationalGrid = std::string(MELTRO_SHARED_GRIDS_DIR) + "/A66_National_13_09_01.gsb";

// Inside the grid in both directions: the grid transforms it from AGD66
// and from GDA94.
inline bool inside_grid_both_ways(double latitude, double longitude) {
    for (int datum : {0, 1}) {
        TransformPoint p{};
        p.coordinate1 = latitude;
        p.coordinate2 = longitude;
        p.datum = datum;
        MELTRO_PointTran(kNationalGrid.c_str(), "gsb", &p);
        if (p.status != ST_OK) return false;
    }
    return true;
}

}  // namespace bench
