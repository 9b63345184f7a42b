#include "ntv2_lattice.h"

#include <algorithm>
#include <cmath>

namespace meltro::common {
namespace {

// The nodes along one axis from limit `from` to limit `to`: the whole
// spacings between them plus one.  Held as a double, since a wild header
// describes more than any integer holds.
double nodes_along(double from, double to, double spacing) {
    return std::trunc((to - from + kLimitTolerance) / spacing) + 1;
}

// True when limit `to` lies beyond the last of `nodes` nodes from `from` by
// more than rounding explains.
bool beyond_last_node(double from, double to, double spacing, double nodes, double unit) {
    const double rounding = std::max(kLimitTolerance, (nodes + 1) * kSixDecimalRounding * unit);
    return (to - from) - (nodes - 1) * spacing > rounding;
}

}  // namespace

LatticeFault check_lattice(const SubGridLimits& l, std::int64_t node_count, double unit, Lattice& lattice) {
    for (const double value : {l.south, l.north, l.east, l.west, l.latitude_spacing, l.longitude_spacing})
        if (!std::isfinite(value)) return LatticeFault::kNotANumber;
    if (!(l.latitude_spacing > 0) || !(l.longitude_spacing > 0)) return LatticeFault::kSpacingNotPositive;
    if (l.north < l.south || l.west < l.east) return LatticeFault::kLimitsReversed;
    const double rows = nodes_along(l.south, l.north, l.latitude_spacing);
    const double columns = nodes_along(l.east, l.west, l.longitude_spacing);
    if (!(rows <= kMostNodesAlong) || !(columns <= kMostNodesAlong)) return LatticeFault::kTooLarge;
    lattice.rows = static_cast<std::int64_t>(rows);
    lattice.columns = static_cast<std::int64_t>(columns);
    if (beyond_last_node(l.south, l.north, l.latitude_spacing, rows, unit) ||
        beyond_last_node(l.east, l.west, l.longitude_spacing, columns, unit))
        return LatticeFault::kLimitBetweenNodes;
    if (lattice.rows * lattice.columns != node_count) return LatticeFault::kCountDisagrees;
    return LatticeFault::kNone;
}

}  // namespace meltro::common
