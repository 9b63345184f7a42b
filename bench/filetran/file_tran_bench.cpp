// MELTRO_FileTran on a CSV file of 1,000,000 points in decimal degrees,
// through the real national AGD66 grid: AGD66 to GDA94 (forward) and GDA94
// to AGD66 (reverse, five passes through the grid per point).
//
//   build/release/bench/filetran/filetran_bench
//
// Reports the time of one whole file and the process's peak resident
// memory.  The points lie where the grid transforms them both ways, so no
// point falls back to the 7-parameter set.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

#include "meltro.h"
#include "support/national_grid.h"

namespace {

constexpr int kPoints = 1000000;
const std::string& kGrid = bench::kNationalGrid;

using bench::inside_grid_both_ways;

class PointFile {
public:
    PointFile() {
        if (!std::filesystem::exists(kGrid)) throw std::runtime_error("missing grid " + kGrid);
        folder_ = std::filesystem::temp_directory_path() / ("meltro-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder_);
        input_ = (folder_ / "points.csv").string();
        std::FILE* file = std::fopen(input_.c_str(), "wb");
        if (file == nullptr) throw std::runtime_error("cannot write " + input_);
        // Mainland Australia and Tasmania, kept where the grid holds them.
        std::mt19937_64 random(20010824);
        std::uniform_real_distribution<double> latitude(-43.5, -10.5);
        std::uniform_real_distribution<double> longitude(113.5, 153.5);
        for (int written = 0; written < kPoints;) {
            const double lat = latitude(random);
            const double lon = longitude(random);
            if (!inside_grid_both_ways(lat, lon)) continue;
            ++written;
            std::fprintf(file, "PT%07d,%.9f,%.9f,BM,0,AGD,Benchmark control mark\n", written, lat, lon);
        }
        std::fclose(file);
    }
    ~PointFile() {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    FileTranRecord record(int input_datum) const {
        FileTranRecord r{};
        std::strcpy(r.program_title, "Meltro benchmark");
        std::snprintf(r.input_file, sizeof r.input_file, "%s", input_.c_str());
        std::strcpy(r.input_type, "csv");
        std::snprintf(r.output_file, sizeof r.output_file, "%s", (folder_ / "transformed.csv").c_str());
        std::strcpy(r.output_type, "csv");
        std::snprintf(r.log_file, sizeof r.log_file, "%s", (folder_ / "transformation.log").c_str());
        std::strcpy(r.log_mode, "a");
        r.input_hp = 1;
        r.input_angle_format = 2;
        r.input_datum = input_datum;
        r.input_coordinate_type = 0;
        r.output_hp = 1;
        r.output_angle_format = 2;
        r.output_datum = input_datum == 0 ? 1 : 0;
        r.output_zone = 0;
        r.parameters = DatumParameters{-117.808, -51.536, 137.784, -0.303, -0.446, -0.234, -0.290};
        return r;
    }

private:
    std::filesystem::path folder_;
    std::string input_;
};

const PointFile& point_file() {
    static const PointFile file;
    return file;
}

double peak_resident_mib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void transform_file(benchmark::State& state, int input_datum) {
    const PointFile& file = point_file();
    MELTRO_SetFileTranHeader(1);
    FileTranRecord r = file.record(input_datum);
    for (auto _ : state) {
        const int result = MELTRO_FileTran(kGrid.c_str(), "gsb", &r);
        if (result != 1 || r.points_transformed_grid != kPoints) {
            state.SkipWithError("the run did not transform every point with the grid");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
    state.counters["peak_MiB"] = peak_resident_mib();
}

void BM_FileTranForward(benchmark::State& state) { transform_file(state, 0); }
void BM_FileTranReverse(benchmark::State& state) { transform_file(state, 1); }

BENCHMARK(BM_FileTranForward)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FileTranReverse)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
