// Which sub-grids a region needs and which block of each.
//
// The rule: every point strictly inside the region must transform in both
// directions exactly as with the source grid.  So a sub-grid is kept when
// the sub-grid search could choose it (or weigh it against a sibling) for
// such a point, and of it the block of whole cells whose nodes such a point
// can read.  Three things widen the block beyond the region itself:
// - the search treats a point within 1e-5" of a limit as on it, and a point
//   on a north or west limit reads other nodes than one just inside: a
//   cropped north or west limit therefore lies more than that beyond the
//   region;
// - a point inside a cell reads the nodes on the cell's north and west
//   sides;
// - a reverse transformation searches again at its estimates, which lie up
//   to one shift away from the given point: the region is widened by the
//   largest shift of the sub-grids it reaches, until that no longer grows.
// A kept child's parent is kept, since the search reaches children only
// through their parent.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "grid_headers.h"
#include "region.h"

namespace meltro::extract {

struct SubGridCrop {
    std::size_t source = 0;  // index in the source's file order
    int first_row = 0, rows = 0, first_column = 0, columns = 0;
    // The limits and spacings as they are written, in the source's units.
    std::array<double, 6> raw{};

    std::int32_t gs_count() const { return rows * columns; }
};

struct ExtractionPlan {
    std::vector<SubGridCrop> sub_grids;  // in the source's file order
    // How far the region was widened for reverse transformations, arc-seconds.
    double latitude_margin = 0, longitude_margin = 0;

    bool empty() const { return sub_grids.empty(); }
};

// The plan for a region; limits that make no region (see region_problem)
// give an empty plan.  For binary output each
// cropped limit is chosen so that it reads back placing every node line where
// the source places it, to the last bit; where no such limit exists the
// sub-grid is kept from its own south or east limit.  The ASCII layout
// carries limits and nodes to six decimals only, so there the limits are
// simply the source's node lines.
ExtractionPlan plan_extraction(const GridHeaders& headers, const Region& region, OutputLayout layout);

}  // namespace meltro::extract
