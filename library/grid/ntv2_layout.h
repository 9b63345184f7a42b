// Field sizes of the NTv2 layouts, binary and ASCII.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

#include "ntv2_node_lines.h"

namespace meltro::ntv2 {

inline constexpr int kKeywordSize = 8;
inline constexpr int kValueSize = 8;
inline constexpr int kIntegerSize = 4;       // followed by 4 padding bytes, except in the obsolete layout
inline constexpr int kNodeRecordSize = 16;   // four 32-bit floats
inline constexpr int kNodeLineSize = 42;     // four "%10.6f" fields, CR, LF (41 with LF alone)
inline constexpr std::size_t kLineLimit = 99;  // longest line read from an ASCII grid
inline constexpr int kHeaderRecords = 11;

// Grid values in "RADIANS " files are converted to arc-seconds when read.
inline constexpr const char kRadians[] = "RADIANS ";

// True when a GS_TYPE field (8 characters and its NUL) reads "RADIANS ":
// what strcmp with kRadians tells, as one comparison of fixed length.
inline bool is_radians(const char (&gs_type)[9]) { return std::memcmp(gs_type, kRadians, sizeof gs_type) == 0; }

inline constexpr const char kNoParent[] = "NONE    ";

// Keywords are compared only where the counts put a header: "SUB_NAME" at
// the start of each sub-grid, "END" after the last one.  Letter case does
// not count, and the end record is known by its three letters (writers pad
// it with blanks or with zero bytes).
inline constexpr const char kSubGridKeyword[] = "SUB_NAME";
inline constexpr const char kEndKeyword[] = "END";

// True when the `size` bytes at `bytes` begin with `keyword`.
inline bool starts_with_keyword(const char* bytes, std::size_t size, const char* keyword) {
    const std::size_t length = std::strlen(keyword);
    return size >= length && strncasecmp(bytes, keyword, length) == 0;
}
inline constexpr double kEndValue = 3.33e32;

// NTv2 binary files are little-endian.
inline std::int32_t little_endian_int32(const unsigned char* bytes) {
    std::uint32_t value = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                          static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    return static_cast<std::int32_t>(value);
}

inline float little_endian_float(const unsigned char* bytes) {
    const std::uint32_t bits = static_cast<std::uint32_t>(little_endian_int32(bytes));
    return std::bit_cast<float>(bits);
}

inline double little_endian_double(const unsigned char* bytes) {
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = bits << 8 | bytes[i];
    return std::bit_cast<double>(bits);
}

inline void put_little_endian(unsigned char* out, std::uint64_t bits, int size) {
    for (int i = 0; i < size; ++i) out[i] = static_cast<unsigned char>(bits >> (8 * i));
}

// The four numbers of an ASCII node line (common::parse_node_line).
inline bool parse_node_line(const std::string& line, float (&values)[4]) {
    std::array<float, 4> read;
    if (!common::parse_node_line(line.c_str(), read)) return false;
    std::copy(read.begin(), read.end(), values);
    return true;
}

}  // namespace meltro::ntv2
