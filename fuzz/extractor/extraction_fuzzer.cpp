// Any bytes as the source of a grid extraction, held in memory: opening,
// planning a region in each sub-grid and across its limits, and writing
// both layouts must give a GridError or a grid, never a crash, a hang or an
// unbounded allocation.  And what is written must read back: the same
// sub-grids with the plan's lattices, every node the source's node at the
// same place, bit for bit in the binary layout and to the six decimals the
// ASCII layout carries.  The first byte chooses the layout, as for the
// library's grid reader, so the targets share their seeds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "grid_writer.h"
#include "source_grid.h"

namespace {

using namespace meltro::extract;

// A stream over bytes in memory; null for no bytes, which fmemopen refuses.
std::FILE* memory_stream(const void* bytes, std::size_t size) {
    if (size == 0) return nullptr;
    return fmemopen(const_cast<void*>(bytes), size, "rb");
}

// A node value as the ASCII layout carries it: six decimals, read back in
// single precision.
float at_six_decimals(float value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6f", static_cast<double>(value));
    return std::strtof(text, nullptr);
}

bool same_node(const NodeValues& written, const NodeValues& source, OutputLayout layout) {
    for (std::size_t k = 0; k < 4; ++k) {
        const float expected = layout == OutputLayout::Ascii ? at_six_decimals(source[k]) : source[k];
        if (std::memcmp(&written[k], &expected, sizeof expected) != 0) return false;
    }
    return true;
}

// The written grid against the plan and the source.
void check_read_back(SourceGrid& source, const ExtractionPlan& plan, const std::vector<char>& bytes, OutputLayout layout) {
    std::FILE* stream = memory_stream(bytes.data(), bytes.size());
    if (stream == nullptr) std::abort();
    SourceGrid written = SourceGrid::read(stream, "extracted", layout == OutputLayout::Ascii);
    const auto& headers = written.headers().sub_grids;
    if (headers.size() != plan.sub_grids.size()) std::abort();
    std::vector<NodeValues> got, want;
    for (std::size_t i = 0; i < plan.sub_grids.size(); ++i) {
        const SubGridCrop& crop = plan.sub_grids[i];
        if (headers[i].rows != crop.rows || headers[i].columns != crop.columns) std::abort();
        for (int row = 0; row < crop.rows; ++row) {
            written.read_row(i, row, 0, crop.columns, got);
            source.read_row(crop.source, crop.first_row + row, crop.first_column, crop.columns, want);
            for (int column = 0; column < crop.columns; ++column)
                if (!same_node(got[static_cast<std::size_t>(column)], want[static_cast<std::size_t>(column)], layout))
                    std::abort();
        }
    }
}

void extract(SourceGrid& source, const Region& region, OutputLayout layout) {
    const ExtractionPlan plan = plan_extraction(source.headers(), region, layout);
    if (plan.empty() || output_size(source.headers(), plan, layout) > (1 << 20)) return;
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buffer, &size);
    if (out == nullptr) std::abort();
    bool written = true;
    try {
        write_grid(source, plan, out, layout);
    } catch (const GridError&) {
        written = false;  // a node the source cannot give
    }
    std::fclose(out);
    const std::vector<char> bytes(buffer, buffer + size);
    std::free(buffer);
    if (!written) return;
    try {
        check_read_back(source, plan, bytes, layout);
    } catch (const GridError& e) {
        // The extractor's own output refused by its own reader.
        std::fprintf(stderr, "The extraction does not read back: %s\n", e.what());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const bool ascii = (data[0] & 1) != 0;
    std::FILE* stream = memory_stream(data + 1, size - 1);
    if (stream == nullptr) return 0;
    try {
        SourceGrid source = SourceGrid::read(stream, ascii ? "input.asc" : "input.gsb", ascii);
        const auto sub_grids = source.headers().sub_grids;
        for (std::size_t i = 0; i < sub_grids.size() && i < 8; ++i) {
            const auto& v = sub_grids[i].seconds;
            const double north = v[kNorth] / 3600.0, south = v[kSouth] / 3600.0;
            const double west = -v[kWest] / 3600.0, east = -v[kEast] / 3600.0;
            const double middle_lat = (north + south) / 2, middle_lon = (west + east) / 2;
            for (const Region& region :
                 {Region{north, middle_lat, middle_lon, east}, Region{north + 0.1, south - 0.1, west - 0.1, east + 0.1}}) {
                if (region_problem(region)) continue;
                for (OutputLayout layout : {OutputLayout::Binary, OutputLayout::Ascii}) extract(source, region, layout);
            }
        }
    } catch (const GridError&) {
    }
    return 0;
}
