// The formatted text reader ("txt") and both writers.
#include "point_file_fuzzing.h"

namespace {
meltro::fuzz::ScratchFiles scratch_files;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    meltro::fuzz::require_grid();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    meltro::fuzz::transform_points_file("txt", data, size);
    return 0;
}
