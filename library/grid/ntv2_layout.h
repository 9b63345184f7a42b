// What the library's grid functions read of the NTv2 layouts beyond the
// headers (common/ntv2_headers.h reads those): node records and lines, the
// radian type, the top level's parent name.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "ntv2_headers.h"
#include "ntv2_node_lines.h"

namespace meltro::ntv2 {

inline constexpr int kValueSize = 8;  // of a header text
inline constexpr int kNodeRecordSize = static_cast<int>(common::kNtv2NodeRecordSize);
inline constexpr std::size_t kLineLimit = common::kNtv2LineLimit;

// Grid values in "RADIANS " files are converted to arc-seconds when read.
inline constexpr const char kRadians[] = "RADIANS ";

// True when a GS_TYPE field (8 characters and its NUL) reads "RADIANS ":
// what strcmp with kRadians tells, as one comparison of fixed length.
inline bool is_radians(const char (&gs_type)[9]) { return std::memcmp(gs_type, kRadians, sizeof gs_type) == 0; }

inline constexpr const char kNoParent[] = "NONE    ";

// Node records are little-endian 32-bit floats.
using common::little_endian_float;

// The four numbers of an ASCII node line (common::parse_node_line).
inline bool parse_node_line(const std::string& line, float (&values)[4]) {
    std::array<float, 4> read;
    if (!common::parse_node_line(line.c_str(), read)) return false;
    std::copy(read.begin(), read.end(), values);
    return true;
}

}  // namespace meltro::ntv2
