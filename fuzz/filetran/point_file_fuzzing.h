// Any bytes as a points file through MELTRO_FileTran with the real national
// grid: every record must be transformed or fail with its code, never
// crash, hang, or write anywhere but the output and the log.
//
// The first byte of an input chooses the settings of the run; the rest is
// the file:
//   bit 0    input HP notation        bits 1-2  input angle format (3: 2)
//   bit 3    grid input               bit 4     reverse (GDA94 to AGD)
//   bits 5-6 output: geographic separated, geographic packed, own zone,
//            forced zone 56            bit 7     CSV output (else text)
#pragma once

#include <unistd.h>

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
        for (const char* name : {"points.txt", "points.csv", "transformed.txt", "transformed.csv", "log.txt"})
            std::remove(scratch(name).c_str());
    }
};

inline void require_grid() {
    if (::access(kGrid.c_str(), R_OK) != 0) {
        std::fprintf(stderr, "The real grid %s is missing: the shared grids folder must sit beside the project.\n",
                     kGrid.c_str());
        std::abort();
    }
}

inline void transform_points_file(const char* input_type, const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    const std::uint8_t settings = data[0];
    const std::string input = scratch(std::strcmp(input_type, "csv") == 0 ? "points.csv" : "points.txt");
    const bool csv_output = (settings & 0x80) != 0;
    const std::string output = scratch(csv_output ? "transformed.csv" : "transformed.txt");

    std::FILE* file = std::fopen(input.c_str(), "wb");
    if (file == nullptr) std::abort();
    std::fwrite(data + 1, 1, size - 1, file);
    std::fclose(file);

    FileTranRecord r{};
    std::snprintf(r.program_title, sizeof r.program_title, "Fuzz");
    std::snprintf(r.input_file, sizeof r.input_file, "%s", input.c_str());
    std::snprintf(r.input_type, sizeof r.input_type, "%s", input_type);
    std::snprintf(r.output_file, sizeof r.output_file, "%s", output.c_str());
    std::snprintf(r.output_type, sizeof r.output_type, "%s", csv_output ? "csv" : "txt");
    std::snprintf(r.log_file, sizeof r.log_file, "%s", scratch("log.txt").c_str());
    std::snprintf(r.log_mode, sizeof r.log_mode, "w");  // one entry at a time: the log stays small
    r.input_hp = settings & 1;
    r.input_angle_format = std::min((settings >> 1) & 3, 2);
    r.input_coordinate_type = (settings >> 3) & 1;
    r.input_datum = (settings >> 4) & 1;
    r.output_datum = 1 - r.input_datum;
    switch ((settings >> 5) & 3) {
        case 0: r.output_hp = 0; r.output_angle_format = r.input_angle_format; r.output_zone = 0; break;
        case 1: r.output_hp = 1; r.output_angle_format = r.input_angle_format; r.output_zone = 0; break;
        case 2: r.output_zone = 1; break;
        default: r.output_zone = 56; break;
    }
    r.parameters = DatumParameters{-117.808, -51.536, 137.784, -0.303, -0.446, -0.234, -0.290};
    MELTRO_SetFileTranHeader(settings % 3);

    if (MELTRO_FileTran(kGrid.c_str(), "gsb", &r) != 1) std::abort();  // only whole-run failures give 0
    if (r.points_transformed_grid > r.points_transformed || r.points_transformed > r.points_read) std::abort();
}

}  // namespace meltro::fuzz
