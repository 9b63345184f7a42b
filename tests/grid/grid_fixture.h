// Writing a synthetic grid to a temporary file and opening it through the
// library's interface.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "meltro.h"
#include "support/synthetic_grid.h"
#include "support/test_files.h"

namespace meltro::test {

// Leaves no grid open: a path that cannot be opened closes whatever was.
inline void close_any_grid() {
    int32_t status = 0;
    MELTRO_CreateGridIndex("/nonexistent/meltro/no.gsb", "gsb", &status);
}

class GridFiles {
public:
    std::string write(const std::string& name, const std::string& contents) {
        const std::string path = dir_.file(name);
        write_file(path, contents);
        return path;
    }
    std::string binary(const SyntheticGrid& grid, const std::string& name = "grid.gsb", bool padded = true) {
        return write(name, ntv2_binary(grid, padded));
    }
    std::string ascii(const SyntheticGrid& grid, const std::string& name = "grid.asc") {
        return write(name, ntv2_ascii(grid));
    }
    const TempDir& dir() const { return dir_; }

private:
    TempDir dir_;
};

inline int32_t create_index(const std::string& path, const char* type) {
    int32_t status = 12345;
    MELTRO_CreateGridIndex(path.c_str(), type, &status);
    return status;
}

inline TransformPoint geographic(double latitude, double longitude, int datum) {
    TransformPoint p{};
    p.coordinate1 = latitude;
    p.coordinate2 = longitude;
    p.coordinate3 = 7.0;  // never touched by the grid
    p.latitude_accuracy = 11.0;
    p.longitude_accuracy = 22.0;
    p.datum = datum;
    return p;
}

}  // namespace meltro::test
