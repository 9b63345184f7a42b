#include "grid/grid_open.h"

#include <cstring>
#include <strings.h>

#include "grid/grid_file.h"
#include "grid/grid_index.h"

namespace meltro {

void close_grid(GridState& state) {
    state.grid_file.reset();
    state.grid.reset();
    state.sub_grids.clear();
    state.sub_grids.shrink_to_fit();
    state.nesting = {};
    state.last_sub_grid_path.clear();
}

int open_grid(GridState& state, const char* path, const char* type, PathComparison comparison) {
    const char* name = path != nullptr ? path : "";
    if (!state.grid) {
        state.index_result = build_grid_index(state, name, type);
    } else {
        const bool same = comparison == PathComparison::Exact
                              ? std::strcmp(state.grid->file_name, name) == 0
                              : strcasecmp(state.grid->file_name, name) == 0;
        if (!same) {
            close_grid(state);
            state.index_result = build_grid_index(state, name, type);
        }
    }
    // A failed build leaves nothing open, so the next call reads the file again.
    if (state.index_result > 0) close_grid(state);
    return state.index_result;
}

bool can_threads_share_grid(const GridState& state) {
    if (!state.grid) return true;
    return state.grid_file != nullptr && state.grid_file->is_held();
}

bool is_open_grid_file(const GridState& state, const std::string& path) {
    return state.grid_file != nullptr && state.grid_file->same_file_as(path);
}

}  // namespace meltro

extern "C" MELTRO_API void MELTRO_CreateGridIndex(const char* grid_file, const char* file_type,
                                                  int32_t* status) {
    int32_t result = ST_GRID_NOT_OPENED;
    try {
        meltro::GridState& state = meltro::grid_state();
        result = meltro::open_grid(state, grid_file, file_type, meltro::PathComparison::IgnoreCase);
        // An obsolete 12-byte binary grid stays open and usable; -2 tells the
        // caller which layout it has.
        if (result <= 0 && !state.padded_records) {
            state.index_result = ST_OBSOLETE_GRID;
            result = ST_OBSOLETE_GRID;
        } else if (result <= 0) {
            result = ST_OK;
        }
    } catch (...) {
        meltro::close_grid(meltro::grid_state());
        result = ST_GRID_NOT_OPENED;
    }
    if (status != nullptr) *status = result;
}
