// Transforming a point through the open distortion grid: bilinear
// interpolation of the shifts and accuracies of the four nodes around it.
#pragma once

#include "geodesy/grid_state.h"
#include "meltro.h"

namespace meltro {

// Interpolates at the working point of the open grid in its chosen
// sub-grid; leaves the shifts and accuracies (arc-seconds) in the working
// fields.  Returns 0, 2, 15 (ASCII node unreadable) or 16 (binary node
// unreadable).
int interpolate_shifts(GridState& state);

// The point procedure on the open grid (which must exist): latitude and
// longitude in degrees, `datum` the source datum (0 forward, AGD to GDA94;
// otherwise reverse, by five passes).  On 0 writes the transformed position
// and the accuracies in metres (or -1000); on 13, 14, 15, 16 or 2 leaves the
// point as it was.  Never touches coordinate3.  Returns the status, which it
// also stores in point.status.
int transform_through_grid(GridState& state, TransformPoint& point);

// The same, with the working values in `cursor` (see GridCursor): on a
// helper thread, a cursor of its own.
int transform_through_grid(const GridCursor& cursor, TransformPoint& point);

// An accuracy in metres rounded up on the sequence 0.05, 0.10, 0.15, ...
double round_up_accuracy(double metres);

}  // namespace meltro
