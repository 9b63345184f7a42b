// KIF cadastral files: the KIF branch of the driver, its records, extents and rewrites in place.
#include "point_file_fuzzing.h"

namespace {
meltro::fuzz::ScratchFiles scratch_files;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    meltro::fuzz::require_grid();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    meltro::fuzz::transform_grid_only_file("kif", {"kif", "txt", "csv", "asd"}, data, size);
    return 0;
}
