// The transformation of one point read from a formatted text or CSV file:
// input angles to decimal degrees (or grid coordinates to geographic), the
// plausibility test, then no change of datum, the distortion grid, or -
// outside the grid - the 7-parameter set.
#pragma once

#include "geodesy/grid_state.h"
#include "meltro.h"

namespace meltro {

// The point holds what the reader found: latitude and longitude in the
// input angle format, or easting, northing and zone; `datum` is the input
// datum.  Afterwards it holds the latitude and longitude in decimal degrees
// on the output datum's side of the transformation, with their accuracies
// in metres (-1000 when there are none), and `coordinate3` as it was read.
//
// Returns the status, also left in the record: 0; 13 when the point lies
// outside the grid and was transformed with the record's 7-parameter set;
// 10 when the position is implausible; or the grid's failure (14, 15, 16,
// 2), which leaves the point as it was.  Counts "points read" and nothing
// else: the reader counts what it writes.
int transform_record_point(GridState& grid, FileTranRecord& record, TransformPoint& point);

// A packed d.mmss angle as a point record carries it, in decimal degrees.
double record_dms_to_degrees(double packed);

}  // namespace meltro
