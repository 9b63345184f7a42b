// Any bytes as a points file of any family, transformed on one thread and
// shared among three in batches of two records (and at most 256 bytes of
// lines), so that every input of more than two records spans several
// batches: the output, the log and the counts must be the same bytes and
// numbers.  The files lie in memory-backed /dev/shm where it exists; a
// KIF file's conversion date is the day's in both runs.
//   byte 0: bits 0-2 the family (text, CSV, man, RES, KIF), bit 3 GDA94
//           input, bit 4 map grid input, bits 5-6 the output zone
//           (geographic, own, 56), bit 7 the header switch
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "filetran/file_tran.h"
#include "filetran/local_time_text.h"
#include "grid/grid_state.h"
#include "meltro.h"

namespace {

const std::string kGrid = std::string(MELTRO_SHARED_GRIDS_DIR) + "/A66_National_13_09_01.gsb";

std::string scratch(const std::string& name) {
    static const std::string folder = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return folder + "/meltro-fuzz-loop-" + std::to_string(::getpid()) + "-" + name;
}

struct ScratchFiles {
    ~ScratchFiles() {
        for (const char* name : {"in.txt", "in.csv", "in.man", "in.res", "in.kif", "out", "log"})
            std::remove(scratch(name).c_str());
    }
} scratch_files;

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string without(std::string text, const std::string& part) {
    for (std::size_t at = 0; !part.empty() && (at = text.find(part, at)) != std::string::npos;) text.erase(at, part.size());
    return text;
}

struct Run {
    std::int32_t result, status, read, transformed, with_grid;
    std::string output, log;
};

Run transform(const std::string& input, const char* type, const char* output_type, std::uint8_t settings,
              const meltro::RecordLoopOptions& loop) {
    // One output and log for both runs: the log names them.
    FileTranRecord r{};
    const std::string output = scratch("out"), log = scratch("log");
    std::snprintf(r.program_title, sizeof r.program_title, "Fuzz");
    std::snprintf(r.input_file, sizeof r.input_file, "%s", input.c_str());
    std::snprintf(r.input_type, sizeof r.input_type, "%s", type);
    std::snprintf(r.output_file, sizeof r.output_file, "%s", output.c_str());
    std::snprintf(r.output_type, sizeof r.output_type, "%s", output_type);
    std::snprintf(r.log_file, sizeof r.log_file, "%s", log.c_str());
    std::snprintf(r.log_mode, sizeof r.log_mode, "w");
    const bool grid_only = std::string(type) != "txt" && std::string(type) != "csv";
    r.input_hp = grid_only ? 1 : 0;
    r.input_angle_format = 2;
    r.output_hp = grid_only ? 1 : 0;
    r.output_angle_format = 2;
    r.input_datum = (settings & 8) != 0 ? MELTRO_GDA94 : MELTRO_AGD;
    r.output_datum = r.input_datum == MELTRO_AGD ? MELTRO_GDA94 : MELTRO_AGD;
    r.input_coordinate_type = (settings >> 4) & 1;
    constexpr std::array<std::int32_t, 4> zones{0, 1, 56, 0};
    r.output_zone = zones[(settings >> 5) & 3];
    r.parameters = DatumParameters{-117.808, -51.536, 137.784, -0.303, -0.446, -0.234, -0.290};
    MELTRO_SetFileTranHeader((settings & 0x80) != 0 ? 1 : 0);
    Run run;
    const std::string before = meltro::local_time_text(meltro::kLogDateFormat);
    run.result = meltro::transform_points_file(meltro::grid_state(), kGrid.c_str(), "gsb", r, loop);
    const std::string after = meltro::local_time_text(meltro::kLogDateFormat);
    run.status = r.status;
    run.read = r.points_read;
    run.transformed = r.points_transformed;
    run.with_grid = r.points_transformed_grid;
    // The moment of the run, in the header and the log, is no part of it.
    run.output = without(without(read_all(output), before), after);
    run.log = without(without(read_all(log), before), after);
    return run;
}

meltro::RecordLoopOptions sharing(std::size_t threads, std::size_t records, std::size_t bytes) {
    meltro::RecordLoopOptions options;
    options.threads = [threads] { return threads; };
    options.batch_records = records;
    options.batch_bytes = bytes;
    return options;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (::access(kGrid.c_str(), R_OK) != 0) {
        std::fprintf(stderr, "The real grid %s is missing: the shared grids folder must sit beside the project.\n",
                     kGrid.c_str());
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    struct Family {
        const char* type;
        const char* output;
    };
    constexpr std::array<Family, 8> kFamilies{{{"txt", "txt"}, {"csv", "csv"}, {"man", "man"}, {"res", "res"},
                                               {"kif", "kif"}, {"csv", "txt"}, {"man", "csv"}, {"res", "txt"}}};
    const Family family = kFamilies[data[0] & 7];
    const std::string input = scratch(std::string("in.") + family.type);
    if (std::FILE* file = std::fopen(input.c_str(), "wb")) {
        std::fwrite(data + 1, 1, size - 1, file);
        std::fclose(file);
    }
    const Run alone = transform(input, family.type, family.output, data[0], sharing(1, 4096, 512 * 1024));
    const Run shared = transform(input, family.type, family.output, data[0], sharing(3, 2, 256));
    if (alone.result != shared.result || alone.status != shared.status || alone.read != shared.read ||
        alone.transformed != shared.transformed || alone.with_grid != shared.with_grid) {
        std::fprintf(stderr, "One thread: result %d status %d counts %d %d %d; three: %d %d, %d %d %d\n", alone.result,
                     alone.status, alone.read, alone.transformed, alone.with_grid, shared.result, shared.status,
                     shared.read, shared.transformed, shared.with_grid);
        std::abort();
    }
    if (alone.output != shared.output || alone.log != shared.log) {
        std::fprintf(stderr, "One thread wrote:\n%s\nwith the log\n%s\nThree threads wrote:\n%s\nwith the log\n%s\n",
                     alone.output.c_str(), alone.log.c_str(), shared.output.c_str(), shared.log.c_str());
        std::abort();
    }
    return 0;
}
