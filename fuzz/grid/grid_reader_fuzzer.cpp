// Any bytes as a grid file: indexing, interpolation in every sub-grid
// (inside, on the limits, at the corners, in both directions), map-grid
// points, the properties report and both exports must give a status code,
// never a crash, a hang or an unbounded allocation.
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "meltro.h"

namespace {

std::string scratch(const char* name) {
    return "/tmp/meltro-fuzz-grid-" + std::to_string(::getpid()) + "-" + name;
}

// Scratch files go when the run ends.
struct ScratchFiles {
    ~ScratchFiles() {
        for (const char* name : {"input.asc", "input.gsb", "export.asc", "export.gsb"}) std::remove(scratch(name).c_str());
    }
} scratch_files;

void write_file(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return;
    std::fwrite(data, 1, size, file);
    std::fclose(file);
}

void transform_around(const SubGridRecord& s) {
    const double latitudes[] = {s.S_LAT, s.N_LAT, (s.S_LAT + s.N_LAT) / 2, s.S_LAT + s.LAT_INC / 3};
    const double longitudes[] = {s.E_LONG, s.W_LONG, (s.E_LONG + s.W_LONG) / 2, s.E_LONG + s.LONG_INC / 3};
    for (double latitude : latitudes)
        for (double longitude : longitudes)
            for (int datum : {0, 1}) {
                TransformPoint p{};
                p.coordinate1 = latitude / 3600.0;
                p.coordinate2 = -longitude / 3600.0;
                p.datum = datum;
                MELTRO_BiLinearTransformation(&p);
                if (p.status == 0) {
                    p.coordinate3 = 0;
                    MELTRO_GeotoGrid(&p);
                    MELTRO_MapGridTransformation(&p);
                }
            }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const char* type = (data[0] & 1) != 0 ? "asc" : "gsb";
    const std::string grid = scratch((data[0] & 1) != 0 ? "input.asc" : "input.gsb");
    write_file(grid, data + 1, size - 1);

    // Close whatever is open so that the file is read afresh.
    int32_t status = 0;
    MELTRO_CreateGridIndex("/nonexistent/meltro/none.gsb", "gsb", &status);
    MELTRO_CreateGridIndex(grid.c_str(), type, &status);
    if (status > 0) return 0;

    GridFileRecord record{};
    MELTRO_ReportGridProperties(grid.c_str(), type, &record, &status);
    for (int i = 0; i < record.NUM_FILE && i < 64; ++i) transform_around(record.sub_grids[i]);

    const std::string ascii = scratch("export.asc");
    const std::string binary = scratch("export.gsb");
    if ((data[0] & 2) != 0) {
        MELTRO_ExportToAscii(grid.c_str(), type, ascii.c_str(), &status);
        if (status == 0) MELTRO_ExportToBinary(ascii.c_str(), "asc", binary.c_str(), &status);
    } else {
        MELTRO_ExportToBinary(grid.c_str(), type, binary.c_str(), &status);
    }
    return 0;
}
