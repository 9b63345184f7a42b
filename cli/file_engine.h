// The library's file transformation engine, MELTRO_FileTran.
#pragma once

#include <cstdint>

#include "meltro.h"

namespace meltro::cli {

// Throws RunFailure in a build whose library does not carry the engine yet.
void require_file_engine();

// MELTRO_FileTran: 1 when the input was read to its end, 0 when the run
// failed as a whole (the record's status says why).
int32_t run_file_engine(const char* grid, const char* grid_type, FileTranRecord& record);

}  // namespace meltro::cli
