// Any bytes as the source of a grid extraction: opening, planning a region
// in the middle of each sub-grid and across its limits, and writing both
// layouts must give a GridError or a grid, never a crash, a hang or an
// unbounded allocation.  The first byte chooses the layout, as for the
// library's grid reader, so the two targets share their seeds.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "grid_writer.h"
#include "source_grid.h"

namespace {

std::string scratch(const char* name) {
    return "/tmp/meltro-fuzz-extractor-" + std::to_string(::getpid()) + "-" + name;
}

struct ScratchFiles {
    ~ScratchFiles() {
        for (const char* name : {"input.asc", "input.gsb", "region.asc", "region.gsb"}) std::remove(scratch(name).c_str());
    }
} scratch_files;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace meltro::extract;
    if (size < 1) return 0;
    const std::string grid = scratch((data[0] & 1) != 0 ? "input.asc" : "input.gsb");
    if (std::FILE* file = std::fopen(grid.c_str(), "wb")) {
        std::fwrite(data + 1, 1, size - 1, file);
        std::fclose(file);
    }
    try {
        SourceGrid source = SourceGrid::open(grid);
        const auto sub_grids = source.headers().sub_grids;
        for (std::size_t i = 0; i < sub_grids.size() && i < 8; ++i) {
            const auto& v = sub_grids[i].seconds;
            const double north = v[kNorth] / 3600.0, south = v[kSouth] / 3600.0;
            const double west = -v[kWest] / 3600.0, east = -v[kEast] / 3600.0;
            const double middle_lat = (north + south) / 2, middle_lon = (west + east) / 2;
            for (const Region& region : {Region{north, middle_lat, middle_lon, east}, Region{north + 0.1, south - 0.1, west - 0.1, east + 0.1}}) {
                if (region_problem(region)) continue;
                for (OutputLayout layout : {OutputLayout::Binary, OutputLayout::Ascii}) {
                    const ExtractionPlan plan = plan_extraction(source.headers(), region, layout);
                    if (plan.empty() || output_size(source.headers(), plan, layout) > (1 << 22)) continue;
                    write_extraction(source, plan, scratch(layout == OutputLayout::Ascii ? "region.asc" : "region.gsb"),
                                     layout);
                }
            }
        }
    } catch (const GridError&) {
    }
    return 0;
}
