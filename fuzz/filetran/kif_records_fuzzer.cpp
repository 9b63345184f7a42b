// The cadastral (KIF) reader in memory: the file read from memory, the
// output written to memory, through the real national grid (opened once).
// The first byte chooses the settings, the rest is the file:
//   bit 0    map grid input           bit 1     GDA94 input (else AGD66)
//   bit 2    the same datum out       bits 3-4  output zone: geographic,
//            own, 56, 55              bit 7     header switch on
// A KIF file is all or nothing: transformed whole, every point it read
// through the grid, with status 0; or stopped at its first failure with a
// status of the file or of that point, never another.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "filetran/kif_file.h"
#include "filetran/line_reader.h"
#include "filetran/point_files.h"
#include "filetran/run_log.h"
#include "record_round_trip.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    meltro::fuzz::national_grid();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace meltro;
    if (size < 2) return 0;
    const std::uint8_t settings = data[0];
    std::FILE* input = fmemopen(const_cast<std::uint8_t*>(data + 1), size - 1, "rb");
    char* written = nullptr;
    std::size_t written_size = 0;
    std::FILE* stream = open_memstream(&written, &written_size);
    if (input == nullptr || stream == nullptr) std::abort();
    {
        FileTranRecord r{};
        std::snprintf(r.program_title, sizeof r.program_title, "Fuzz");
        std::snprintf(r.log_file, sizeof r.log_file, "/dev/null");
        std::snprintf(r.log_mode, sizeof r.log_mode, "a");
        r.input_hp = 1;
        r.input_angle_format = 2;
        r.output_hp = 1;
        r.output_angle_format = 2;
        r.input_coordinate_type = settings & 1;
        r.input_datum = (settings & 2) != 0 ? MELTRO_GDA94 : MELTRO_AGD;
        const std::int32_t other = r.input_datum == MELTRO_AGD ? MELTRO_GDA94 : MELTRO_AGD;
        r.output_datum = (settings & 4) != 0 ? r.input_datum : other;
        constexpr std::array<std::int32_t, 4> zones{0, 1, 56, 55};
        r.output_zone = zones[(settings >> 3) & 3];
        MELTRO_SetFileTranHeader((settings & 0x80) != 0 ? 1 : 0);

        const std::unique_ptr<OutputFile> output = OutputFile::over(stream);
        PointFileJob job(fuzz::national_grid(), r, *output, FileType::Kif);
        RunLog log(r, fuzz::kGrid);
        LineReader lines(input);
        const int result =
            transform_kif_file(job, lines, static_cast<std::int64_t>(size - 1), log, fuzz::kGrid);
        output->commit();
        if (r.points_transformed_grid != r.points_transformed || r.points_transformed > r.points_read) std::abort();
        if (result == 1 && (r.status != ST_OK || r.points_transformed != r.points_read)) std::abort();
        constexpr std::array<int, 11> failures{ST_NOT_EXTRACTED, ST_NOT_NUMERIC,   ST_OUTSIDE_GRID, ST_SUBGRID_AMBIGUOUS,
                                               ST_ASCII_SHIFTS,  ST_BINARY_SHIFTS, ST_GRID_TYPE,    ST_KIF_MISMATCH,
                                               ST_KIF_UNKNOWN,   ST_DCDB_EMPTY,    ST_OUTPUT_NOT_CREATED};
        if (result != 1 && std::find(failures.begin(), failures.end(), r.status) == failures.end()) std::abort();
    }
    std::fclose(stream);
    std::free(written);
    std::fclose(input);
    return 0;
}
