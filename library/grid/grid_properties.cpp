// The grid properties report: a copy of the open grid's record, whose
// sub-grid pointer leads into the library's own index.
#include "grid/grid_open.h"
#include "grid/grid_state.h"
#include "meltro.h"

extern "C" MELTRO_API void MELTRO_ReportGridProperties(const char* grid_file, const char* file_type,
                                                       GridFileRecord* record, int32_t* status) {
    int32_t result = ST_GRID_NOT_OPENED;
    try {
        meltro::GridState& state = meltro::grid_state();
        result = meltro::open_grid(state, grid_file, file_type, meltro::PathComparison::IgnoreCase);
        if (meltro::leaves_grid_open(result)) {
            if (record != nullptr) *record = *state.grid;
            result = meltro::with_obsolete_layout(state, result);
        }
    } catch (...) {
        meltro::close_grid(meltro::grid_state());
        result = ST_GRID_NOT_OPENED;
    }
    if (status != nullptr) *status = result;
}
