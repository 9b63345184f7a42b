#include "ntv2_records.h"

#include <bit>
#include <cstdio>

namespace meltro::common::ntv2 {
namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr double kEndValue = 3.33e32;
const char* const kLimitKeywords[] = {"S_LAT   ", "N_LAT   ", "E_LONG  ", "W_LONG  ", "LAT_INC ", "LONG_INC"};

// --- Binary records ---------------------------------------------------------

void put(std::string& out, std::uint64_t bits, int size) {
    for (int i = 0; i < size; ++i) out.push_back(static_cast<char>(bits >> (8 * i)));
}
void text_record(std::string& out, const char* keyword, const Text8& value) {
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
    for (char& c : value)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return value;
}

std::string line(const char* format, const char* keyword, auto value) {
    char text[128];
    std::snprintf(text, sizeof text, format, keyword, value);
    return std::string(text) + kLineEnd;
}

std::string text_line(const char* keyword, const std::string& value) {
    return line("%8s%-8s", keyword, value.c_str());
}

}  // namespace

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

std::string ascii_overview(const Overview& o) {
    const std::string gs_type = ascii_value(o.gs_type);
    return line("%8s%3d", "NUM_OREC", o.num_orec) + line("%8s%3d", "NUM_SREC", o.num_srec) +
           line("%8s%3d", "NUM_FILE", o.num_file) +
           text_line("GS_TYPE ", !o.radians && gs_type == "RADIANS " ? "SECONDS " : gs_type) +
           text_line("VERSION ", ascii_value(o.version)) + text_line("SYSTEM_F", ascii_value(o.system_f)) +
           text_line("SYSTEM_T", ascii_value(o.system_t)) + line("%8s%12.3f", "MAJOR_F ", o.major_f) +
           line("%8s%12.3f", "MINOR_F ", o.minor_f) + line("%8s%12.3f", "MAJOR_T ", o.major_t) +
           line("%8s%12.3f", "MINOR_T ", o.minor_t);
}

std::string ascii_sub_grid(const SubGridRecords& s) {
    std::string text = text_line("SUB_NAME", ascii_value(s.name)) + text_line("PARENT  ", ascii_value(s.parent)) +
                       text_line("CREATED ", ascii_value(s.created)) + text_line("UPDATED ", ascii_value(s.updated));
    for (std::size_t k = 0; k < s.limits.size(); ++k) text += line("%8s%15.6f", kLimitKeywords[k], s.limits[k]);
    return text + line("%8s%6ld", "GS_COUNT", static_cast<long>(s.gs_count));
}

std::string ascii_node(const NodeValues& node) {
    char text[128];
    std::snprintf(text, sizeof text, "%10.6f%10.6f%10.6f%10.6f", static_cast<double>(node[0]),
                  static_cast<double>(node[1]), static_cast<double>(node[2]), static_cast<double>(node[3]));
    return std::string(text) + kLineEnd;
}

std::string ascii_end() { return std::string("END      3.33e+032") + kLineEnd; }

}  // namespace meltro::common::ntv2
