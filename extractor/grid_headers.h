// The headers of an NTv2 grid as an extraction needs them: the overview, and
// for every sub-grid its names, its limits both as the file holds them and
// in arc-seconds, the shape of its lattice and the largest shifts among its
// nodes.  Plain values: a plan is computed from them alone.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ntv2_lattice.h"

namespace meltro::extract {

// The three layouts read.  Written are the binary layout with 16-byte
// records and the ASCII layout.
enum class SourceLayout { Binary, ObsoleteBinary, Ascii };
enum class OutputLayout { Binary, Ascii };

// An 8-character header value exactly as the file holds it (blank-padded,
// no terminating zero).
using HeaderText = std::array<char, 8>;

HeaderText header_text(const char* text);  // blank-padded, cut at 8 characters
std::string trimmed(const HeaderText& text);  // without the trailing blanks

// Limits and spacings in the order of the sub-grid header.
enum Limit { kSouth, kNorth, kEast, kWest, kLatitudeSpacing, kLongitudeSpacing };

struct SubGridHeader {
    HeaderText name, parent, created, updated;
    // As read: arc-seconds, or radians in a "RADIANS " grid; longitudes
    // positive west.
    std::array<double, 6> raw{};
    // In arc-seconds, as an interpolating reader converts them.
    std::array<double, 6> seconds{};
    std::int32_t gs_count = 0;
    // The lattice: rows from the south limit, columns from the east limit.
    int rows = 0, columns = 0;
    // Where node 1 starts: a byte offset (binary) or a file position (ASCII).
    std::int64_t node_start = 0;
    // The largest absolute latitude and longitude shifts of its nodes, in
    // arc-seconds: how far a reverse transformation's estimates can move.
    double largest_latitude_shift = 0, largest_longitude_shift = 0;

    bool is_top_level() const;
};

struct GridHeaders {
    SourceLayout layout = SourceLayout::Binary;
    std::int32_t num_orec = 11, num_srec = 11;
    HeaderText gs_type{}, version{}, system_f{}, system_t{};
    double major_f = 0, minor_f = 0, major_t = 0, minor_t = 0;
    std::vector<SubGridHeader> sub_grids;  // in file order

    bool radians() const;
};

// Arc-seconds per radian, the factor by which "RADIANS " grids are read.
inline constexpr double kSecondsPerRadian = 648000.0 / 3.14159265359;

// Limits within this many arc-seconds count as met (0.3 mm): the sub-grid
// search and the cell index both use it.
using common::kLimitTolerance;

}  // namespace meltro::extract
