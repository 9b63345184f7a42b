// Finding the sub-grid that holds a point: the deepest nested sub-grid that
// contains it, preferring the one in which the point is not on the north or
// west limit.
#pragma once

#include <span>

#include "geodesy/grid_state.h"
#include "meltro.h"

namespace meltro {

// Where a point lies in a sub-grid that contains it.
enum PositionCase {
    kInside = 1,          // inside, or on the south or east limit
    kNorthLimit = 2,
    kWestLimit = 3,
    kNorthWestCorner = 4,
};

// The nesting of sub-grids by their PARENT and SUB_NAME names.
SubGridNesting nesting_of(std::span<const SubGridRecord> sub_grids);

// Searches at (work_latitude, work_longitude) of `grid` and sets its
// sub_grid_index (-1 none, -2 ambiguous) and position_case.  Returns the
// sub_grid_index.
int find_sub_grid(GridFileRecord& grid, std::span<const SubGridRecord> sub_grids, const SubGridNesting& nesting);

}  // namespace meltro
