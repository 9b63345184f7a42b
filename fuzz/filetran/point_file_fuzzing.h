// Any bytes as a points file through MELTRO_FileTran with the real national
// grid: every record must be transformed or fail with its code, never
// crash, hang, or write anywhere but the output and the log.
//
// Formatted text and CSV files: the first byte of an input chooses the
// settings of the run; the rest is the file:
//   bit 0    input HP notation        bits 1-2  input angle format (3: 2)
//   bit 3    grid input               bit 4     reverse (GDA94 to AGD)
//   bits 5-6 output: geographic separated, geographic packed, own zone,
//            forced zone 56            bit 7     CSV output (else text)
// Every file runs twice: with GDA94, and with GDA2020 in its place (the grid
// and the similarity in turn).
#pragma once

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "meltro.h"

namespace meltro::fuzz {

inline std::string scratch(const char* name) {
    return "/tmp/meltro-fuzz-filetran-" + std::to_string(::getpid()) + "-" + name;
}

inline const std::string kGrid = std::string(MELTRO_SHARED_GRIDS_DIR) + "/A66_National_13_09_01.gsb";

// Scratch files go when the run ends.
struct ScratchFiles {
    ~ScratchFiles() {
        for (const char* type : {"txt", "csv", "kif", "man", "res", "asd"}) {
            std::remove(scratch((std::string("points.") + type).c_str()).c_str());
            std::remove(scratch((std::string("transformed.") + type).c_str()).c_str());
        }
        std::remove(scratch("log.txt").c_str());
    }
};

inline void require_grid() {
    if (::access(kGrid.c_str(), R_OK) != 0) {
        std::fprintf(stderr, "The real grid %s is missing: the shared grids folder must sit beside the project.\n",
                     kGrid.c_str());
        std::abort();
    }
}

// Writes the fuzzer's file (all but the settings byte) and starts the record
// of its run: paths, types, and a log replaced at every entry so that it
// stays small.
inline FileTranRecord prepared_run(const std::string& input, const char* input_type, const std::string& output,
                                   const char* output_type, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(input.c_str(), "wb");
    if (file == nullptr) std::abort();
    std::fwrite(data + 1, 1, size - 1, file);
    std::fclose(file);

    FileTranRecord r{};
    std::snprintf(r.program_title, sizeof r.program_title, "Fuzz");
    std::snprintf(r.input_file, sizeof r.input_file, "%s", input.c_str());
    std::snprintf(r.input_type, sizeof r.input_type, "%s", input_type);
    std::snprintf(r.output_file, sizeof r.output_file, "%s", output.c_str());
    std::snprintf(r.output_type, sizeof r.output_type, "%s", output_type);
    std::snprintf(r.log_file, sizeof r.log_file, "%s", scratch("log.txt").c_str());
    std::snprintf(r.log_mode, sizeof r.log_mode, "w");
    return r;
}

inline void transform_points_file(const char* input_type, const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    const std::uint8_t settings = data[0];
    const std::string input = scratch(std::strcmp(input_type, "csv") == 0 ? "points.csv" : "points.txt");
    const bool csv_output = (settings & 0x80) != 0;
    const std::string output = scratch(csv_output ? "transformed.csv" : "transformed.txt");

    FileTranRecord r = prepared_run(input, input_type, output, csv_output ? "csv" : "txt", data, size);
    r.input_hp = settings & 1;
    r.input_angle_format = std::min((settings >> 1) & 3, 2);
    r.input_coordinate_type = (settings >> 3) & 1;
    const bool reverse = ((settings >> 4) & 1) != 0;
    switch ((settings >> 5) & 3) {
        case 0: r.output_hp = 0; r.output_angle_format = r.input_angle_format; r.output_zone = 0; break;
        case 1: r.output_hp = 1; r.output_angle_format = r.input_angle_format; r.output_zone = 0; break;
        case 2: r.output_zone = 1; break;
        default: r.output_zone = 56; break;
    }
    r.parameters = DatumParameters{-117.808, -51.536, 137.784, -0.303, -0.446, -0.234, -0.290};

    for (const std::int32_t gda : {MELTRO_GDA94, MELTRO_GDA2020}) {
        r.input_datum = reverse ? gda : MELTRO_AGD;
        r.output_datum = reverse ? MELTRO_AGD : gda;
        MELTRO_SetFileTranHeader(settings % 3);
        if (MELTRO_FileTran(kGrid.c_str(), "gsb", &r) != 1) std::abort();  // only whole-run failures give 0
        if (r.points_transformed_grid > r.points_transformed || r.points_transformed > r.points_read) std::abort();
    }
}

// KIF, man and RES files, transformed through the grid alone.  The first
// byte chooses the settings; the rest is the file:
//   bit 0    map grid input           bit 1     reverse (GDA94 to AGD)
//   bit 2    the same datum out (no grid)
//   bits 3-4 output: geographic, own zone, forced zone 56, forced zone 55
//   bits 5-6 output type, from the family's four    bit 7  header switch on
// Only a KIF file fails as a whole, and only with a code of its own or of a
// point.  Every file runs twice: with GDA94, and with GDA2020 in its place.
inline void transform_grid_only_file(const char* input_type, const std::array<const char*, 4>& output_types,
                                     const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    const std::uint8_t settings = data[0];
    const char* const output_type = output_types[(settings >> 5) & 3];
    const std::string input = scratch((std::string("points.") + input_type).c_str());
    const std::string output = scratch((std::string("transformed.") + output_type).c_str());

    FileTranRecord r = prepared_run(input, input_type, output, output_type, data, size);
    r.input_hp = 1;
    r.input_angle_format = 2;
    r.output_hp = 1;
    r.output_angle_format = 2;
    const bool reverse = ((settings >> 1) & 1) != 0;
    const bool same_datum = (settings & 4) != 0;
    constexpr std::array<int, 4> zones{0, 1, 56, 55};
    r.output_zone = zones[(settings >> 3) & 3];

    for (const std::int32_t gda : {MELTRO_GDA94, MELTRO_GDA2020}) {
        // The KIF branch keeps a map grid file's zone in this field.
        r.input_coordinate_type = settings & 1;
        r.input_datum = reverse ? gda : MELTRO_AGD;
        r.output_datum = same_datum ? r.input_datum : reverse ? MELTRO_AGD : gda;
        MELTRO_SetFileTranHeader((settings & 0x80) != 0 ? 1 : 0);

        const int result = MELTRO_FileTran(kGrid.c_str(), "gsb", &r);
        if (r.points_transformed_grid != r.points_transformed || r.points_transformed > r.points_read) std::abort();
        if (result == 1) continue;
        // A point outside the area of use of its datum (10) stops a KIF file
        // as any other failed point does.
        constexpr std::array<int, 11> kif_failures{ST_NOT_EXTRACTED,  ST_NOT_NUMERIC,   ST_OUTSIDE_GRID,
                                                   ST_SUBGRID_AMBIGUOUS, ST_ASCII_SHIFTS, ST_BINARY_SHIFTS,
                                                   ST_GRID_TYPE,      ST_KIF_MISMATCH,  ST_KIF_UNKNOWN,
                                                   ST_DCDB_EMPTY,     ST_OUTPUT_NOT_CREATED};
        if (std::strcmp(input_type, "kif") != 0 ||
            std::find(kif_failures.begin(), kif_failures.end(), r.status) == kif_failures.end())
            std::abort();
    }
}

}  // namespace meltro::fuzz
