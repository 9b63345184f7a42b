// Finding the sub-grid that holds a point: the deepest nested sub-grid that
// contains it, preferring the one in which the point is not on the north or
// west limit.
#pragma once

#include <span>
#include <vector>

#include "grid/grid_state.h"
#include "meltro.h"

namespace meltro {

// Where a point lies in a sub-grid: the search prefers the lower cases, so
// that a point on a limit shared by two siblings goes to the one with a cell
// to its north and west.
enum PositionCase {
    kNotContained = 0,    // outside the sub-grid (and before any search)
    kInside = 1,          // inside, or on the south or east limit
    kNorthLimit = 2,
    kWestLimit = 3,
    kNorthWestCorner = 4,
};

// What the search found, as GridFileRecord::sub_grid_index shows it: the
// index of a sub-grid in file order (0 or more), or one of these.
enum SubGridSearchResult {
    kNoSubGrid = -1,         // no sub-grid contains the point (ST_OUTSIDE_GRID)
    kAmbiguousSubGrid = -2,  // two siblings contain it alike, or the names loop (ST_SUBGRID_AMBIGUOUS)
};

// A search's answer: the sub-grid (or kNoSubGrid, kAmbiguousSubGrid) and
// the point's case in the deepest sub-grid chosen on the way down (still
// that one's when a level below it is ambiguous; kNotContained when none
// was chosen).
struct SubGridHit {
    int index = kNoSubGrid;
    PositionCase position_case = kNotContained;
};

// The nesting of sub-grids by their PARENT and SUB_NAME names.
SubGridNesting nesting_of(std::span<const SubGridRecord> sub_grids);

// The search at latitude phi and longitude lambda (arc-seconds, longitude
// positive west), from the top level down.
SubGridHit find_sub_grid(double phi, double lambda, std::span<const SubGridRecord> sub_grids,
                         const SubGridNesting& nesting);

// The same search, begun from the sub-grids chosen for an earlier point:
// the points of a file mostly lie close together, in the same sub-grid.
// `path` holds the sub-grid chosen on each level for that point, from the
// top level down, and is replaced by this point's.  A level is taken over
// only where the full search could choose nothing else: the point lies in
// the core of its sub-grid, which no sibling reaches (see
// SubGridNesting::core_alone).  From the top level it compares the point
// only with the sub-grids of its square (SubGridNesting::top_level_squares).
// The answer is always that of find_sub_grid.
SubGridHit find_sub_grid_from(double phi, double lambda, std::span<const SubGridRecord> sub_grids,
                              const SubGridNesting& nesting, std::vector<int>& path);

}  // namespace meltro
