/*
 * Serialises a described grid into the bytes of an NTv2 file, binary or ASCII, and returns them as
 * a string without touching the disk. Both writers keep one order: eleven overview records, then
 * for each sub-grid eleven header records and its nodes, then the END record. The helpers append
 * to the end of the growing string, so the order of the calls is the layout of the file. Counts
 * come from the sub-grids unless the description overrides them, so a header can be made to
 * disagree with its data.
 */
#include "support/synthetic_grid.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace meltro::test {
namespace {

// Gives exactly eight characters: "NONE" gains four blanks, and a longer text loses its tail.
std::string padded8(const std::string& text) {
    std::string value = text.substr(0, 8);
    value.resize(8, ' ');
    return value;
}

// Shifts out the low byte first, so the result is little-endian on any host: 11 in four bytes
// becomes 0B 00 00 00.
void put_bytes(std::string& out, std::uint64_t bits, int size) {
    for (int i = 0; i < size; ++i) out.push_back(static_cast<char>(bits >> (8 * i)));
}

void integer_record(std::string& out, const char* keyword, std::int32_t value, bool padded) {
    out += padded8(keyword);
    put_bytes(out, static_cast<std::uint32_t>(value), 4);
    // Keyword and value take 12 bytes; the filler brings the record to the 16 of the text and real
    // ones.
    if (padded) out.append(4, '\0');
}

void text_record(std::string& out, const char* keyword, const std::string& value) {
    out += padded8(keyword);
    out += padded8(value);
}

void real_record(std::string& out, const char* keyword, double value) {
    out += padded8(keyword);
    put_bytes(out, std::bit_cast<std::uint64_t>(value), 8);
}

std::string format(const char* pattern, auto... values) {
    char text[256];
    std::snprintf(text, sizeof text, pattern, values...);
    return text;
}

}  // namespace

// Both edges carry nodes, hence the + 1. Rounding matters because increments are rarely exact in
// binary: 0.3 / 0.1 gives 2.9999999999999996, which truncation would turn into 3 rows instead of
// 4. The increment must not be zero.
int SyntheticSubGrid::rows() const { return static_cast<int>(std::lround((n_lat - s_lat) / lat_inc)) + 1; }
int SyntheticSubGrid::columns() const { return static_cast<int>(std::lround((w_long - e_long) / long_inc)) + 1; }

SyntheticSubGrid sub_grid(const std::string& name, double s_lat, double n_lat, double e_long, double w_long,
                          double spacing) {
    // Parent, dates and node function keep their defaults, so every shift is zero until the caller
    // sets `node`.
    SyntheticSubGrid s;
    s.name = name;
    s.s_lat = s_lat;
    s.n_lat = n_lat;
    s.e_long = e_long;
    s.w_long = w_long;
    s.lat_inc = spacing;
    s.long_inc = spacing;
    return s;
}

std::string ntv2_binary(const SyntheticGrid& grid, bool padded) {
    std::string out;
    integer_record(out, "NUM_OREC", 11, padded);
    integer_record(out, "NUM_SREC", 11, padded);
    integer_record(out, "NUM_FILE", grid.num_file.value_or(static_cast<std::int32_t>(grid.sub_grids.size())), padded);
    text_record(out, "GS_TYPE", grid.gs_type);
    text_record(out, "VERSION", grid.version);
    text_record(out, "SYSTEM_F", grid.system_f);
    text_record(out, "SYSTEM_T", grid.system_t);
    real_record(out, "MAJOR_F", grid.major_f);
    real_record(out, "MINOR_F", grid.minor_f);
    real_record(out, "MAJOR_T", grid.major_t);
    real_record(out, "MINOR_T", grid.minor_t);
    for (const SyntheticSubGrid& s : grid.sub_grids) {
        text_record(out, "SUB_NAME", s.name);
        text_record(out, "PARENT", s.parent);
        text_record(out, "CREATED", s.created);
        text_record(out, "UPDATED", s.updated);
        real_record(out, "S_LAT", s.s_lat);
        real_record(out, "N_LAT", s.n_lat);
        real_record(out, "E_LONG", s.e_long);
        real_record(out, "W_LONG", s.w_long);
        real_record(out, "LAT_INC", s.lat_inc);
        real_record(out, "LONG_INC", s.long_inc);
        // An override changes this number alone; the loops below still follow the lattice. With 3
        // rows and 2 columns they write 6 nodes, 96 bytes, whatever count is stated.
        integer_record(out, "GS_COUNT", s.gs_count.value_or(s.rows() * s.columns()), padded);
        for (int row = 0; row < s.rows(); ++row)
            for (int col = 0; col < s.columns(); ++col)
                for (float value : s.node(row, col)) put_bytes(out, std::bit_cast<std::uint32_t>(value), 4);
    }
    out += "END     ";
    put_bytes(out, std::bit_cast<std::uint64_t>(3.33e32), 8);
    return out;
}

std::string ntv2_ascii(const SyntheticGrid& grid, const std::string& line_end) {
    std::string out;
    auto line = [&](const std::string& text) { out += text + line_end; };
    line(format("%8s%3d", "NUM_OREC", 11));
    line(format("%8s%3d", "NUM_SREC", 11));
    line(format("%8s%3d", "NUM_FILE", grid.num_file.value_or(static_cast<std::int32_t>(grid.sub_grids.size()))));
    line("GS_TYPE " + padded8(grid.gs_type));
    line("VERSION " + padded8(grid.version));
    line("SYSTEM_F" + padded8(grid.system_f));
    line("SYSTEM_T" + padded8(grid.system_t));
    // %8s pads on the left, so the keyword carries its own trailing blank to stay at the start of
    // the line.
    line(format("%8s%12.3f", "MAJOR_F ", grid.major_f));
    line(format("%8s%12.3f", "MINOR_F ", grid.minor_f));
    line(format("%8s%12.3f", "MAJOR_T ", grid.major_t));
    line(format("%8s%12.3f", "MINOR_T ", grid.minor_t));
    for (const SyntheticSubGrid& s : grid.sub_grids) {
        line("SUB_NAME" + padded8(s.name));
        line("PARENT  " + padded8(s.parent));
        line("CREATED " + padded8(s.created));
        line("UPDATED " + padded8(s.updated));
        line(format("%8s%15.6f", "S_LAT   ", s.s_lat));
        line(format("%8s%15.6f", "N_LAT   ", s.n_lat));
        line(format("%8s%15.6f", "E_LONG  ", s.e_long));
        line(format("%8s%15.6f", "W_LONG  ", s.w_long));
        line(format("%8s%15.6f", "LAT_INC ", s.lat_inc));
        line(format("%8s%15.6f", "LONG_INC", s.long_inc));
        line(format("%8s%6d", "GS_COUNT", s.gs_count.value_or(s.rows() * s.columns())));
        for (int row = 0; row < s.rows(); ++row)
            for (int col = 0; col < s.columns(); ++col) {
                const NodeValues v = s.node(row, col);
                // Four fields of ten make 40 characters before the line end. A value of 1000 or
                // more, or of -100 or less, needs 11 and lengthens its line.
                line(format("%10.6f%10.6f%10.6f%10.6f", v[0], v[1], v[2], v[3]));
            }
    }
    line("END      3.33e+032");
    return out;
}

}  // namespace meltro::test
