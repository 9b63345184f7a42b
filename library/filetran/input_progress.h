// How far a file transformation has read its input, published for a
// progress bar on another thread.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "grid/grid_state.h"

namespace meltro {

// `consumed` bytes of an input of `length` bytes, the current record
// included; published by whichever thread is reading the input (in the
// record loop, the one that holds the reading turn).
inline void publish_progress(GridState& state, std::int64_t consumed, std::int64_t length) {
    const std::int64_t offset_limit = std::numeric_limits<std::int32_t>::max();
    state.input_offset.store(static_cast<std::int32_t>(std::min(consumed, offset_limit)),
                             std::memory_order_relaxed);
    state.progress.store(length > 0 ? static_cast<double>(consumed) / static_cast<double>(length) * 100.0 : 0.0,
                         std::memory_order_relaxed);
}

}  // namespace meltro
