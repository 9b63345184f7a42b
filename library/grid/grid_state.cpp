/*
 * Holds the library's one GridState and gives C callers its progress, header switch and byte
 * offset through relaxed atomics, which order no other data.
 */
#include "grid/grid_state.h"

#include "grid/grid_file.h"
#include "grid/node_source.h"

namespace meltro {

// Defined here because destroying the unique_ptr members needs GridFile and NodeSource complete.
GridState::GridState() = default;
GridState::~GridState() = default;

GridState& grid_state() {
    static GridState state;
    return state;
}

}  // namespace meltro

extern "C" {

MELTRO_API int32_t MELTRO_ReturnFileProgress(void) {
    const double percent = meltro::grid_state().progress.load(std::memory_order_relaxed);
    // Negated so that NaN, which cannot be cast, also gives 0; 99.9 gives 99 below.
    if (!(percent > 0.0)) return 0;
    if (percent >= 2147483647.0) return 2147483647;
    return static_cast<int32_t>(percent);  // truncated toward zero
}

MELTRO_API void MELTRO_SetFileTranHeader(int32_t header_mode) {
    meltro::grid_state().file_header_mode.store(header_mode, std::memory_order_relaxed);
}

MELTRO_API void MELTRO_SetByteOffset(void) {
    meltro::grid_state().input_offset.store(0, std::memory_order_relaxed);
}

MELTRO_API int32_t MELTRO_GetByteOffset(void) {
    return meltro::grid_state().input_offset.load(std::memory_order_relaxed);
}

}  // extern "C"
