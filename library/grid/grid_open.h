// Opening a grid by path, with the reuse rule: the one open grid is kept
// while callers name the same path, and replaced when they name another.
#pragma once

#include <memory>
#include <string>

#include "grid/grid_file.h"

#include "grid/grid_state.h"

namespace meltro {

enum class PathComparison {
    IgnoreCase,  // the grid functions
    Exact,       // the file transformation engine
};

// Opens or reuses the named grid and returns the index result: ST_OK,
// ST_OBSOLETE_GRID when kept from an obsolete binary grid accepted earlier,
// or the failure of the build (see build_grid_index; no grid is then
// open).  The file type takes no part in the comparison: the same path
// under another type reuses the index.
int open_grid(GridState& state, const char* path, const char* type, PathComparison comparison);

// Opens a grid held in memory (GridFile::hold) under `name`, closing the
// one open: the result as open_grid gives it.
int open_held_grid(GridState& state, std::unique_ptr<GridFile> file, const char* name, const char* type);

// True for the results of open_grid that leave the grid open: ST_OK and
// ST_OBSOLETE_GRID.
constexpr bool leaves_grid_open(int result) { return result == ST_OK || result == ST_OBSOLETE_GRID; }

// The result the grid functions that open a grid report, given open_grid's
// `result` (which must leave the grid open): ST_OBSOLETE_GRID, kept as the
// index result for the calls that reuse the grid, when the open grid is in
// the obsolete 12-byte binary layout, otherwise `result`.
int with_obsolete_layout(GridState& state, int result);

// True when `path` names the open grid's file, under any name: a file that
// must not be overwritten while the grid is read from it.
bool is_open_grid_file(const GridState& state, const std::string& path);

// True when threads may transform points through the open grid at once,
// each with a cursor of its own (GridCursor): nothing they read changes,
// because no grid is open or its file is held in memory whole (a grid
// read through the page cache fills the cache as it goes).
bool can_threads_share_grid(const GridState& state);

// Closes the grid file and frees the record and the sub-grid index.
void close_grid(GridState& state);

}  // namespace meltro
