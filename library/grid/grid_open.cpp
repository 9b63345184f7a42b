#include "grid/grid_open.h"

#include <cstring>
#include <strings.h>

#include "grid/grid_file.h"
#include "grid/grid_index.h"
#include "grid/node_source.h"

namespace meltro {

void close_grid(GridState& state) {
    state.nodes.reset();
    state.grid_file.reset();
    state.grid.reset();
    state.sub_grids.clear();
    state.sub_grids.shrink_to_fit();
    state.nesting = {};
    state.last_sub_grid_path.clear();
}

namespace {

// A failed build leaves nothing open, so the next call reads the file
// again; a grid opened gets the source of its nodes.
int finish_opening(GridState& state) {
    if (!leaves_grid_open(state.index_result)) close_grid(state);
    else if (!state.nodes && state.grid_file) state.nodes = node_source(*state.grid_file);
    return state.index_result;
}

}  // namespace

int open_grid(GridState& state, const char* path, const char* type, PathComparison comparison) {
    const char* name = path != nullptr ? path : "";
    if (!state.grid) {
        state.index_result = build_grid_index(state, name, type);
    } else {
        // The same name, and no other file under it since: a grid written
        // anew under the name (another version copied over it) is read
        // again, never taken for the one in memory.
        const bool same = (comparison == PathComparison::Exact ? std::strcmp(state.grid->file_name, name) == 0
                                                                : strcasecmp(state.grid->file_name, name) == 0) &&
                          state.grid_file != nullptr && state.grid_file->unchanged_at(name);
        if (!same) {
            close_grid(state);
            state.index_result = build_grid_index(state, name, type);
        }
    }
    return finish_opening(state);
}

int open_held_grid(GridState& state, std::unique_ptr<GridFile> file, const char* name, const char* type) {
    close_grid(state);
    state.index_result = build_grid_index(state, std::move(file), name, type);
    return finish_opening(state);
}

int with_obsolete_layout(GridState& state, int result) {
    if (state.grid_file == nullptr || state.grid_file->layout != GridLayout::BinaryObsolete) return result;
    state.index_result = ST_OBSOLETE_GRID;
    return ST_OBSOLETE_GRID;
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
        // An obsolete 12-byte binary grid stays open and usable;
        // ST_OBSOLETE_GRID tells the caller which layout it has.
        if (meltro::leaves_grid_open(result)) result = meltro::with_obsolete_layout(state, ST_OK);
    } catch (...) {
        meltro::close_grid(meltro::grid_state());
        result = ST_GRID_NOT_OPENED;
    }
    if (status != nullptr) *status = result;
}
