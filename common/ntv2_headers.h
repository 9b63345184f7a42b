// Reading the headers of an NTv2 grid: the overview, every sub-grid's
// header where the counts put it, the end record, and where each sub-grid's
// nodes lie.  The library's grid reader and the grid extractor read a grid
// by this one reader and judge it by its one set of checks; each says what
// is wrong in its own words (a status, a sentence).
//
// Three layouts are read: binary with 16-byte records (integers padded to 8
// bytes), the obsolete binary layout whose integer records are 12 bytes,
// and ASCII, a record a line ("KEYWORD value", the value from column 9).
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ntv2_lattice.h"

namespace meltro::common {

// The bytes of a grid file as a reader holds them.
class GridFileBytes {
public:
    virtual ~GridFileBytes() = default;
    virtual std::int64_t length() const = 0;
    // Up to `size` bytes from `position`; fewer where the file ends or
    // cannot be read.
    virtual std::size_t read_at(std::int64_t position, void* out, std::size_t size) = 0;
    // One line from `position`: through its line feed, at most `limit`
    // bytes, every byte kept (a zero byte too); empty at the end.
    virtual std::string read_line(std::int64_t position, std::size_t limit) = 0;
    // Up to `wanted` bytes from `position` for a check of node lines: where
    // the reader holds them, or read into `buffer`.  Sets `got`; null when
    // they cannot be read.
    virtual const char* bytes(std::int64_t position, std::size_t wanted, std::vector<char>& buffer,
                              std::size_t& got);
};

enum class Ntv2Layout { Binary, ObsoleteBinary, Ascii };

// An 8-character header value exactly as the file holds it: an ASCII
// value blank-padded, no terminating zero.
using Ntv2Text = std::array<char, 8>;

// Limits and spacings in the order of the sub-grid header.
enum Ntv2Limit { kSouth, kNorth, kEast, kWest, kLatitudeSpacing, kLongitudeSpacing };

struct Ntv2SubGrid {
    Ntv2Text name{}, parent{}, created{}, updated{};
    // As read: arc-seconds, or radians in a "RADIANS " grid; longitudes
    // positive west.
    std::array<double, 6> raw{};
    // In arc-seconds.
    std::array<double, 6> seconds{};
    std::int32_t gs_count = 0;
    Lattice lattice;  // rows from the south limit, columns from the east limit
    // Where node 1 starts: a byte offset (binary) or a file position (ASCII).
    std::int64_t node_start = 0;
};

struct Ntv2Headers {
    Ntv2Layout layout = Ntv2Layout::Binary;
    std::int32_t num_orec = 0, num_srec = 0, num_file = 0;
    Ntv2Text gs_type{}, version{}, system_f{}, system_t{};
    double major_f = 0, minor_f = 0, major_t = 0, minor_t = 0;
    std::vector<Ntv2SubGrid> sub_grids;  // in file order, as far as read
    // ASCII: the length of every node line, line end included, taken from
    // the file's first node line; 0 when there is none.
    std::int64_t node_line_size = 0;

    bool radians() const;
};

// Arc-seconds per radian, the factor by which "RADIANS " grids are read:
// from pi to 12 significant figures, as the grids' own readers take it.
inline constexpr double kSecondsPerRadian = 648000.0 / 3.14159265359;

// NTv2 binary files are little-endian, whatever the machine.
inline std::int32_t little_endian_int32(const unsigned char* bytes) {
    const std::uint32_t value = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                                static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    return static_cast<std::int32_t>(value);
}
inline float little_endian_float(const unsigned char* bytes) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(little_endian_int32(bytes)));
}
inline double little_endian_double(const unsigned char* bytes) {
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = bits << 8 | bytes[i];
    return std::bit_cast<double>(bits);
}

// The longest line read from an ASCII grid.
inline constexpr std::size_t kNtv2LineLimit = 99;
inline constexpr std::int64_t kNtv2NodeRecordSize = 16;  // four 32-bit floats

// What is wrong with a grid's headers, in the order the reader meets it.
enum class Ntv2Fault {
    kNone,
    kShortHeader,           // a header field missing, cut off or no number (`field`)
    kNegativeSubGridCount,  // NUM_FILE below 0
    kMisplacedHeader,       // no "SUB_NAME" where the counts put sub-grid `sub_grid`
    kNegativeNodeCount,     // GS_COUNT below 0
    kLattice,               // limits, spacings and count describe no one lattice (`lattice`)
    kNodesCutOff,           // the file ends before the sub-grid's last node
    kNodeLineTooLong,       // an ASCII first node line longer than any line read
    kNodeLinesMisplaced,    // ASCII node lines of another length: one missing or added
    kMisplacedEnd,          // no end record where the counts put it
};

struct Ntv2Reading {
    Ntv2Fault fault = Ntv2Fault::kNone;
    const char* field = "";   // kShortHeader: the keyword whose record failed
    std::size_t sub_grid = 0;  // the sub-grid at fault (file order)
    // The sub-grid header at fault, as far as read (from kNegativeNodeCount on).
    Ntv2SubGrid header;
    LatticeFault lattice = LatticeFault::kNone;

    explicit operator bool() const { return fault == Ntv2Fault::kNone; }
};

// Reads the headers of `file`, ASCII or binary (either record size, told by
// the file itself), into `headers`: what was read stays there when a fault
// stops the reading.  Numbers are read with the decimal point whatever the
// calling thread's locale.
Ntv2Reading read_ntv2_headers(GridFileBytes& file, bool ascii, Ntv2Headers& headers);

}  // namespace meltro::common
