#include "grid_writer.h"

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "c_numbers.h"
#include "replacing_file.h"
#include "same_file.h"

namespace meltro::extract {
namespace {

// Every ASCII grid line ends with CR LF, whatever the platform: readers
// locate node lines by their 42-byte length.
constexpr const char* kLineEnd = "\r\n";
constexpr std::int64_t kRecordSize = 16;

// A header text as an ASCII line can carry it: a line end or other control
// character inside would break the line apart.
std::string ascii_value(const HeaderText& text) {
    std::string value(text.begin(), text.end());
    for (char& c : value)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return value;
}

// GS_TYPE keeps its meaning: a source whose type only looked like radians
// (a line end in its eighth column) must not become a radian grid.
std::string ascii_gs_type(const GridHeaders& g) {
    const std::string value = ascii_value(g.gs_type);
    return !g.radians() && value == "RADIANS " ? "SECONDS " : value;
}

std::string line(const char* format, const char* keyword, auto value) {
    char text[128];
    std::snprintf(text, sizeof text, format, keyword, value);
    return std::string(text) + kLineEnd;
}

std::string ascii_overview(const GridHeaders& g, std::size_t sub_grids) {
    return line("%8s%3d", "NUM_OREC", g.num_orec) + line("%8s%3d", "NUM_SREC", g.num_srec) +
           line("%8s%3d", "NUM_FILE", static_cast<int>(sub_grids)) +
           line("%8s%-8s", "GS_TYPE ", ascii_gs_type(g).c_str()) +
           line("%8s%-8s", "VERSION ", ascii_value(g.version).c_str()) +
           line("%8s%-8s", "SYSTEM_F", ascii_value(g.system_f).c_str()) +
           line("%8s%-8s", "SYSTEM_T", ascii_value(g.system_t).c_str()) + line("%8s%12.3f", "MAJOR_F ", g.major_f) +
           line("%8s%12.3f", "MINOR_F ", g.minor_f) + line("%8s%12.3f", "MAJOR_T ", g.major_t) +
           line("%8s%12.3f", "MINOR_T ", g.minor_t);
}

const char* const kLimitKeywords[] = {"S_LAT   ", "N_LAT   ", "E_LONG  ", "W_LONG  ", "LAT_INC ", "LONG_INC"};

std::string ascii_sub_grid(const SubGridHeader& s, const SubGridCrop& crop) {
    std::string text = line("%8s%-8s", "SUB_NAME", ascii_value(s.name).c_str()) +
                       line("%8s%-8s", "PARENT  ", ascii_value(s.parent).c_str()) +
                       line("%8s%-8s", "CREATED ", ascii_value(s.created).c_str()) +
                       line("%8s%-8s", "UPDATED ", ascii_value(s.updated).c_str());
    for (int k = 0; k < 6; ++k) text += line("%8s%15.6f", kLimitKeywords[k], crop.raw[static_cast<std::size_t>(k)]);
    return text + line("%8s%6ld", "GS_COUNT", static_cast<long>(crop.gs_count()));
}

// The end value with the three-digit exponent grid readers have always been
// given.
const std::string kAsciiEnd = std::string("END      3.33e+032") + kLineEnd;

std::string ascii_node(const NodeValues& node) {
    char text[128];
    std::snprintf(text, sizeof text, "%10.6f%10.6f%10.6f%10.6f", static_cast<double>(node[0]),
                  static_cast<double>(node[1]), static_cast<double>(node[2]), static_cast<double>(node[3]));
    return std::string(text) + kLineEnd;
}

// --- Binary records ---------------------------------------------------------

void put(std::string& out, std::uint64_t bits, int size) {
    for (int i = 0; i < size; ++i) out.push_back(static_cast<char>(bits >> (8 * i)));
}
void text_record(std::string& out, const char* keyword, const HeaderText& value) {
    out.append(keyword, 8);
    out.append(value.data(), 8);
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

std::string binary_overview(const GridHeaders& g, std::size_t sub_grids) {
    std::string out;
    integer_record(out, "NUM_OREC", g.num_orec);
    integer_record(out, "NUM_SREC", g.num_srec);
    integer_record(out, "NUM_FILE", static_cast<std::int32_t>(sub_grids));
    text_record(out, "GS_TYPE ", g.gs_type);
    text_record(out, "VERSION ", g.version);
    text_record(out, "SYSTEM_F", g.system_f);
    text_record(out, "SYSTEM_T", g.system_t);
    real_record(out, "MAJOR_F ", g.major_f);
    real_record(out, "MINOR_F ", g.minor_f);
    real_record(out, "MAJOR_T ", g.major_t);
    real_record(out, "MINOR_T ", g.minor_t);
    return out;
}

std::string binary_sub_grid(const SubGridHeader& s, const SubGridCrop& crop) {
    std::string out;
    text_record(out, "SUB_NAME", s.name);
    text_record(out, "PARENT  ", s.parent);
    text_record(out, "CREATED ", s.created);
    text_record(out, "UPDATED ", s.updated);
    for (int k = 0; k < 6; ++k) real_record(out, kLimitKeywords[k], crop.raw[static_cast<std::size_t>(k)]);
    integer_record(out, "GS_COUNT", crop.gs_count());
    return out;
}

std::string binary_end() {
    std::string out;
    real_record(out, "END     ", 3.33e32);
    return out;
}

// The extracted grid, written beside the output and moved into place when
// complete as every output is: a stopped or failed extraction replaces
// nothing.
class ExtractedGrid {
public:
    explicit ExtractedGrid(const std::string& output) {
        int error = 0;
        file_ = common::ReplacingFile::open(output, error);
        if (!file_)
            throw GridError("The output file " + output + " cannot be created: " + std::strerror(error) + ".");
    }
    std::FILE* file() { return file_->file(); }
    void write(const std::string& bytes) { std::fwrite(bytes.data(), 1, bytes.size(), file_->file()); }

    // Completes the file under the name `output`.
    void keep_as(const std::string& output) {
        const bool written = std::fflush(file()) == 0 && std::ferror(file()) == 0;
        if (written && file_->commit()) return;
        const int error = file_->error();
        if (!written || error == ENOSPC || error == EDQUOT || error == EFBIG || error == EIO)
            throw GridError("The output file " + output + " could not be written completely (is the disk full?).");
        throw GridError("The output file " + output + " cannot be created: " + std::strerror(error) + ".");
    }

private:
    std::unique_ptr<common::ReplacingFile> file_;
};

}  // namespace

OutputLayout output_layout_of(const std::string& path) {
    if (is_binary_path(path)) return OutputLayout::Binary;
    if (is_ascii_path(path)) return OutputLayout::Ascii;
    throw GridError("The output " + path + " must be named .gsb (binary grid) or .asc (ASCII grid).");
}

std::int64_t output_size(const GridHeaders& g, const ExtractionPlan& plan, OutputLayout layout) {
    const CNumbers c_numbers;
    const bool ascii = layout == OutputLayout::Ascii;
    std::int64_t size = static_cast<std::int64_t>(ascii ? ascii_overview(g, plan.sub_grids.size()).size()
                                                        : binary_overview(g, plan.sub_grids.size()).size());
    for (const SubGridCrop& crop : plan.sub_grids) {
        const SubGridHeader& s = g.sub_grids[crop.source];
        size += static_cast<std::int64_t>(ascii ? ascii_sub_grid(s, crop).size() : binary_sub_grid(s, crop).size());
        size += static_cast<std::int64_t>(crop.gs_count()) * (ascii ? 42 : kRecordSize);
    }
    return size + static_cast<std::int64_t>(ascii ? kAsciiEnd.size() : binary_end().size());
}

void write_extraction(SourceGrid& source, const ExtractionPlan& plan, const std::string& output, OutputLayout layout,
                      const ProgressReport& progress) {
    if (plan.empty()) throw GridError("The region meets no sub-grid of " + source.path() + ": there is nothing to write.");
    if (common::same_file(source.path(), output))
        throw GridError("The output " + output + " is the source grid itself; choose another file.");
    const CNumbers c_numbers;
    const GridHeaders& g = source.headers();
    const bool ascii = layout == OutputLayout::Ascii;

    std::int64_t total = 0, done = 0;
    for (const SubGridCrop& crop : plan.sub_grids) total += crop.gs_count();

    ExtractedGrid out(output);
    out.write(ascii ? ascii_overview(g, plan.sub_grids.size()) : binary_overview(g, plan.sub_grids.size()));
    std::vector<NodeValues> nodes;
    std::vector<unsigned char> records;
    std::string text;
    for (const SubGridCrop& crop : plan.sub_grids) {
        const SubGridHeader& s = g.sub_grids[crop.source];
        out.write(ascii ? ascii_sub_grid(s, crop) : binary_sub_grid(s, crop));
        for (int row = crop.first_row; row < crop.first_row + crop.rows; ++row) {
            if (ascii) {
                source.read_row(crop.source, row, crop.first_column, crop.columns, nodes);
                text.clear();
                for (const NodeValues& node : nodes) text += ascii_node(node);
                out.write(text);
            } else {
                // Binary to binary copies the node records byte for byte.
                source.read_row_records(crop.source, row, crop.first_column, crop.columns, records);
                std::fwrite(records.data(), 1, records.size(), out.file());
            }
            done += crop.columns;
            if (progress && !progress(total > 0 ? 100.0 * static_cast<double>(done) / static_cast<double>(total) : 100.0))
                throw GridError("The extraction was stopped; nothing was written.");
        }
    }
    out.write(ascii ? kAsciiEnd : binary_end());
    out.keep_as(output);
}

}  // namespace meltro::extract
