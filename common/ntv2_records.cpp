/*
 * Builds the bytes of overview, sub-grid, node and end records for both NTv2 layouts and hands
 * them back as strings, leaving the file itself to the caller. The binary builders append
 * fixed-size fields through one byte writer and have no failure result. The ASCII header builders
 * gather their lines in an AsciiLines, which remembers a line that did not fit, so that the caller
 * gets a complete record block or nothing. Node lines are refused one at a time by the width of
 * their fields.
 */
#include "ntv2_records.h"

#include <bit>
#include <cstdio>
#include <cstring>

#include <stdlib.h>

#include "c_numbers.h"
#include "ntv2_headers.h"

namespace meltro::common::ntv2 {
namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr double kEndValue = 3.33e32;
// In the order of SubGridRecords::limits: both layouts pair keyword k with limit k, so reordering
// one list alone would mislabel the values.
const char* const kLimitKeywords[] = {"S_LAT   ", "N_LAT   ", "E_LONG  ", "W_LONG  ", "LAT_INC ", "LONG_INC"};

// --- Binary records ---------------------------------------------------------

void put(std::string& out, std::uint64_t bits, int size) {
    // Shifting takes the low byte first whatever the machine's own byte order: 11 in four bytes
    // becomes 0B 00 00 00.
    for (int i = 0; i < size; ++i) out.push_back(static_cast<char>(bits >> (8 * i)));
}
void text_record(std::string& out, const char* keyword, const Text8& value) {
    // Eight bytes are taken without looking for a terminator, so a keyword must be padded with
    // blanks to eight characters.
    out.append(keyword, 8);
    out.append(value.data(), value.size());
}
void integer_record(std::string& out, const char* keyword, std::int32_t value) {
    out.append(keyword, 8);
    put(out, static_cast<std::uint32_t>(value), 4);
    out.append(4, '\0');
}
void real_record(std::string& out, const char* keyword, double value) {
    out.append(keyword, 8);
    put(out, std::bit_cast<std::uint64_t>(value), 8);
}

// --- ASCII lines ------------------------------------------------------------

// A header text as an ASCII line can carry it: a line end or other control
// character inside would break the line apart.
std::string ascii_value(const Text8& text) {
    std::string value(text.begin(), text.end());
    // The cast keeps bytes from 0x80 up, which a signed char would make negative and so blank.
    // Each replacement is one for one, so the text stays eight characters.
    for (char& c : value)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return value;
}

// ASCII records put together line by line; `whole` turns false at the
// first line a reader could not read as one.
struct AsciiLines {
    std::string text;
    bool whole = true;

    void line(const char* format, const char* keyword, auto value) {
        char buffer[kNtv2LineLimit + 1];
        const int length = std::snprintf(buffer, sizeof buffer, format, keyword, value);
        // snprintf returns the length the whole text needs even when the buffer cut it, so an
        // overlong value shows here. The two bytes of CR LF count towards the limit.
        if (length < 0 || static_cast<std::size_t>(length) + std::strlen(kLineEnd) > kNtv2LineLimit) {
            whole = false;
            return;
        }
        text.append(buffer, static_cast<std::size_t>(length));
        text += kLineEnd;
    }
    void text_line(const char* keyword, const std::string& value) { line("%8s%-8s", keyword, value.c_str()); }
    // Moves the text out, so it is to be called once, after the last line.
    std::optional<std::string> result() { return whole ? std::optional<std::string>(std::move(text)) : std::nullopt; }
};

// True when the limits and spacings written to six decimals, read back as
// a reader reads them, describe a lattice that the count fills.
bool reads_back_as_its_lattice(const SubGridRecords& s) {
    std::array<double, 6> seconds{};
    for (std::size_t k = 0; k < s.limits.size(); ++k) {
        char text[kNtv2LineLimit + 1];
        // Called only once every line has fitted, so the same number without its keyword and
        // padding fits this buffer too.
        std::snprintf(text, sizeof text, "%.6f", s.limits[k]);
        const double read = strtod_l(text, nullptr, c_numeric_locale());
        // The lattice check works in arc-seconds, so radians are converted after the rounding to
        // six decimals, not before it.
        seconds[k] = s.radians ? read * kSecondsPerRadian : read;
    }
    const SubGridLimits limits{seconds[kSouth], seconds[kNorth], seconds[kEast], seconds[kWest],
                               seconds[kLatitudeSpacing], seconds[kLongitudeSpacing]};
    Lattice lattice;
    // For example, limits 0 to 120 with a spacing of 60 both ways make 3 rows and 3 columns, so
    // only a count of 9 passes.
    return check_lattice(limits, s.gs_count, s.radians ? kSecondsPerRadian : 1.0, lattice) == LatticeFault::kNone;
}

}  // namespace

// Eleven records of 16 bytes, 176 in all; their order is the file's order.
std::string binary_overview(const Overview& o) {
    std::string out;
    integer_record(out, "NUM_OREC", o.num_orec);
    integer_record(out, "NUM_SREC", o.num_srec);
    integer_record(out, "NUM_FILE", o.num_file);
    text_record(out, "GS_TYPE ", o.gs_type);
    text_record(out, "VERSION ", o.version);
    text_record(out, "SYSTEM_F", o.system_f);
    text_record(out, "SYSTEM_T", o.system_t);
    real_record(out, "MAJOR_F ", o.major_f);
    real_record(out, "MINOR_F ", o.minor_f);
    real_record(out, "MAJOR_T ", o.major_t);
    real_record(out, "MINOR_T ", o.minor_t);
    return out;
}

std::string binary_sub_grid(const SubGridRecords& s) {
    std::string out;
    text_record(out, "SUB_NAME", s.name);
    text_record(out, "PARENT  ", s.parent);
    text_record(out, "CREATED ", s.created);
    text_record(out, "UPDATED ", s.updated);
    for (std::size_t k = 0; k < s.limits.size(); ++k) real_record(out, kLimitKeywords[k], s.limits[k]);
    integer_record(out, "GS_COUNT", s.gs_count);
    return out;
}

// A node has no keyword: four floats of 4 bytes make 16, the size of one header record.
std::string binary_node(const NodeValues& node) {
    std::string out;
    for (const float value : node) put(out, std::bit_cast<std::uint32_t>(value), 4);
    return out;
}

std::string binary_end() {
    std::string out;
    real_record(out, "END     ", kEndValue);
    return out;
}

std::optional<std::string> ascii_overview(const Overview& o) {
    const std::string gs_type = ascii_value(o.gs_type);
    AsciiLines out;
    out.line("%8s%3d", "NUM_OREC", o.num_orec);
    out.line("%8s%3d", "NUM_SREC", o.num_srec);
    out.line("%8s%3d", "NUM_FILE", o.num_file);
    // The type is compared after blanking, so "RADIANS" ended by a zero byte also matches here;
    // with `radians` false it goes out as "SECONDS ".
    out.text_line("GS_TYPE ", !o.radians && gs_type == "RADIANS " ? "SECONDS " : gs_type);
    out.text_line("VERSION ", ascii_value(o.version));
    out.text_line("SYSTEM_F", ascii_value(o.system_f));
    out.text_line("SYSTEM_T", ascii_value(o.system_t));
    // Twelve is a least width, not a limit: 6378160 prints as " 6378160.000", and a longer number
    // widens the line until AsciiLines refuses it.
    out.line("%8s%12.3f", "MAJOR_F ", o.major_f);
    out.line("%8s%12.3f", "MINOR_F ", o.minor_f);
    out.line("%8s%12.3f", "MAJOR_T ", o.major_t);
    out.line("%8s%12.3f", "MINOR_T ", o.minor_t);
    return out.result();
}

std::optional<std::string> ascii_sub_grid(const SubGridRecords& s) {
    AsciiLines out;
    out.text_line("SUB_NAME", ascii_value(s.name));
    out.text_line("PARENT  ", ascii_value(s.parent));
    out.text_line("CREATED ", ascii_value(s.created));
    out.text_line("UPDATED ", ascii_value(s.updated));
    for (std::size_t k = 0; k < s.limits.size(); ++k) out.line("%8s%15.6f", kLimitKeywords[k], s.limits[k]);
    out.line("%8s%6ld", "GS_COUNT", static_cast<long>(s.gs_count));
    // The length test comes first because the read-back relies on it.
    if (out.whole && !reads_back_as_its_lattice(s)) return std::nullopt;
    return out.result();
}

bool ascii_node(const NodeValues& node, std::string& line) {
    constexpr int kFieldWidth = 10;
    char text[4 * 64];
    // After a refusal the line still holds the fields before the bad one, so a caller must not
    // write it.
    line.clear();
    for (const float value : node) {
        // Ten characters, a blank or a sign first, so that no number runs
        // into the one before it.
        const int written = std::snprintf(text, sizeof text, "%10.6f", static_cast<double>(value));
        // 1.5 gives "  1.500000" and passes. 100 fills the ten characters but starts with a digit,
        // and -100 takes eleven, so both are refused.
        if (written != kFieldWidth || (text[0] != ' ' && text[0] != '-')) return false;
        line.append(text, kFieldWidth);
    }
    line += kLineEnd;
    return true;
}

// Fixed text, not printed from kEndValue: a change to one must be made in the other.
std::string ascii_end() { return std::string("END      3.33e+032") + kLineEnd; }

}  // namespace meltro::common::ntv2
