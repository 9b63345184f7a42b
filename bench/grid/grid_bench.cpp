// Points through the national grid, in nanoseconds per point: forward
// (AGD66 to GDA94, one interpolation) and reverse (five), in one region and
// spread over the whole grid.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "meltro.h"

namespace {

std::string national_grid() {
    const std::string path = std::string(MELTRO_SHARED_GRIDS_DIR) + "/A66_National_13_09_01.gsb";
    int32_t status = 0;
    MELTRO_CreateGridIndex(path.c_str(), "gsb", &status);
    if (status != 0) {
        std::fprintf(stderr, "cannot open the national grid %s (status %d)\n", path.c_str(), status);
        std::exit(1);
    }
    return path;
}

// A survey's worth of points around Melbourne, or points all over the grid.
std::vector<TransformPoint> points(bool whole_grid) {
    std::vector<TransformPoint> result;
    for (int i = 0; i < 4096; ++i) {
        TransformPoint p{};
        const double u = (i * 37 % 4096) / 4096.0, v = (i * 101 % 4096) / 4096.0;
        p.coordinate1 = whole_grid ? -38.0 + 10.0 * u : -37.9 + 0.2 * u;
        p.coordinate2 = whole_grid ? 141.5 + 11.0 * v : 144.8 + 0.3 * v;
        result.push_back(p);
    }
    return result;
}

void transform(benchmark::State& state, int datum, bool whole_grid) {
    national_grid();
    const std::vector<TransformPoint> start = points(whole_grid);
    std::size_t i = 0;
    for (auto _ : state) {
        TransformPoint p = start[i++ % start.size()];
        p.datum = datum;
        MELTRO_BiLinearTransformation(&p);
        benchmark::DoNotOptimize(p);
    }
    state.SetItemsProcessed(state.iterations());
}

void Forward_Region(benchmark::State& state) { transform(state, 0, false); }
void Reverse_Region(benchmark::State& state) { transform(state, 1, false); }
void Forward_WholeGrid(benchmark::State& state) { transform(state, 0, true); }
void Reverse_WholeGrid(benchmark::State& state) { transform(state, 1, true); }

BENCHMARK(Forward_Region);
BENCHMARK(Reverse_Region);
BENCHMARK(Forward_WholeGrid);
BENCHMARK(Reverse_WholeGrid);

}  // namespace

BENCHMARK_MAIN();
