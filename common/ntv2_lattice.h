// The lattice an NTv2 sub-grid header describes, and whether its node count
// holds exactly that lattice.  The node of a row and column is found by
// counting, so a header whose limits and spacings disagree with its count
// would send a point (or a copy) to another sub-grid's nodes, or to the
// bytes of a header.  The library's reader and the grid extractor both
// judge a sub-grid by this one check.
#pragma once

#include <cstdint>

namespace meltro::common {

// Limits within this many arc-seconds of a node meet it (0.3 mm), as in
// the sub-grid search and the interpolation's cell index.
inline constexpr double kLimitTolerance = 1e-5;
// More nodes than this along one axis is no lattice but a corrupt header.
inline constexpr double kMostNodesAlong = 1e7;
// Half a unit in the sixth decimal: the rounding of a limit or a spacing
// written in the ASCII layout, in the grid's own units.
inline constexpr double kSixDecimalRounding = 0.5e-6;

// A sub-grid's limits and spacings in arc-seconds, longitudes positive west
// as the header holds them.
struct SubGridLimits {
    double south, north, east, west, latitude_spacing, longitude_spacing;
};

// What is wrong with a header's lattice, in the order it is looked for.
enum class LatticeFault {
    kNone,
    kNotANumber,          // a limit or spacing that is no finite number
    kSpacingNotPositive,  // a spacing of zero or less
    kLimitsReversed,      // north below south, or west below east
    kTooLarge,            // more than kMostNodesAlong rows or columns
    kLimitBetweenNodes,   // a limit beyond the last node by more than rounding explains
    kCountDisagrees,      // the node count is not rows times columns
};

struct Lattice {
    std::int64_t rows = 0;
    std::int64_t columns = 0;
};

// Rows and columns are counted as the interpolation counts the columns of
// a row; the limits may lie beyond the last node by no more than rounding
// explains, in the grid's units (`unit` arc-seconds: 1, or the seconds of
// a radian for a radian grid): half a unit in the sixth decimal for each
// limit and for each spacing counted, and never less than kLimitTolerance.
// `lattice` holds the rows and columns counted once they are known (from
// kLimitBetweenNodes on).
LatticeFault check_lattice(const SubGridLimits& limits, std::int64_t node_count, double unit, Lattice& lattice);

}  // namespace meltro::common
