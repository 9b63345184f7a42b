// The library's single module object: the open distortion grid, the header
// switch of the file engine and the progress of the current long operation.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "grid/grid_work.h"
#include "meltro.h"

namespace meltro {

class GridFile;    // the open grid file (grid/grid_file.h)
class NodeSource;  // the node reads of its layout (grid/node_source.h)

// How the sub-grids nest, by index in file order: the top-level ones, and
// for each sub-grid those that name it as their parent.
struct SubGridNesting {
    std::vector<int> top_level;
    std::vector<std::vector<int>> children;
    // For each sub-grid, true when no sibling (a sub-grid with the same
    // parent) comes within an arc-second of its core, the part of it more
    // than two arc-seconds inside its limits: the search can choose only it
    // for a point there.  Tiles that share a limit have such cores.
    std::vector<bool> core_alone;
    // The top-level sub-grids by squares of latitude and longitude
    // (arc-seconds, as the limits), row by row from the south-east corner:
    // for each square those that the search can find for a point in it, in
    // top-level order.  Empty where the top level is not indexed.
    struct Squares {
        double south = 0.0, east = 0.0, north = 0.0, west = 0.0;  // what the squares cover
        double per_arc_second = 0.0;  // squares per arc-second
        std::int64_t rows = 0, columns = 0;
        std::vector<std::vector<int>> members;
    } top_level_squares;
};

// The ways a point reaches its nodes.  Quick: the sub-grid search begins
// from the last point's sub-grids, and a grid of ordinary size is held in
// memory.  Plain: a full search from the top level for every point, and
// node reads through the page cache whatever the grid's size.  Both give
// the same bytes; the plain way is the reference the tests hold the quick
// one to, and is chosen only by them.
enum class GridPaths { Quick, Plain };

struct GridState {
    GridState();
    ~GridState();
    GridState(const GridState&) = delete;
    GridState& operator=(const GridState&) = delete;

    // The open grid: its record, its sub-grid index and its file.  `grid` is
    // null when no grid is open.
    std::unique_ptr<GridFileRecord> grid;
    std::vector<SubGridRecord> sub_grids;
    SubGridNesting nesting;
    std::unique_ptr<GridFile> grid_file;
    // The nodes of `grid_file`, read as its layout holds them; null while
    // no grid is open.
    std::unique_ptr<const NodeSource> nodes;
    // The sub-grid chosen on each level for the last point transformed.
    std::vector<int> last_sub_grid_path;
    // Read when a grid is opened (node reads) and for every point (search).
    GridPaths paths = GridPaths::Quick;
    // Result of the last index build: ST_OK, a failure status, or
    // ST_OBSOLETE_GRID once a grid in the obsolete 12-byte binary layout
    // (GridFile::layout) has been accepted.
    std::int32_t index_result = ST_OK;

    // Percent of the current long operation (grid export, file
    // transformation) done; read by another thread while a worker runs.
    // On a cache line of its own: the thread reading a points file writes
    // it for every record, while another reads the fields above for every
    // point.
    alignas(64) std::atomic<double> progress{0.0};
    // Bytes of the current input file consumed.
    std::atomic<std::int32_t> input_offset{0};
    // Header switch of the file engine: 1 header, 2 one empty line, else none.
    std::atomic<std::int32_t> file_header_mode{0};
};

// What the points read of the open grid: its header, its sub-grids with
// their nesting, and its nodes.  Read only: the points of several threads
// read it at once, and none of them can change the grid through it.
struct GridView {
    const GridFileRecord* header = nullptr;  // null when no grid is open
    std::span<const SubGridRecord> sub_grids;
    const SubGridNesting* nesting = nullptr;
    const NodeSource* nodes = nullptr;  // null when the grid has no file
    GridPaths paths = GridPaths::Quick;
};

inline GridView view_of(const GridState& state) {
    return {state.grid.get(), state.sub_grids, &state.nesting, state.nodes.get(), state.paths};
}

// Where one thread's points meet the open grid: the grid, read only, and
// what the thread's last point left - the sub-grids chosen for it, where
// the next search begins, and its working values.  The search and the
// interpolation return what they find; the point procedure keeps it here.
// The point functions work with the module's values, shown in the grid
// record for the C caller; each thread of the file engine with values of
// its own, so that several threads can transform points through one grid
// at once.
struct GridCursor {
    GridView grid;
    GridWork* work = nullptr;  // null when no grid is open
    std::vector<int>* last_sub_grid_path = nullptr;
};

// The cursor of the engine's own thread, with its working values in `work`.
inline GridCursor own_cursor(GridState& state, GridWork& work) {
    return {view_of(state), state.grid ? &work : nullptr, &state.last_sub_grid_path};
}

// The one instance, created at first use and destroyed when the library
// unloads (which closes the grid file and frees the index).
GridState& grid_state();

}  // namespace meltro
