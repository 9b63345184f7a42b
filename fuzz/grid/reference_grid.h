// A plain reading of an NTv2 grid's bytes, written apart from the library's
// reader and as simply as the layouts allow, to hold the library to: the
// sub-grids' limits, counts and nodes, and the bilinear shifts at a point of
// a cell.  It checks nothing the library checks; it only reads.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace meltro::fuzz {

struct ReferenceSubGrid {
    // The 8 characters as the file holds them.
    std::string name, parent;
    // Arc-seconds, longitudes positive west.
    double south = 0, north = 0, east = 0, west = 0, latitude_spacing = 0, longitude_spacing = 0;
    std::int32_t count = 0;
    // Rows from the south, columns from the east, each node's four values
    // in the file's units, in file order; and whether each could be read
    // at all (an ASCII line without four numbers apart cannot).
    std::vector<std::array<float, 4>> nodes;
    std::vector<bool> readable;
};

struct ReferenceGrid {
    bool radians = false;
    std::vector<ReferenceSubGrid> sub_grids;
};

namespace reference_detail {

inline constexpr double kSecondsPerRadian = 648000.0 / 3.14159265359;


// Binary: 16-byte records (12 for integers in the obsolete layout).
struct BinaryBytes {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    bool padded = true;

    bool take(std::size_t n, const std::uint8_t*& out) {
        if (size - at < n) return false;
        out = data + at;
        at += n;
        return true;
    }
    bool integer(std::int32_t& value) {
        const std::uint8_t* r = nullptr;
        if (!take(padded ? 16 : 12, r)) return false;
        std::uint32_t bits = 0;
        for (int i = 3; i >= 0; --i) bits = bits << 8 | r[8 + i];
        value = static_cast<std::int32_t>(bits);
        return true;
    }
    bool real(double& value) {
        const std::uint8_t* r = nullptr;
        if (!take(16, r)) return false;
        std::uint64_t bits = 0;
        for (int i = 7; i >= 0; --i) bits = bits << 8 | r[8 + i];
        std::memcpy(&value, &bits, 8);
        return true;
    }
    bool text(std::string& value) {
        const std::uint8_t* r = nullptr;
        if (!take(16, r)) return false;
        value.assign(reinterpret_cast<const char*>(r + 8), 8);
        return true;
    }
    bool node(std::array<float, 4>& values, bool& readable) {
        const std::uint8_t* r = nullptr;
        if (!take(16, r)) return false;
        readable = true;
        for (int k = 0; k < 4; ++k) {
            std::uint32_t bits = 0;
            for (int i = 3; i >= 0; --i) bits = bits << 8 | r[4 * k + i];
            std::memcpy(&values[static_cast<std::size_t>(k)], &bits, 4);
        }
        return true;
    }
};

// ASCII: a record a line, the value from column 9.
struct AsciiLines {
    std::string_view all;
    std::size_t at = 0;

    bool line(std::string& out) {
        if (at >= all.size()) return false;
        const std::size_t end = all.find('\n', at);
        const std::size_t stop = end == std::string_view::npos ? all.size() : end + 1;
        out.assign(all.substr(at, stop - at));
        at = stop;
        return true;
    }
    bool rest(std::string& out) {
        std::string whole;
        if (!line(whole) || whole.size() < 8) return false;
        out = whole.substr(8);
        return true;
    }
    bool integer(std::int32_t& value) {
        std::string v;
        if (!rest(v)) return false;
        value = static_cast<std::int32_t>(std::strtol(v.c_str(), nullptr, 10));
        return true;
    }
    bool real(double& value) {
        std::string v;
        if (!rest(v)) return false;
        value = std::strtod(v.c_str(), nullptr);
        return true;
    }
    // Columns 9 to 16 as they stand, blank-padded.
    bool text(std::string& value) {
        std::string whole;
        if (!line(whole)) return false;
        value = whole.size() > 8 ? whole.substr(8, 8) : std::string();
        value.resize(8, ' ');
        return true;
    }
    // False at the end of the text; `readable` false for a line that does
    // not hold four numbers, each ended by a blank, a sign or the line end.
    bool node(std::array<float, 4>& values, bool& readable) {
        std::string v;
        if (!line(v)) return false;
        readable = true;
        const char* cursor = v.c_str();
        for (float& value : values) {
            char* end = nullptr;
            value = std::strtof(cursor, &end);
            const bool apart = *end == ' ' || *end == '\t' || *end == '-' || *end == '+' || *end == '\r' ||
                               *end == '\n' || *end == '\0';
            if (end == cursor || !apart) readable = false;
            if (end == cursor) break;
            cursor = end;
        }
        return true;
    }
};

template <class Reader>
std::optional<ReferenceGrid> read_with(Reader& in) {
    ReferenceGrid grid;
    std::int32_t orec = 0, srec = 0, count = 0;
    std::string gs_type, ignored;
    double axis = 0;
    if (!in.integer(orec)) return std::nullopt;
    if constexpr (std::is_same_v<Reader, BinaryBytes>) {
        // The obsolete layout: the next keyword follows the integer at once.
        if (std::memcmp(in.data + 12, "NUM_", 4) == 0) {
            in.padded = false;
            in.at = 12;
        }
    }
    if (!in.integer(srec) || !in.integer(count) || count < 0) return std::nullopt;
    if (!in.text(gs_type)) return std::nullopt;
    for (int i = 0; i < 3; ++i)
        if (!in.text(ignored)) return std::nullopt;
    for (int i = 0; i < 4; ++i)
        if (!in.real(axis)) return std::nullopt;
    grid.radians = gs_type == "RADIANS ";
    const double unit = grid.radians ? kSecondsPerRadian : 1.0;
    for (std::int32_t i = 0; i < count; ++i) {
        ReferenceSubGrid s;
        std::string created, updated;
        if (!in.text(s.name) || !in.text(s.parent) || !in.text(created) ||
            !in.text(updated))
            return std::nullopt;
        double limits[6];
        for (double& limit : limits)
            if (!in.real(limit)) return std::nullopt;
        if (!in.integer(s.count) || s.count < 0 || s.count > (1 << 22)) return std::nullopt;
        s.south = limits[0] * unit;
        s.north = limits[1] * unit;
        s.east = limits[2] * unit;
        s.west = limits[3] * unit;
        s.latitude_spacing = limits[4] * unit;
        s.longitude_spacing = limits[5] * unit;
        s.nodes.resize(static_cast<std::size_t>(s.count));
        s.readable.resize(static_cast<std::size_t>(s.count));
        for (std::size_t k = 0; k < s.nodes.size(); ++k) {
            bool readable = false;
            if (!in.node(s.nodes[k], readable)) return std::nullopt;
            s.readable[k] = readable;
        }
        grid.sub_grids.push_back(std::move(s));
    }
    return grid;
}

}  // namespace reference_detail

// The grid in `bytes`, or nothing when it cannot even be read plainly.
inline std::optional<ReferenceGrid> read_reference_grid(const std::uint8_t* data, std::size_t size, bool ascii) {
    if (ascii) {
        reference_detail::AsciiLines in{std::string_view(reinterpret_cast<const char*>(data), size)};
        return reference_detail::read_with(in);
    }
    if (size < 16) return std::nullopt;
    reference_detail::BinaryBytes in{data, size};
    return reference_detail::read_with(in);
}

// The bilinear shifts (arc-seconds: latitude, longitude positive west) at
// a point inside cell (row, column) of sub-grid s, whose rows hold
// `columns` nodes, at fractions x westward and y northward of the cell:
// the four corner nodes weighted by area.
inline std::array<double, 2> reference_shifts(const ReferenceSubGrid& s, int columns, bool radians, int row,
                                              int column, double x, double y) {
    const auto node = [&](int r, int c) { return s.nodes[static_cast<std::size_t>(r) * columns + c]; };
    const auto a = node(row, column), b = node(row, column + 1), n = node(row + 1, column),
               d = node(row + 1, column + 1);
    const double unit = radians ? reference_detail::kSecondsPerRadian : 1.0;
    std::array<double, 2> shifts{};
    for (std::size_t k = 0; k < 2; ++k)
        shifts[k] = unit * ((1 - x) * (1 - y) * a[k] + x * (1 - y) * b[k] + (1 - x) * y * n[k] + x * y * d[k]);
    return shifts;
}

}  // namespace meltro::fuzz
