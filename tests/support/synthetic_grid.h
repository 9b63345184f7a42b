// Small NTv2 grids written by the tests, in the three layouts, so that every
// case of the reader and the interpolation can be set up exactly.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace meltro::test {

// Node values in file order: latitude shift, longitude shift (positive
// west), latitude accuracy, longitude accuracy.
using NodeValues = std::array<float, 4>;

struct SyntheticSubGrid {
    std::string name;
    std::string parent = "NONE";
    std::string created = "20260101";
    std::string updated = "20261215";
    // In the grid's units (arc-seconds, or radians for a "RADIANS " grid),
    // longitudes positive west.
    double s_lat = 0, n_lat = 0, e_long = 0, w_long = 0, lat_inc = 1, long_inc = 1;
    // Node values by row (from the south) and column (from the east).
    std::function<NodeValues(int row, int col)> node = [](int, int) { return NodeValues{0, 0, 0, 0}; };
    // Written instead of the count of the lattice when set.
    std::optional<std::int32_t> gs_count;

    int rows() const;
    int columns() const;
};

struct SyntheticGrid {
    std::string gs_type = "SECONDS";
    std::string version = "TEST0001";
    std::string system_f = "AGD66";
    std::string system_t = "GDA94";
    double major_f = 6378160.0, minor_f = 6356774.719195306;
    double major_t = 6378137.0, minor_t = 6356752.314140356;
    std::vector<SyntheticSubGrid> sub_grids;
    // Written instead of the number of sub-grids when set.
    std::optional<std::int32_t> num_file;
};

// The binary layout with 16-byte records, or the obsolete layout whose
// integer records are 12 bytes long.
std::string ntv2_binary(const SyntheticGrid& grid, bool padded = true);
// The ASCII layout with CR LF line ends (42-byte node lines).
std::string ntv2_ascii(const SyntheticGrid& grid, const std::string& line_end = "\r\n");

// A sub-grid laid over latitudes south..north and longitudes east..west
// (arc-seconds, west positive) with the given spacing.
SyntheticSubGrid sub_grid(const std::string& name, double s_lat, double n_lat, double e_long, double w_long,
                          double spacing);

}  // namespace meltro::test
