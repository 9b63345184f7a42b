#include "grid/interpolation.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "geodesy/constants.h"
#include "geodesy/map_grid.h"
#include "grid/grid_open.h"
#include "grid/node_source.h"
#include "grid/ntv2_layout.h"
#include "grid/sub_grid_search.h"
#include "no_accuracy.h"
#include "ntv2_lattice.h"

namespace meltro {
namespace {

// Node values in file order: latitude shift, longitude shift (positive
// west), latitude accuracy, longitude accuracy.
struct Node {
    double value[4];
    bool has_latitude_accuracy;   // false where the file marks it with -1
    bool has_longitude_accuracy;
};

constexpr float kNoAccuracy = -1.0f;
constexpr double kNoAccuracyResult = common::kNoAccuracy;

// The passes of the way back from SYSTEM_T, each "given point minus the
// shifts at the current estimate": a fixed number, not a convergence test.
constexpr int kReversePasses = 5;

// Truncation toward zero of a cell index, refused when it is not a number a
// node can have (a zero or corrupt spacing in the file).
bool truncated_index(double value, std::int64_t& index) {
    if (!std::isfinite(value) || std::fabs(value) > 2147483647.0) return false;
    index = static_cast<std::int64_t>(value);
    return true;
}

// A node's values as the file holds them, in arc-seconds.
Node node_of(const float (&raw)[4], bool radians) {
    Node node;
    // The "no accuracy" mark is tested as the file holds it, before any
    // change of units, so it keeps its meaning in radian grids too.
    node.has_latitude_accuracy = raw[2] != kNoAccuracy;
    node.has_longitude_accuracy = raw[3] != kNoAccuracy;
    const double scale = radians ? kSecondsPerRadian : 1.0;
    for (int i = 0; i < 4; ++i) node.value[i] = radians ? raw[i] * scale : raw[i];
    return node;
}

// Bilinear interpolation of one node value in a cell of an NTv2 grid.
// Source: the NTv2 grid layout (the NTv2 Developer's Guide, Geodetic Survey
// Division, Natural Resources Canada), whose shifts and accuracies are
// interpolated bilinearly between the four nodes around a point; here
//   value = ((b - a) x + a) + (n - a) y + (((a + d) - b) - n) x y
// with corner values a (south-east), b (south-west), n (north-east) and d
// (north-west), and x (westwards) and y (northwards) the point's fractions
// of the cell.  The order of the operations is kept as it is: another order
// of the same sums can differ in the last bit.
// Domain: x and y from 0 to 1; on a north or west limit the cell's missing
// nodes are those along the limit (interpolate_in_cell).
// Accuracy: exact at the nodes and linear along the cell's edges;
// interpolation_test.cpp takes a node's shifts unchanged and a grid linear
// in latitude and longitude to 1e-12 degrees.
double bilinear(double a, double b, double n, double d, double x, double y) {
    return ((b - a) * x + a) + (n - a) * y + (((a + d) - b) - n) * x * y;
}

// Arc-seconds of accuracy to metres on the grid's from-ellipsoid.
double accuracy_in_metres(double seconds, double major_axis) {
    return seconds * kPi * major_axis / 648000.0;
}

// The steps of five centimetres as the accuracies have always been
// reported: each the one before plus 0.05, added in doubles (so not
// exactly k x 0.05).  Step k is kAccuracySteps.value[k]; step 0 is 0, and
// one step past the last is kept for the look-up's neighbour.
constexpr int kTabledSteps = 400;  // to 20 m, beyond any sound grid's accuracy
struct AccuracySteps {
    double value[kTabledSteps + 2];
};
constexpr AccuracySteps kAccuracySteps = [] {
    AccuracySteps steps{};
    double value = 0.05;
    for (int k = 1; k <= kTabledSteps + 1; ++k, value += 0.05) steps.value[k] = value;
    return steps;
}();

}  // namespace

double round_up_accuracy(double metres) {
    // The first step not below the value (0.05 for any value up to it).
    // Beyond a kilometre (only a corrupt grid gives one) the multiple is
    // computed instead, so that no value can stall the loop.
    if (!(metres <= 1000.0)) {
        if (!std::isfinite(metres)) return metres;
        return std::ceil(metres / 0.05) * 0.05;
    }
    if (metres > kAccuracySteps.value[kTabledSteps - 1]) {
        // Beyond the table, added up from its last step.
        double value = kAccuracySteps.value[kTabledSteps];
        while (value < metres) value += 0.05;
        return value;
    }
    // The steps stay within 1e-12 of j x 0.05 here, so with k one more than
    // the whole number of steps in the value (at least 2), steps up to
    // k - 2 lie below it and steps from k + 1 on above it: the step sought
    // is k - 1, k or k + 1.  Counted without a branch or a division, since
    // where a point's accuracy falls is a coin toss.
    const double steps_in_value = std::clamp(metres * 20.0, 0.0, double{kTabledSteps});
    const int k = std::clamp(static_cast<int>(steps_in_value) + 1, 2, kTabledSteps);
    const double* const steps = kAccuracySteps.value;
    return steps[k - 1 + static_cast<int>(steps[k - 1] < metres) + static_cast<int>(steps[k] < metres)];
}

namespace {

// The four nodes of the cell last interpolated in, with what names the
// cell: the passes of the reverse mostly land in the cell of the pass
// before, whose nodes then need no second read.
struct CellNodes {
    int sub_grid = kNoSubGrid;  // no cell read yet
    std::int64_t row = 0, col = 0;
    int position_case = kNotContained;
    Node a{}, b{}, n{}, d{};
};

// interpolate_shifts, with the nodes of `kept` used again when the point
// lies in the same cell, and left there for the next pass (null: every
// node read afresh).
InterpolatedShifts interpolate_in_cell(const GridView& grid, SubGridHit hit, double phi, double lambda,
                                       CellNodes* kept) {
    if (grid.nodes == nullptr) return {ST_GRID_TYPE};
    const NodeSource& nodes = *grid.nodes;
    const SubGridRecord& s = grid.sub_grids[static_cast<std::size_t>(hit.index)];
    const std::int32_t failure = nodes.unreadable();

    std::int64_t row = 0, col = 0, last_col = 0;
    if (!truncated_index((phi - s.S_LAT + common::kLimitTolerance) / s.LAT_INC, row) ||
        !truncated_index((lambda - s.E_LONG + common::kLimitTolerance) / s.LONG_INC, col) ||
        !truncated_index((s.W_LONG - s.E_LONG + common::kLimitTolerance) / s.LONG_INC, last_col))
        return {failure};
    const std::int64_t columns = last_col + 1;

    CellNodes fresh;
    CellNodes& cell = kept != nullptr ? *kept : fresh;
    if (cell.sub_grid != hit.index || cell.row != row || cell.col != col ||
        cell.position_case != hit.position_case) {
        // Node numbers from 1: a south-east corner of the cell, b west of
        // it, n north of it, d north-west.
        std::int64_t a = row * columns + col + 1;
        std::int64_t b = a + 1;
        std::int64_t n = a + columns;
        std::int64_t d = n + 1;
        // On the north limit the cell has no nodes to the north, on the
        // west limit none to the west.  A point between the last row (or
        // column) of nodes and a limit that the file's rounding puts a
        // little beyond it is taken alike: no node lies beyond the last.
        const bool north = hit.position_case == kNorthLimit || hit.position_case == kNorthWestCorner ||
                           (row + 1) * columns >= s.GS_COUNT;
        const bool west = hit.position_case == kWestLimit || hit.position_case == kNorthWestCorner || col + 1 >= columns;
        if (north) {
            n = a;
            d = b;
        }
        if (west) {
            b = a;
            d = n;
        }

        cell.sub_grid = kNoSubGrid;  // until all four are read
        float raw[4][4];
        if (!nodes.read(s, {a, b, n, d}, raw)) return {failure};
        const bool radians = ntv2::is_radians(grid.header->GS_TYPE);
        cell.a = node_of(raw[0], radians);
        cell.b = node_of(raw[1], radians);
        cell.n = node_of(raw[2], radians);
        cell.d = node_of(raw[3], radians);
        cell.sub_grid = hit.index;
        cell.row = row;
        cell.col = col;
        cell.position_case = hit.position_case;
    }
    const Node& na = cell.a;
    const Node& nb = cell.b;
    const Node& nn = cell.n;
    const Node& nd = cell.d;

    const double x = (lambda - (static_cast<double>(col) * s.LONG_INC + s.E_LONG)) / s.LONG_INC;
    const double y = (phi - (static_cast<double>(row) * s.LAT_INC + s.S_LAT)) / s.LAT_INC;
    auto at = [&](int i) { return bilinear(na.value[i], nb.value[i], nn.value[i], nd.value[i], x, y); };

    // Each accuracy is interpolated only where all four nodes have one.
    const bool latitude_accuracy = na.has_latitude_accuracy && nb.has_latitude_accuracy &&
                                   nn.has_latitude_accuracy && nd.has_latitude_accuracy;
    const bool longitude_accuracy = na.has_longitude_accuracy && nb.has_longitude_accuracy &&
                                    nn.has_longitude_accuracy && nd.has_longitude_accuracy;
    return {ST_OK, at(0), at(1), latitude_accuracy ? at(2) : kNoAccuracyResult,
            longitude_accuracy ? at(3) : kNoAccuracyResult};
}

}  // namespace

InterpolatedShifts interpolate_shifts(const GridView& grid, SubGridHit hit, double phi, double lambda) {
    return interpolate_in_cell(grid, hit, phi, lambda, nullptr);
}

// The point procedure.  Forward from SYSTEM_F the shifts interpolated at
// the point are added to it.  Back to SYSTEM_F the point is sought whose
// shifted position is the given one, by successive approximation:
//   x1 = x0 - shift(x0),  x(k+1) = x0 - shift(xk),  for kReversePasses passes.
// In: latitude, longitude (degrees) and the way (point.datum).  Out:
// latitude, longitude (degrees), and accuracies (m) rounded up to 5 cm.
// Domain: points within a sub-grid of the open grid, its limits included
// to 1e-5 arc-seconds.
// Accuracy: five passes reach the fixed point: the way back and then
// forward again returns the given point to 3.1e-9 m at 30,420 points inside
// the sub-grids of the national grid (measured).  Forward and then back
// returns points to a micrometre but where the shifts jump at a limit
// between sub-grids, and the way back is interpolated in another sub-grid
// than the way forward: 72 mm on the limit of the Hobart child grid and
// 227 mm at worst on top-level limits, at 415 of 33,025 points measured
// over the national grid's sub-grids.  real_grid_test.cpp holds points
// inside every sub-grid to 1e-9 degrees both ways, interpolation_test.cpp
// a linear grid to 1e-11 degrees.
// Departures: a fixed count of passes instead of a convergence test (the
// quick ways stop at a bit-exact fixed point, with the same result); the
// accuracies are taken to metres on a sphere of the grid's MAJOR_F with the
// rounded kPi (accuracy_in_metres).
int transform_through_grid(const GridCursor& cursor, TransformPoint& point) {
    const GridView& grid = cursor.grid;
    GridWork& work = *cursor.work;

    // Arc-seconds, longitude positive west as in the grid.
    const double phi0 = point.coordinate1 * 3600.0;
    const double lambda0 = point.coordinate2 * -3600.0;
    work.latitude = phi0;
    work.longitude = lambda0;
    point.status = ST_OK;

    // Forward: the shifts at the point, once.  Reverse: five passes of
    // "given point minus the shifts at the current estimate".  A pass that
    // gives back its own estimate, bit for bit, has reached the fixed point:
    // every pass after it would repeat it exactly (the search and the
    // interpolation depend on nothing else), so the quick ways stop there
    // with the result of all five.  The shifts change by a few
    // hundred-thousandths of their size over a cell, so the estimate
    // settles to the last bit by the fourth pass for nearly every point.
    const GridDirection direction = grid_direction(point.datum);
    const int passes = direction == kForwardFromSystemF ? 1 : kReversePasses;
    const bool quick = grid.paths == GridPaths::Quick;
    CellNodes cell;
    double latitude = 0.0, longitude = 0.0;
    for (int pass = 0; pass < passes; ++pass) {
        const double estimate_latitude = work.latitude;
        const double estimate_longitude = work.longitude;
        const SubGridHit hit =
            quick ? find_sub_grid_from(estimate_latitude, estimate_longitude, grid.sub_grids, *grid.nesting,
                                       *cursor.last_sub_grid_path)
                  : find_sub_grid(estimate_latitude, estimate_longitude, grid.sub_grids, *grid.nesting);
        work.sub_grid_index = hit.index;
        work.position_case = hit.position_case;
        if (hit.index == kNoSubGrid) return point.status = ST_OUTSIDE_GRID;
        if (hit.index == kAmbiguousSubGrid) return point.status = ST_SUBGRID_AMBIGUOUS;
        const InterpolatedShifts shifts =
            interpolate_in_cell(grid, hit, estimate_latitude, estimate_longitude, quick ? &cell : nullptr);
        if (shifts.status != ST_OK) return point.status = shifts.status;
        work.latitude_accuracy = shifts.latitude_accuracy;
        work.longitude_accuracy = shifts.longitude_accuracy;
        if (direction == kForwardFromSystemF) {
            work.latitude = shifts.latitude;
            work.longitude = shifts.longitude;
            latitude = phi0 + shifts.latitude;
            longitude = lambda0 + shifts.longitude;
        } else {
            work.latitude = phi0 - shifts.latitude;
            work.longitude = lambda0 - shifts.longitude;
            latitude = work.latitude;
            longitude = work.longitude;
            if (quick && std::bit_cast<std::uint64_t>(latitude) == std::bit_cast<std::uint64_t>(estimate_latitude) &&
                std::bit_cast<std::uint64_t>(longitude) == std::bit_cast<std::uint64_t>(estimate_longitude))
                break;
        }
    }

    const double major_axis = grid.header->MAJOR_F;
    point.coordinate1 = latitude / 3600.0;
    point.coordinate2 = longitude / -3600.0;
    point.latitude_accuracy = work.latitude_accuracy == kNoAccuracyResult
                                  ? kNoAccuracyResult
                                  : round_up_accuracy(accuracy_in_metres(work.latitude_accuracy, major_axis));
    point.longitude_accuracy =
        work.longitude_accuracy == kNoAccuracyResult
            ? kNoAccuracyResult
            : round_up_accuracy(std::cos(point.coordinate1 * kPi / 180.0) *
                                accuracy_in_metres(work.longitude_accuracy, major_axis));
    return point.status;
}

}  // namespace meltro

extern "C" {

namespace {

// The start of the functions that use whichever grid is open: status ST_OK,
// or ST_NO_GRID with nothing else changed when none is.
bool grid_is_open_for(TransformPoint* point) {
    if (point == nullptr) return false;
    point->status = meltro::grid_state().grid ? ST_OK : ST_NO_GRID;
    return point->status == ST_OK;
}

// A point whose nodes could not be fetched (memory ran out on the way)
// reports what an unreadable node reports.
int32_t unreadable_node(const meltro::GridState& state) {
    return state.nodes ? state.nodes->unreadable() : ST_BINARY_SHIFTS;
}

}  // namespace

// Each point function works with the module's working values and shows
// them in the grid record afterwards (MELTRO_ReportGridProperties), as far
// as the point went: also when it stopped on a failure.

MELTRO_API void MELTRO_BiLinearTransformation(TransformPoint* point) {
    if (!grid_is_open_for(point)) return;
    meltro::GridState& state = meltro::grid_state();
    meltro::GridWork work = meltro::working_values(*state.grid);
    try {
        meltro::transform_through_grid(meltro::own_cursor(state, work), *point);
    } catch (...) {
        point->status = unreadable_node(state);
    }
    meltro::show_working_values(work, *state.grid);
}

MELTRO_API void MELTRO_PointTran(const char* grid_file, const char* file_type, TransformPoint* point) {
    if (point == nullptr) return;
    point->status = ST_OK;
    meltro::GridState& state = meltro::grid_state();
    int opened = ST_OK;
    try {
        opened = meltro::open_grid(state, grid_file, file_type, meltro::PathComparison::IgnoreCase);
    } catch (...) {
        meltro::close_grid(state);  // an index half built is no grid
        opened = ST_GRID_NOT_OPENED;
    }
    if (!meltro::leaves_grid_open(opened)) {
        point->status = opened;
        return;
    }
    meltro::GridWork work = meltro::working_values(*state.grid);
    try {
        meltro::transform_through_grid(meltro::own_cursor(state, work), *point);
    } catch (...) {
        point->status = unreadable_node(state);
    }
    meltro::show_working_values(work, *state.grid);
}

MELTRO_API void MELTRO_MapGridTransformation(TransformPoint* point) {
    if (!grid_is_open_for(point)) return;
    meltro::GridState& state = meltro::grid_state();
    meltro::GridWork work = meltro::working_values(*state.grid);
    try {
        meltro::grid_to_geographic(*point);
        if (meltro::transform_through_grid(meltro::own_cursor(state, work), *point) == ST_OK) {
            // Project on the ellipsoid of the other datum; the zone in
            // coordinate3 is kept when it is one of 47 to 58.
            const int32_t source = point->datum;
            point->datum = source == MELTRO_AGD ? MELTRO_GDA94 : MELTRO_AGD;
            meltro::geographic_to_grid(*point);
            point->datum = source;
        }
    } catch (...) {
        point->status = unreadable_node(state);
    }
    meltro::show_working_values(work, *state.grid);
}

}  // extern "C"
