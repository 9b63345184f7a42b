// Grid extraction from the national grid: opening it (headers and one pass
// over the nodes for the largest shifts), planning a region as the window
// does on every change of the limits, and writing the region's grid.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>

#include "grid_writer.h"
#include "source_grid.h"

namespace {

using namespace meltro::extract;

const std::string kNational = std::string(MELTRO_SHARED_GRIDS_DIR) + "/A66_National_13_09_01.gsb";
const Region kMelbourne{-37.2, -38.3, 144.5, 145.6};

void open_national(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(SourceGrid::open(kNational).headers().sub_grids.size());
}

void plan_region(benchmark::State& state) {
    const SourceGrid source = SourceGrid::open(kNational);
    for (auto _ : state) benchmark::DoNotOptimize(plan_extraction(source.headers(), kMelbourne, OutputLayout::Binary));
}

void write_region(benchmark::State& state, OutputLayout layout) {
    SourceGrid source = SourceGrid::open(kNational);
    const ExtractionPlan plan = plan_extraction(source.headers(), kMelbourne, layout);
    const std::string output = "/tmp/meltro-bench-extract-" + std::to_string(::getpid()) +
                               (layout == OutputLayout::Ascii ? ".asc" : ".gsb");
    for (auto _ : state) write_extraction(source, plan, output, layout);
    std::remove(output.c_str());
}

}  // namespace

BENCHMARK(open_national)->Unit(benchmark::kMillisecond);
BENCHMARK(plan_region)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(write_region, binary, OutputLayout::Binary)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(write_region, ascii, OutputLayout::Ascii)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
