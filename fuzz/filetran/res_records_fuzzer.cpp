// The adjustment results (RES) record reader in memory (grid_only_records.h).
#include "filetran/res_file.h"
#include "grid_only_records.h"

// Opens the national grid before the first input, so a missing or unreadable grid aborts at
// start-up and not midway through fuzzing.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    meltro::fuzz::national_grid();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using meltro::FileType;
    // RES fills two of the four output places, beside formatted text and CSV.
    meltro::fuzz::check_grid_only_records(meltro::read_res_record,
                                          {FileType::Res, FileType::FormattedText, FileType::Csv, FileType::Res},
                                          data, size);
    return 0;
}
