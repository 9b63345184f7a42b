// Building the index of an NTv2 grid: the overview header and every
// sub-grid header, with the place where each sub-grid's nodes start.  Node
// values are not read here.
#pragma once

#include "geodesy/grid_state.h"

namespace meltro {

// Builds the index of the named file into `state` (whose grid must be
// closed).  The record is allocated first and holds the path even when the
// build fails.  Returns 0, 1 (the file cannot be opened or positioned), 2
// (the type is neither "gsb" nor "asc") or 3 (a header value is missing,
// short or malformed).
int build_grid_index(GridState& state, const char* path, const char* type);

}  // namespace meltro
