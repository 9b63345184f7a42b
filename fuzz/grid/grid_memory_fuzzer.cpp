// Any bytes as a grid held in memory: the library's reader either refuses
// it, or gives the shifts a plain reading of the same bytes gives.  For
// points inside a cell of a sub-grid that no other sub-grid reaches but its
// parent, the library must find the point inside and interpolate the cell's
// four nodes as the reference does, to a millionth of an arc-second.  The
// first byte chooses the layout (bit 0: ASCII), as for the file targets,
// so the targets share their seeds.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "grid/grid_file.h"
#include "grid/grid_open.h"
#include "grid/grid_state.h"
#include "grid/grid_work.h"
#include "grid/interpolation.h"
#include "ntv2_headers.h"
#include "ntv2_lattice.h"
#include "reference_grid.h"

namespace {

using meltro::fuzz::ReferenceGrid;
using meltro::fuzz::ReferenceSubGrid;

// Within a sub-grid's limits, with room to spare.
bool inside(const ReferenceSubGrid& s, double latitude, double west) {
    constexpr double kMargin = 1e-3;  // arc-seconds
    return latitude > s.south + kMargin && latitude < s.north - kMargin && west > s.east + kMargin &&
           west < s.west - kMargin;
}

bool is_top_level(const ReferenceSubGrid& s) { return s.parent == "NONE    "; }

// True when the point can only be in sub-grid `index`: inside it, and in
// no other sub-grid but its one top-level parent.
bool only_in(const ReferenceGrid& grid, std::size_t index, double latitude, double west) {
    const ReferenceSubGrid& s = grid.sub_grids[index];
    // Names the nesting cannot tell apart (a sub-grid named as the top
    // level's parent, two of one name) make the library refuse the point
    // as ambiguous, which is its own rule.
    if (s.name == "NONE    ") return false;
    for (std::size_t i = 0; i < grid.sub_grids.size(); ++i)
        if (i != index && grid.sub_grids[i].name == s.name) return false;
    if (!is_top_level(s)) {
        // One top-level parent, which holds the point too.
        int parents = 0;
        for (const ReferenceSubGrid& p : grid.sub_grids)
            parents += p.name == s.parent && is_top_level(p) && inside(p, latitude, west);
        if (parents != 1) return false;
        for (const ReferenceSubGrid& p : grid.sub_grids)
            if (p.name == s.parent && !is_top_level(p)) return false;
    }
    for (std::size_t i = 0; i < grid.sub_grids.size(); ++i) {
        if (i == index || !inside(grid.sub_grids[i], latitude, west)) continue;
        const ReferenceSubGrid& other = grid.sub_grids[i];
        if (is_top_level(s) || !(other.name == s.parent && is_top_level(other))) return false;
        // A sibling of the same name would be a second parent.
        for (std::size_t j = 0; j < grid.sub_grids.size(); ++j)
            if (j != index && j != i && grid.sub_grids[j].parent == s.parent && inside(grid.sub_grids[j], latitude, west))
                return false;
    }
    return true;
}

bool ordinary(const std::array<float, 4>& node) {
    return std::isfinite(node[0]) && std::isfinite(node[1]) && std::fabs(node[0]) < 1e4f && std::fabs(node[1]) < 1e4f;
}

void check_cell(meltro::GridState& state, const ReferenceGrid& grid, std::size_t index, const meltro::common::Lattice& lattice,
                int row, int column) {
    const ReferenceSubGrid& s = grid.sub_grids[index];
    const int columns = static_cast<int>(lattice.columns);
    constexpr double x = 0.61, y = 0.37;  // westward and northward in the cell
    const double latitude = s.south + (row + y) * s.latitude_spacing;
    const double west = s.east + (column + x) * s.longitude_spacing;
    if (!inside(s, latitude, west) || !only_in(grid, index, latitude, west)) return;
    bool readable = true;
    for (int r = row; r <= row + 1; ++r)
        for (int c = column; c <= column + 1; ++c) {
            const std::size_t k = static_cast<std::size_t>(r) * columns + c;
            if (s.readable[k] && !ordinary(s.nodes[k])) return;
            readable = readable && s.readable[k];
        }

    TransformPoint point{};
    point.coordinate1 = latitude / 3600.0;
    point.coordinate2 = -west / 3600.0;
    point.datum = meltro::kForwardFromSystemF;
    const double given_latitude = point.coordinate1, given_longitude = point.coordinate2;
    meltro::GridWork work{};
    const int status = meltro::transform_through_grid(meltro::own_cursor(state, work), point);
    // A node line without four numbers apart is refused when it is read.
    if (!readable) {
        if (status != ST_ASCII_SHIFTS) {
            std::fprintf(stderr, "Sub-grid %s, cell %d %d: status %d for a cell with an unreadable node line\n",
                         s.name.c_str(), row, column, status);
            std::abort();
        }
        return;
    }
    if (status != ST_OK) {
        std::fprintf(stderr, "Sub-grid %s, cell %d %d: status %d where the reference finds the point inside\n",
                     s.name.c_str(), row, column, status);
        std::abort();
    }
    const auto expected = meltro::fuzz::reference_shifts(s, columns, grid.radians, row, column, x, y);
    const double latitude_shift = (point.coordinate1 - given_latitude) * 3600.0;
    const double west_shift = -(point.coordinate2 - given_longitude) * 3600.0;
    const auto agrees = [](double got, double want) {
        return std::fabs(got - want) <= 1e-6 + 1e-9 * std::fabs(want);
    };
    if (!agrees(latitude_shift, expected[0]) || !agrees(west_shift, expected[1])) {
        std::fprintf(stderr, "Sub-grid %s, cell %d %d: shifts %.12g %.12g, the reference %.12g %.12g\n",
                     s.name.c_str(), row, column, latitude_shift, west_shift, expected[0], expected[1]);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    static meltro::GridState state;
    const bool ascii = (data[0] & 1) != 0;
    const int opened = meltro::open_held_grid(state, meltro::GridFile::hold(data + 1, size - 1),
                                              ascii ? "fuzz.asc" : "fuzz.gsb", ascii ? "asc" : "gsb");
    if (!meltro::leaves_grid_open(opened)) return 0;

    const auto reference = meltro::fuzz::read_reference_grid(data + 1, size - 1, ascii);
    if (!reference) {
        std::fprintf(stderr, "The library opened a grid that a plain reading cannot read.\n");
        std::abort();
    }
    if (reference->sub_grids.size() != state.sub_grids.size()) std::abort();
    for (std::size_t i = 0; i < reference->sub_grids.size() && i < 8; ++i) {
        const ReferenceSubGrid& s = reference->sub_grids[i];
        // The lattice by the one rule both readers count it by; a sub-grid
        // whose spacings are lost against the size of its coordinates is
        // beyond what a point can be placed in exactly.
        meltro::common::Lattice lattice;
        const meltro::common::SubGridLimits limits{s.south, s.north, s.east, s.west, s.latitude_spacing,
                                                   s.longitude_spacing};
        if (meltro::common::check_lattice(limits, s.count, reference->radians ? meltro::common::kSecondsPerRadian : 1.0,
                                          lattice) != meltro::common::LatticeFault::kNone) {
            std::fprintf(stderr, "The library opened sub-grid %s, whose plain reading describes no lattice.\n",
                         s.name.c_str());
            std::abort();
        }
        const double extent = std::max({std::fabs(s.south), std::fabs(s.north), std::fabs(s.east), std::fabs(s.west), 1.0});
        if (lattice.rows < 2 || lattice.columns < 2 || s.latitude_spacing < 1e-6 * extent ||
            s.longitude_spacing < 1e-6 * extent)
            continue;
        const int rows = static_cast<int>(lattice.rows), columns = static_cast<int>(lattice.columns);
        const int row_step = std::max(1, (rows - 1) / 4), column_step = std::max(1, (columns - 1) / 4);
        for (int row = 0; row + 1 < rows; row += row_step)
            for (int column = 0; column + 1 < columns; column += column_step)
                check_cell(state, *reference, i, lattice, row, column);
    }
    return 0;
}
