// Building the index of an NTv2 grid: the overview header and every
// sub-grid header, with the place where each sub-grid's nodes start.  Node
// values are not read here.
#pragma once

#include <memory>

#include "grid/grid_file.h"
#include "grid/grid_state.h"

namespace meltro {

// Builds the index of the named file into `state` (whose grid must be
// closed).  The record is allocated first and holds the path even when the
// build fails.  Returns ST_OK (the grid file's layout then tells an
// obsolete binary grid), ST_GRID_NOT_OPENED (the file cannot be opened or
// positioned), ST_GRID_TYPE (the type is neither "gsb" nor "asc"),
// ST_GRID_ERROR (a header value is missing, short or malformed, or a
// sub-grid is not where the counts put it), or ST_BINARY_SHIFTS /
// ST_ASCII_SHIFTS (the nodes of a sub-grid run past the end of the file).
int build_grid_index(GridState& state, const char* path, const char* type);
// The same from a grid already open (GridFile::hold), under `name`.
int build_grid_index(GridState& state, std::unique_ptr<GridFile> file, const char* name, const char* type);

}  // namespace meltro
