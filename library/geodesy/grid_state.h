// The library's single module object: the open distortion grid, the header
// switch of the file engine and the progress of the current long operation.
#pragma once

#include <atomic>
#include <cstdint>

namespace meltro {

struct GridState {
    // Percent of the current long operation (grid export, file
    // transformation) done; read by another thread while a worker runs.
    std::atomic<double> progress{0.0};
    // Bytes of the current input file consumed.
    std::atomic<std::int32_t> input_offset{0};
    // Header switch of the file engine: 1 header, 2 one empty line, else none.
    std::atomic<std::int32_t> file_header_mode{0};
};

// The one instance, created at first use and destroyed when the library
// unloads.
GridState& grid_state();

}  // namespace meltro
