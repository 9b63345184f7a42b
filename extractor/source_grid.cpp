#include "source_grid.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "c_numbers.h"
#include "ntv2_node_lines.h"

namespace meltro::extract {
namespace {

constexpr std::int64_t kNodeRecordSize = 16;  // four 32-bit floats
constexpr int kLineLimit = 99;                // longest line read from an ASCII grid

// Keywords are compared only where the counts put a header: "SUB_NAME" at
// the start of each sub-grid, "END" after the last one.  Letter case does
// not count, and the end record is known by its three letters (writers pad
// it with blanks or with zero bytes).
constexpr const char kSubGridKeyword[] = "SUB_NAME";
constexpr const char kEndKeyword[] = "END";

bool starts_with_keyword(const char* bytes, std::size_t size, const char* keyword) {
    const std::size_t length = std::strlen(keyword);
    return size >= length && strncasecmp(bytes, keyword, length) == 0;
}

bool has_extension(const std::string& path, const char* extension) {
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    return strcasecmp(path.c_str() + dot + 1, extension) == 0;
}

std::int32_t little_endian_int32(const unsigned char* bytes) {
    const std::uint32_t value = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                                static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
    return static_cast<std::int32_t>(value);
}

double little_endian_double(const unsigned char* bytes) {
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = bits << 8 | bytes[i];
    return std::bit_cast<double>(bits);
}

float little_endian_float(const unsigned char* bytes) {
    return std::bit_cast<float>(static_cast<std::uint32_t>(little_endian_int32(bytes)));
}

// The four numbers of an ASCII node line, read in single precision as an
// interpolating reader reads them.  False when fewer than four are found.
bool parse_node_line(const char* line, NodeValues& values) {
    const char* cursor = line;
    for (float& value : values) {
        char* end = nullptr;
        value = strtof_l(cursor, &end, c_numeric_locale());
        if (end == cursor) return false;
        cursor = end;
    }
    return true;
}

// Reads the file in order, as a stream.
class Cursor {
public:
    Cursor(std::FILE* file, const std::string& path) : file_(file), path_(path) {}

    std::int64_t position() const { return position_; }
    void seek(std::int64_t position) { position_ = position; }

    void bytes(void* out, std::size_t size, const char* what) {
        if (fseeko(file_, position_, SEEK_SET) != 0 || std::fread(out, 1, size, file_) != size) short_header(what);
        position_ += static_cast<std::int64_t>(size);
    }
    // One line as fgets reads it: at most 99 characters, through the first
    // line feed.  Empty at the end of the file.
    std::string line() {
        char text[kLineLimit + 1];
        if (fseeko(file_, position_, SEEK_SET) != 0 || std::fgets(text, sizeof text, file_) == nullptr) return {};
        const std::size_t size = std::strlen(text);
        position_ += static_cast<std::int64_t>(size);
        return std::string(text, size);
    }
    // True when the record (binary) or line (ASCII) at the current
    // position begins with `keyword`; the position stays.
    bool at_keyword(const char* keyword, bool ascii) {
        if (ascii) {
            const std::int64_t start = position_;
            const std::string text = line();
            position_ = start;
            return starts_with_keyword(text.data(), text.size(), keyword);
        }
        char bytes[8];
        if (fseeko(file_, position_, SEEK_SET) != 0) return false;
        const std::size_t got = std::fread(bytes, 1, sizeof bytes, file_);
        return starts_with_keyword(bytes, got, keyword);
    }
    [[noreturn]] void short_header(const char* what) const {
        throw GridError("The grid file " + path_ + " ends or is unreadable in its header at " + what + ".");
    }

private:
    std::FILE* file_;
    const std::string& path_;
    std::int64_t position_ = 0;
};

// --- Binary headers ---------------------------------------------------------

HeaderText binary_text(Cursor& in, const char* what) {
    unsigned char record[16];
    in.bytes(record, sizeof record, what);
    HeaderText value;
    std::memcpy(value.data(), record + 8, 8);
    return value;
}

double binary_real(Cursor& in, const char* what) {
    unsigned char record[16];
    in.bytes(record, sizeof record, what);
    return little_endian_double(record + 8);
}

std::int32_t binary_integer(Cursor& in, bool padded, const char* what) {
    unsigned char record[16];
    in.bytes(record, padded ? 16 : 12, what);
    return little_endian_int32(record + 8);
}

// --- ASCII headers ----------------------------------------------------------

// Keyword, optional blanks, a decimal integer.
std::int32_t ascii_integer(Cursor& in, const char* what) {
    const std::string text = in.line();
    if (text.size() <= 8) in.short_header(what);
    const char* start = text.c_str() + 8;
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(start, &end, 10);
    if (end == start || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) in.short_header(what);
    return static_cast<std::int32_t>(value);
}

// Keyword, optional blanks, a decimal number.
double ascii_real(Cursor& in, const char* what) {
    const std::string text = in.line();
    if (text.size() <= 8) in.short_header(what);
    const char* start = text.c_str() + 8;
    char* end = nullptr;
    const double value = strtod_l(start, &end, c_numeric_locale());
    if (end == start) in.short_header(what);
    return value;
}

// Columns 9 to 16 as they stand, line end included, blank-padded: a value
// "RADIANS" without its trailing blank is not "RADIANS ".
HeaderText ascii_text(Cursor& in, const char* what) {
    const std::string text = in.line();
    if (text.empty()) in.short_header(what);
    HeaderText value;
    value.fill(' ');
    for (std::size_t i = 8; i < text.size() && i < 16; ++i) value[i - 8] = text[i];
    return value;
}

// --- ASCII node lines -------------------------------------------------------

using common::NodeLines;

NodeLines check_node_lines(std::FILE* file, std::int64_t start, std::int64_t count, std::int64_t line_size,
                           std::int64_t end_size, bool ends_file, std::int64_t& next) {
    const common::GridBytes read = [file](std::int64_t position, std::size_t wanted, std::vector<char>& buffer,
                                          std::size_t& got) -> const char* {
        if (fseeko(file, position, SEEK_SET) != 0) return nullptr;
        buffer.resize(wanted);
        got = std::fread(buffer.data(), 1, wanted, file);
        return buffer.data();
    };
    return common::check_node_lines(read, start, count, line_size, end_size, ends_file, next);
}

const char* const kLimitNames[] = {"S_LAT", "N_LAT", "E_LONG", "W_LONG", "LAT_INC", "LONG_INC"};

void to_seconds(SubGridHeader& s, bool radians) {
    for (int i = 0; i < 6; ++i) s.seconds[i] = radians ? s.raw[i] * kSecondsPerRadian : s.raw[i];
}

}  // namespace

bool is_ascii_path(const std::string& path) { return has_extension(path, "asc"); }
bool is_binary_path(const std::string& path) { return has_extension(path, "gsb"); }

SourceGrid::SourceGrid(SourceGrid&& other) noexcept
    : path_(std::move(other.path_)),
      file_(other.file_),
      length_(other.length_),
      headers_(std::move(other.headers_)),
      node_line_size_(other.node_line_size_) {
    other.file_ = nullptr;
}

SourceGrid& SourceGrid::operator=(SourceGrid&& other) noexcept {
    if (this != &other) {
        if (file_ != nullptr) std::fclose(file_);
        path_ = std::move(other.path_);
        file_ = other.file_;
        length_ = other.length_;
        headers_ = std::move(other.headers_);
        node_line_size_ = other.node_line_size_;
        other.file_ = nullptr;
    }
    return *this;
}

SourceGrid::~SourceGrid() {
    if (file_ != nullptr) std::fclose(file_);
}

SourceGrid SourceGrid::open(const std::string& path) {
    const bool ascii = is_ascii_path(path);
    if (!ascii && !is_binary_path(path))
        throw GridError("The grid file " + path + " is neither a binary grid (.gsb) nor an ASCII grid (.asc).");
    SourceGrid grid;
    grid.path_ = path;
    grid.file_ = std::fopen(path.c_str(), "rb");
    if (grid.file_ == nullptr)
        throw GridError("The grid file " + path + " cannot be opened: " + std::strerror(errno) + ".");
    if (fseeko(grid.file_, 0, SEEK_END) != 0 || (grid.length_ = ftello(grid.file_)) < 0)
        throw GridError("The grid file " + path + " cannot be read.");
    if (ascii)
        grid.read_ascii_headers();
    else
        grid.read_binary_headers();
    grid.find_largest_shifts();
    return grid;
}

void SourceGrid::misplaced_header(std::size_t index) const {
    const std::string where = index == 0 ? "after its overview header"
                                         : "after the nodes of sub-grid " + trimmed(headers_.sub_grids[index - 1].name);
    throw GridError("The grid file " + path_ + " has no sub-grid header " + where +
                    ", where the counts put one: a node is missing or added there, or a count is wrong.");
}

void SourceGrid::misplaced_end() const {
    const std::string where = headers_.sub_grids.empty()
                                  ? "after its overview header"
                                  : "after the nodes of its last sub-grid " + trimmed(headers_.sub_grids.back().name);
    const char* end = headers_.layout == SourceLayout::Ascii ? "end line " : "end record ";
    throw GridError("The grid file " + path_ + " has no " + end + where +
                    ", where the counts put it: a node is missing or added there, or a count is wrong.");
}

void SourceGrid::read_binary_headers() {
    GridHeaders& g = headers_;
    Cursor in(file_, path_);
    unsigned char start[16];
    in.bytes(start, 16, "NUM_OREC");
    g.num_orec = little_endian_int32(start + 8);
    // The 4 bytes after NUM_OREC tell the layout: the next keyword when the
    // integers carry no padding (the obsolete 12-byte records), else padding.
    const bool padded = std::memcmp(start + 12, "NUM_", 4) != 0;
    g.layout = padded ? SourceLayout::Binary : SourceLayout::ObsoleteBinary;
    in.seek(padded ? 16 : 12);
    g.num_srec = binary_integer(in, padded, "NUM_SREC");
    const std::int32_t num_file = binary_integer(in, padded, "NUM_FILE");
    g.gs_type = binary_text(in, "GS_TYPE");
    g.version = binary_text(in, "VERSION");
    g.system_f = binary_text(in, "SYSTEM_F");
    g.system_t = binary_text(in, "SYSTEM_T");
    g.major_f = binary_real(in, "MAJOR_F");
    g.minor_f = binary_real(in, "MINOR_F");
    g.major_t = binary_real(in, "MAJOR_T");
    g.minor_t = binary_real(in, "MINOR_T");
    if (num_file < 0) throw GridError("The grid file " + path_ + " gives a negative number of sub-grids.");

    // Grown as headers are read, never sized from the count alone: a corrupt
    // count cannot ask for more memory than the file holds.
    for (std::int32_t i = 0; i < num_file; ++i) {
        // Each header stands where the counts before it put it.
        if (!in.at_keyword(kSubGridKeyword, false)) misplaced_header(static_cast<std::size_t>(i));
        SubGridHeader s;
        s.name = binary_text(in, "SUB_NAME");
        s.parent = binary_text(in, "PARENT");
        s.created = binary_text(in, "CREATED");
        s.updated = binary_text(in, "UPDATED");
        for (int k = 0; k < 6; ++k) s.raw[k] = binary_real(in, kLimitNames[k]);
        s.gs_count = binary_integer(in, padded, "GS_COUNT");
        if (s.gs_count < 0)
            throw GridError("Sub-grid " + trimmed(s.name) + " of " + path_ + " gives a negative node count.");
        to_seconds(s, g.radians());
        check_lattice(s);
        s.node_start = in.position();
        const std::int64_t end = s.node_start + static_cast<std::int64_t>(s.gs_count) * kNodeRecordSize;
        if (end > length_)
            throw GridError("The nodes of sub-grid " + trimmed(s.name) + " are cut off: " + path_ +
                            " ends before them.");
        in.seek(end);
        g.sub_grids.push_back(s);
    }
    // The end record follows the last sub-grid's nodes.
    if (!in.at_keyword(kEndKeyword, false)) misplaced_end();
}

void SourceGrid::read_ascii_headers() {
    GridHeaders& g = headers_;
    g.layout = SourceLayout::Ascii;
    Cursor in(file_, path_);
    g.num_orec = ascii_integer(in, "NUM_OREC");
    g.num_srec = ascii_integer(in, "NUM_SREC");
    const std::int32_t num_file = ascii_integer(in, "NUM_FILE");
    g.gs_type = ascii_text(in, "GS_TYPE");
    g.version = ascii_text(in, "VERSION");
    g.system_f = ascii_text(in, "SYSTEM_F");
    g.system_t = ascii_text(in, "SYSTEM_T");
    g.major_f = ascii_real(in, "MAJOR_F");
    g.minor_f = ascii_real(in, "MINOR_F");
    g.major_t = ascii_real(in, "MAJOR_T");
    g.minor_t = ascii_real(in, "MINOR_T");
    if (num_file < 0) throw GridError("The grid file " + path_ + " gives a negative number of sub-grids.");

    // The node lines' length, line end included, taken from the file's
    // first node line (0 until it is met), and the length of that end.
    std::int64_t line_size = 0, end_size = 0;
    for (std::int32_t i = 0; i < num_file; ++i) {
        if (!in.at_keyword(kSubGridKeyword, true)) misplaced_header(static_cast<std::size_t>(i));
        SubGridHeader s;
        s.name = ascii_text(in, "SUB_NAME");
        s.parent = ascii_text(in, "PARENT");
        s.created = ascii_text(in, "CREATED");
        s.updated = ascii_text(in, "UPDATED");
        for (int k = 0; k < 6; ++k) s.raw[k] = ascii_real(in, kLimitNames[k]);
        s.gs_count = ascii_integer(in, "GS_COUNT");
        if (s.gs_count < 0)
            throw GridError("Sub-grid " + trimmed(s.name) + " of " + path_ + " gives a negative node count.");
        to_seconds(s, g.radians());
        check_lattice(s);
        s.node_start = in.position();
        const bool last = i == num_file - 1;
        const std::string cut_off =
            "The nodes of sub-grid " + trimmed(s.name) + " are cut off: " + path_ + " ends before them.";
        std::int64_t next = s.node_start;
        if (s.gs_count > 0 && line_size == 0) {
            const std::string first = in.line();
            in.seek(s.node_start);
            if (first.empty()) throw GridError(cut_off);
            if (first.back() != '\n') {
                // Longer than any line read, or the file's last line.
                if (s.node_start + static_cast<std::int64_t>(first.size()) < length_)
                    throw GridError("The first node line of sub-grid " + trimmed(s.name) + " in " + path_ +
                                    " is longer than any node line.");
                if (!(last && s.gs_count == 1)) throw GridError(cut_off);
                next = length_;
            } else {
                line_size = static_cast<std::int64_t>(first.size());
                end_size = first.size() >= 2 && first[first.size() - 2] == '\r' ? 2 : 1;
            }
        }
        if (s.gs_count > 0 && line_size > 0) {
            switch (check_node_lines(file_, s.node_start, s.gs_count, line_size, end_size, last, next)) {
                case NodeLines::Whole: break;
                case NodeLines::CutOff: throw GridError(cut_off);
                case NodeLines::Misplaced:
                    throw GridError("The node lines of sub-grid " + trimmed(s.name) + " in " + path_ +
                                    " are not where its count puts them: a line is missing or added, or is not as "
                                    "long as the file's other node lines.");
            }
        }
        in.seek(next);
        g.sub_grids.push_back(s);
    }
    // The end line follows the last sub-grid's node lines, unless the file
    // ends there.
    if (in.position() < length_ && !in.at_keyword(kEndKeyword, true)) misplaced_end();
    if (line_size > 0) node_line_size_ = line_size;
}

// A sub-grid's limits, spacings and node count must describe one lattice:
// the node of a row and column is found by counting, so a header that
// disagrees with its count would send a copy to another sub-grid's nodes.
void SourceGrid::check_lattice(SubGridHeader& s) const {
    const auto& v = s.seconds;
    const std::string name = "Sub-grid " + trimmed(s.name) + " of " + path_;
    const common::SubGridLimits limits{v[kSouth], v[kNorth], v[kEast], v[kWest], v[kLatitudeSpacing],
                                       v[kLongitudeSpacing]};
    common::Lattice lattice;
    switch (common::check_lattice(limits, s.gs_count, headers_.radians() ? kSecondsPerRadian : 1.0, lattice)) {
        case common::LatticeFault::kNone:
            break;
        case common::LatticeFault::kNotANumber:
            throw GridError(name + " has a limit or spacing that is not a number.");
        case common::LatticeFault::kSpacingNotPositive:
            throw GridError(name + " has a spacing that is not positive.");
        case common::LatticeFault::kLimitsReversed:
            throw GridError(name + " has its north limit south of its south limit, or its west limit east of "
                                   "its east limit.");
        case common::LatticeFault::kTooLarge:
            // A wild header can describe a lattice no count could hold; it
            // is named as such, never converted to a whole number.
            throw GridError(name + " holds " + std::to_string(s.gs_count) +
                            " nodes, but its limits and spacings describe a lattice of more than " +
                            std::to_string(static_cast<long long>(common::kMostNodesAlong)) + " rows or columns.");
        case common::LatticeFault::kLimitBetweenNodes:
            throw GridError(name + " has a limit that lies between two rows or columns of its nodes, not on one.");
        case common::LatticeFault::kCountDisagrees:
            throw GridError(name + " holds " + std::to_string(s.gs_count) +
                            " nodes, but its limits and spacings describe a lattice of " +
                            std::to_string(static_cast<long long>(lattice.rows)) + " by " +
                            std::to_string(static_cast<long long>(lattice.columns)) + ".");
    }
    s.rows = static_cast<int>(lattice.rows);
    s.columns = static_cast<int>(lattice.columns);
}

// One pass over all nodes, so that a plan knows how far a reverse
// transformation can wander from the region.  A shift that is no number
// counts as unbounded.
void SourceGrid::find_largest_shifts() {
    const double scale = headers_.radians() ? kSecondsPerRadian : 1.0;
    std::vector<NodeValues> row;
    for (std::size_t i = 0; i < headers_.sub_grids.size(); ++i) {
        SubGridHeader& s = headers_.sub_grids[i];
        double latitude = 0, longitude = 0;
        auto grow = [](double& largest, double shift) {
            if (!(shift <= largest)) largest = std::isnan(shift) ? HUGE_VAL : shift;
        };
        for (int r = 0; r < s.rows; ++r) {
            read_row(i, r, 0, s.columns, row);
            for (const NodeValues& node : row) {
                grow(latitude, std::fabs(node[0] * scale));
                grow(longitude, std::fabs(node[1] * scale));
            }
        }
        s.largest_latitude_shift = latitude;
        s.largest_longitude_shift = longitude;
    }
}

void SourceGrid::read_row(std::size_t index, int row, int first_column, int count, std::vector<NodeValues>& out) {
    const SubGridHeader& s = headers_.sub_grids.at(index);
    out.resize(static_cast<std::size_t>(count));
    const std::int64_t first = static_cast<std::int64_t>(row) * s.columns + first_column;
    if (headers_.layout == SourceLayout::Ascii) {
        char line[kLineLimit + 1];
        // Each node line is found by its number, as an interpolating reader
        // finds it: all are as long as the first (42 bytes with CR LF, 41
        // with a line feed alone).
        for (std::size_t n = 0; n < out.size(); ++n) {
            const std::int64_t position = s.node_start + (first + static_cast<std::int64_t>(n)) * node_line_size_;
            // After a whole line the stream is already there, and a seek
            // would throw away the stream's buffer.
            const bool there = ftello(file_) == position;
            if ((!there && fseeko(file_, position, SEEK_SET) != 0) || std::fgets(line, sizeof line, file_) == nullptr ||
                !parse_node_line(line, out[n]))
                throw GridError("A node line of sub-grid " + trimmed(s.name) + " in " + path_ +
                                " holds fewer than four numbers.");
        }
        return;
    }
    std::vector<unsigned char> records;
    read_row_records(index, row, first_column, count, records);
    for (std::size_t n = 0; n < out.size(); ++n)
        for (int k = 0; k < 4; ++k) out[n][static_cast<std::size_t>(k)] = little_endian_float(&records[n * 16 + 4 * k]);
}

void SourceGrid::read_row_records(std::size_t index, int row, int first_column, int count,
                                  std::vector<unsigned char>& out) {
    const SubGridHeader& s = headers_.sub_grids.at(index);
    out.resize(static_cast<std::size_t>(count) * kNodeRecordSize);
    if (headers_.layout == SourceLayout::Ascii) {
        std::vector<NodeValues> nodes;
        read_row(index, row, first_column, count, nodes);
        for (std::size_t n = 0; n < nodes.size(); ++n)
            for (int k = 0; k < 4; ++k) {
                const std::uint32_t bits = std::bit_cast<std::uint32_t>(nodes[n][static_cast<std::size_t>(k)]);
                for (int b = 0; b < 4; ++b) out[n * 16 + 4 * k + b] = static_cast<unsigned char>(bits >> (8 * b));
            }
        return;
    }
    const std::int64_t first = static_cast<std::int64_t>(row) * s.columns + first_column;
    if (fseeko(file_, s.node_start + first * kNodeRecordSize, SEEK_SET) != 0 ||
        std::fread(out.data(), 1, out.size(), file_) != out.size())
        throw GridError("The nodes of sub-grid " + trimmed(s.name) + " cannot be read from " + path_ + ".");
}

}  // namespace meltro::extract
