// Transforming a point through the open distortion grid: bilinear
// interpolation of the shifts and accuracies of the four nodes around it.
#pragma once

#include <cstdint>

#include "grid/grid_state.h"
#include "grid/sub_grid_search.h"
#include "meltro.h"

namespace meltro {

// The way a point goes through the grid, as the grid functions read it from
// TransformPoint::datum: forward from the grid's SYSTEM_F datum to its
// SYSTEM_T (AGD to GDA94 with the national grids, whose SYSTEM_F is AGD66,
// so that the datum numbers MELTRO_AGD and MELTRO_GDA94 name the way as
// well), or back from SYSTEM_T (any value but 0).
enum GridDirection : std::int32_t {
    kForwardFromSystemF = 0,
    kBackToSystemF = 1,
};
static_assert(int{MELTRO_AGD} == int{kForwardFromSystemF} && int{MELTRO_GDA94} == int{kBackToSystemF});

constexpr GridDirection grid_direction(std::int32_t datum) {
    return datum == kForwardFromSystemF ? kForwardFromSystemF : kBackToSystemF;
}

// The shifts and accuracies interpolated at a point, in arc-seconds
// (longitude positive west); an accuracy is -1000 where a node of the cell
// has none.  The values hold only when the status is ST_OK.
struct InterpolatedShifts {
    std::int32_t status = ST_OK;
    double latitude = 0.0;
    double longitude = 0.0;
    double latitude_accuracy = 0.0;
    double longitude_accuracy = 0.0;
};

// Interpolates at latitude phi and longitude lambda (arc-seconds, longitude
// positive west) in the sub-grid `hit` found for the point (a sub-grid
// index, with the point's case in it).  Status ST_OK, ST_GRID_TYPE (no grid
// file), ST_ASCII_SHIFTS (an ASCII node unreadable) or ST_BINARY_SHIFTS (a
// binary node unreadable).
InterpolatedShifts interpolate_shifts(const GridView& grid, SubGridHit hit, double phi, double lambda);

// The point procedure on the open grid (which must exist): latitude and
// longitude in degrees, `datum` the way through the grid (GridDirection).
// On ST_OK writes the transformed position and the accuracies in metres
// (or -1000); on ST_OUTSIDE_GRID, ST_SUBGRID_AMBIGUOUS, ST_ASCII_SHIFTS,
// ST_BINARY_SHIFTS or ST_GRID_TYPE leaves the point as it was.  Never
// touches coordinate3.  Returns the status, which it also stores in
// point.status.  Keeps the working values of each step in `cursor.work`
// as it goes (see GridWork), and the sub-grids chosen in
// `cursor.last_sub_grid_path`.
int transform_through_grid(const GridCursor& cursor, TransformPoint& point);

// An accuracy in metres rounded up on the sequence 0.05, 0.10, 0.15, ...
double round_up_accuracy(double metres);

}  // namespace meltro
