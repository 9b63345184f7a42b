/*
 * Passes each call straight to the library's MELTRO_FileTran.
 */
#include "file_engine.h"

namespace meltro::cli {

// Never throws: linking this file already requires the engine.
void require_file_engine() {}

int32_t run_file_engine(const char* grid, const char* grid_type, FileTranRecord& record) {
    return MELTRO_FileTran(grid, grid_type, &record);
}

}  // namespace meltro::cli
