// The records an NTv2 grid is written in, in either layout: the binary one
// (16-byte records: an 8-character keyword and an 8-byte value, integers
// padded with 4 zero bytes, little-endian) and the ASCII one (a line per
// record, CR LF at the end of every line, whatever the platform: readers
// locate node lines by their 42-byte length).  The library's grid export
// and the grid extractor write through these, so both layouts come out
// alike from either.
//
// Numbers are printed with the C library in the "C" locale's form: the
// caller holds the decimal point to "." while it writes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace meltro::common::ntv2 {

// A header text as its 8 bytes stand in a binary grid.
using Text8 = std::array<char, 8>;

struct Overview {
    std::int32_t num_orec = 11, num_srec = 11, num_file = 0;
    Text8 gs_type{}, version{}, system_f{}, system_t{};
    double major_f = 0, minor_f = 0, major_t = 0, minor_t = 0;
    // True when the grid's values are in radians.  A type that only reads
    // "RADIANS " once its control characters are blanked is written
    // "SECONDS " in the ASCII layout, so that it keeps its meaning.
    bool radians = false;
};

struct SubGridRecords {
    Text8 name{}, parent{}, created{}, updated{};
    // S_LAT, N_LAT, E_LONG, W_LONG, LAT_INC, LONG_INC in the grid's own
    // units (arc-seconds, or radians), longitudes positive west.
    std::array<double, 6> limits{};
    std::int32_t gs_count = 0;
    bool radians = false;  // the grid's units
};

// The four values of a node: latitude and longitude shifts, and their
// accuracies.
using NodeValues = std::array<float, 4>;

std::string binary_overview(const Overview& overview);
std::string binary_sub_grid(const SubGridRecords& sub_grid);
std::string binary_node(const NodeValues& node);
std::string binary_end();

// The lines of the ASCII layout, or nothing when a value would make a line
// longer than a reader reads as one line (kNtv2LineLimit bytes with its
// line end): a wild header value, a number of a hundred digits, would be
// cut or run into the next record.  Real grids' values fit many times over.
// A sub-grid's limits and spacings are written to six decimals: nothing
// too when, so rounded, they describe another lattice than its count (a
// radian grid's limits move by up to a fifth of an arc-second), which a
// reader would refuse.
std::optional<std::string> ascii_overview(const Overview& overview);
std::optional<std::string> ascii_sub_grid(const SubGridRecords& sub_grid);
// The node line, or false when a value does not take the ten characters of
// its "%10.6f" field with a blank or a sign first (from -99.999999 to
// 99.999999): readers find a node by the length of its line and take its
// numbers apart at blanks and signs, so a wider value would move every line
// after it, and one without a blank before it would run into the number
// before it ("1.500000100.000000").  Grid shifts and accuracies fit; only
// a damaged grid has such values.
bool ascii_node(const NodeValues& node, std::string& line);
// The end line, with the three-digit exponent "3.33e+032" grid readers have
// always been given, whatever this platform's printf does with exponents.
std::string ascii_end();

}  // namespace meltro::common::ntv2
