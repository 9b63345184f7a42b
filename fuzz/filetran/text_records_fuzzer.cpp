// The formatted text record reader in memory, with every writer behind it and the
// records read back (record_round_trip.h).
#include "record_round_trip.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    meltro::fuzz::national_grid();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    meltro::fuzz::check_records(meltro::fuzz::kText, data, size);
    return 0;
}
