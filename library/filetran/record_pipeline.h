// The transformation of one point of a points file.  Formatted text and
// CSV files take the full way: input angles to decimal degrees (or grid
// coordinates to geographic), the plausibility test, then no change of
// datum, or the change of datum (datum_change.h) with its parameters
// standing in where a grid does not cover the point.  Cadastral (KIF), man
// and RES files take the grids alone: a point a grid cannot transform is
// not transformed at all.
#pragma once

#include "filetran/datum_change.h"
#include "grid/grid_state.h"
#include "meltro.h"

namespace meltro {

// The point holds what the reader found: latitude and longitude in the
// input angle format, or easting, northing and zone; `datum` is the input
// datum.  Afterwards it holds the latitude and longitude in decimal degrees
// on the output datum's side of the transformation, with their accuracies
// in metres (-1000 when there are none), and `coordinate3` as it was read.
//
// Returns the status, also left in the record: 0; 13 when the point lies
// outside the grid and was transformed with the record's 7-parameter set
// (or, beside a GDA94 to GDA2020 grid, the similarity);
// 10 when the position is implausible or outside the area of use of the
// input datum; or the grid's failure (14, 15, 16,
// 2), which leaves the point as it was.  Counts "points read" and nothing
// else: the reader counts what it writes.
// `parameters` is the record's 7-parameter set made ready for the run; a
// point on its own may leave it to be made for it.
int transform_record_point(const GridCursor& grid, const RunParameters& parameters, FileTranRecord& record,
                           TransformPoint& point);
int transform_record_point(const GridCursor& grid, FileTranRecord& record, TransformPoint& point);

// The grid-only way, for KIF, man and RES records: the point holds its
// latitude and longitude in decimal degrees and `datum` is the input
// datum.  Counts "points read" (the position was read); refuses a
// position outside the area of use of the input datum (10); then, when the
// datums differ, changes the
// datum through the grid (and the GDA94 to GDA2020 similarity where the
// run needs it and has no grid for it), and otherwise keeps the point and
// marks it without accuracies.  There is no plausibility test and no
// fall-back where a grid does not reach: a point outside the grid (13) or
// another failure of the grid (14, 15, 16, 2) leaves the point as it was,
// and its reader writes nothing.
// Returns the status, also left in the record.
int transform_point_with_grid_only(const GridCursor& grid, const RunParameters& parameters, FileTranRecord& record,
                                   TransformPoint& point);
int transform_point_with_grid_only(const GridCursor& grid, FileTranRecord& record, TransformPoint& point);

// A packed d.mmss angle as a point record carries it, in decimal degrees.
double record_dms_to_degrees(double packed);

}  // namespace meltro
