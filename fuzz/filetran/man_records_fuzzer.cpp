// The survey mark (man) record reader in memory (grid_only_records.h).
#include "filetran/man_file.h"
#include "grid_only_records.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Opens the grid before any input runs, so the record checks find it ready.
    meltro::fuzz::national_grid();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using meltro::FileType;
    // Two bits of the first byte index these four slots, so man fills both ends: 0x00 and 0x60
    // each select it.
    meltro::fuzz::check_grid_only_records(meltro::read_man_record,
                                          {FileType::Man, FileType::FormattedText, FileType::Csv, FileType::Man},
                                          data, size);
    return 0;
}
