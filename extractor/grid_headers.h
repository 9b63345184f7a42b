// The headers of an NTv2 grid as an extraction needs them: the overview, and
// for every sub-grid its names, its limits both as the file holds them and
// in arc-seconds, the shape of its lattice and the largest shifts among its
// nodes.  Plain values: a plan is computed from them alone.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "ntv2_headers.h"

namespace meltro::extract {

// The three layouts read.  Written are the binary layout with 16-byte
// records and the ASCII layout.
using SourceLayout = common::Ntv2Layout;
enum class OutputLayout { Binary, Ascii };

// An 8-character header value exactly as the file holds it (blank-padded,
// no terminating zero).
using HeaderText = common::Ntv2Text;

HeaderText header_text(const char* text);  // blank-padded, cut at 8 characters
std::string trimmed(const HeaderText& text);  // without the trailing blanks

// Limits and spacings in the order of the sub-grid header.
using Limit = common::Ntv2Limit;
using common::kSouth, common::kNorth, common::kEast, common::kWest, common::kLatitudeSpacing,
    common::kLongitudeSpacing;

// A sub-grid as the shared reader reads it (names, limits as read and in
// arc-seconds, count, lattice, where its nodes start), and what a plan
// needs besides.
struct SubGridHeader : common::Ntv2SubGrid {
    // The lattice: rows from the south limit, columns from the east limit.
    int rows = 0, columns = 0;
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
using common::kSecondsPerRadian;

// Limits within this many arc-seconds count as met (0.3 mm): the sub-grid
// search and the cell index both use it.
using common::kLimitTolerance;

}  // namespace meltro::extract
