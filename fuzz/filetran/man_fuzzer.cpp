// Man files: the man reader and writer, and the text and CSV writers behind it.
#include "point_file_fuzzing.h"

namespace {
meltro::fuzz::ScratchFiles scratch_files;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    meltro::fuzz::require_grid();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    meltro::fuzz::transform_grid_only_file("man", {"man", "txt", "csv", "res"}, data, size);
    return 0;
}
