#include "grid/grid_index.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <vector>

#include "geodesy/c_number_locale.h"
#include "geodesy/constants.h"
#include "grid/grid_file.h"
#include "grid/ntv2_layout.h"
#include "grid/sub_grid_search.h"
#include "ntv2_lattice.h"
#include "ntv2_node_lines.h"

namespace meltro {
namespace {

using ntv2::kKeywordSize;
using ntv2::kValueSize;

// Reads the file in order, as a stream: a read that comes up short fails.
class BinaryCursor {
public:
    BinaryCursor(GridFile& file, std::int64_t position) : file_(file), position_(position) {}

    bool read(void* out, std::size_t size) {
        if (!file_.read_exact(position_, out, size)) return false;
        position_ += static_cast<std::int64_t>(size);
        return true;
    }
    bool skip(std::int64_t size) { position_ += size; return true; }
    bool integer(std::int32_t& value) {
        unsigned char bytes[4];
        if (!read(bytes, sizeof bytes)) return false;
        value = ntv2::little_endian_int32(bytes);
        return true;
    }
    // An 8-character keyword, read and not compared, then the value.
    bool text_record(char (&value)[9]) {
        unsigned char keyword[kKeywordSize];
        if (!read(keyword, sizeof keyword) || !read(value, kValueSize)) return false;
        value[8] = '\0';
        return true;
    }
    // True when the record at the current position begins with `keyword`;
    // the position stays.
    bool at_keyword(const char* keyword) {
        char bytes[kKeywordSize];
        const std::size_t got = file_.read_at(position_, bytes, sizeof bytes);
        return ntv2::starts_with_keyword(bytes, got, keyword);
    }
    bool real_record(double& value) {
        unsigned char record[kKeywordSize + kValueSize];
        if (!read(record, sizeof record)) return false;
        value = ntv2::little_endian_double(record + kKeywordSize);
        return true;
    }
    bool integer_record(std::int32_t& value, GridLayout layout) {
        unsigned char keyword[kKeywordSize];
        if (!read(keyword, sizeof keyword) || !integer(value)) return false;
        if (layout == GridLayout::BinaryPadded) skip(4);
        return true;
    }
    std::int64_t position() const { return position_; }

private:
    GridFile& file_;
    std::int64_t position_;
};

// Reads an ASCII grid line by line, each line as fgets reads it.
class AsciiCursor {
public:
    AsciiCursor(GridFile& file, std::int64_t position) : file_(file), position_(position) {}

    bool line(std::string& text) {
        text = file_.read_line(position_, ntv2::kLineLimit);
        position_ += static_cast<std::int64_t>(text.size());
        return !text.empty();
    }
    // Keyword, optional blanks, a decimal integer.
    bool integer_line(std::int32_t& value) {
        std::string text;
        if (!line(text) || text.size() <= kKeywordSize) return false;
        const char* start = text.c_str() + kKeywordSize;
        char* end = nullptr;
        errno = 0;
        const long parsed = std::strtol(start, &end, 10);
        if (end == start || errno == ERANGE || parsed < INT32_MIN || parsed > INT32_MAX) return false;
        value = static_cast<std::int32_t>(parsed);
        return true;
    }
    // Keyword, optional blanks, a decimal number.
    bool real_line(double& value) {
        std::string text;
        if (!line(text) || text.size() <= kKeywordSize) return false;
        const char* start = text.c_str() + kKeywordSize;
        char* end = nullptr;
        value = std::strtod(start, &end);
        return end != start;
    }
    // The value is columns 9 to 16 as they stand, line end included, so
    // "RADIANS" without its trailing blank does not read as "RADIANS ".
    bool text_line(char (&value)[9]) {
        std::string text;
        if (!line(text)) return false;
        std::memset(value, ' ', kValueSize);
        value[8] = '\0';
        for (std::size_t i = kKeywordSize; i < text.size() && i < kKeywordSize + kValueSize; ++i)
            value[i - kKeywordSize] = text[i];
        return true;
    }
    // True when the line at the current position begins with `keyword`;
    // the position stays.
    bool at_keyword(const char* keyword) {
        const std::string text = file_.read_line(position_, ntv2::kLineLimit);
        return ntv2::starts_with_keyword(text.data(), text.size(), keyword);
    }
    bool at_end_of_file() const { return position_ >= file_.length(); }
    std::int64_t position() const { return position_; }
    void set_position(std::int64_t position) { position_ = position; }

private:
    GridFile& file_;
    std::int64_t position_;
};

void copy_bounded(char* target, std::size_t capacity, const char* text) {
    std::strncpy(target, text, capacity - 1);
    target[capacity - 1] = '\0';
}

void radians_to_seconds(SubGridRecord& s) {
    for (double* value : {&s.S_LAT, &s.N_LAT, &s.E_LONG, &s.W_LONG, &s.LAT_INC, &s.LONG_INC})
        *value *= kSecondsPerRadian;
}

// A sub-grid whose limits and spacings (arc-seconds) describe exactly the
// lattice its count holds.
bool describes_its_lattice(const SubGridRecord& s, bool radians) {
    const common::SubGridLimits limits{s.S_LAT, s.N_LAT, s.E_LONG, s.W_LONG, s.LAT_INC, s.LONG_INC};
    common::Lattice lattice;
    return common::check_lattice(limits, s.GS_COUNT, radians ? kSecondsPerRadian : 1.0, lattice) ==
           common::LatticeFault::kNone;
}

int read_binary(GridState& state, GridFile& file) {
    GridFileRecord& g = *state.grid;
    BinaryCursor in(file, 0);

    unsigned char keyword[kKeywordSize];
    if (!in.read(keyword, sizeof keyword) || !in.integer(g.NUM_OREC)) return ST_GRID_ERROR;
    // The 4 bytes after NUM_OREC tell the layout: the next keyword when the
    // integers carry no padding (the obsolete 12-byte records), else padding.
    unsigned char probe[4];
    if (!in.read(probe, sizeof probe)) return ST_GRID_ERROR;
    if (std::memcmp(probe, "NUM_", 4) == 0) {
        file.layout = GridLayout::BinaryObsolete;
        unsigned char rest[4];
        if (!in.read(rest, sizeof rest) || !in.integer(g.NUM_SREC)) return ST_GRID_ERROR;
        if (!in.integer_record(g.NUM_FILE, file.layout)) return ST_GRID_ERROR;
    } else {
        if (!in.integer_record(g.NUM_SREC, file.layout) || !in.integer_record(g.NUM_FILE, file.layout))
            return ST_GRID_ERROR;
    }
    if (!in.text_record(g.GS_TYPE) || !in.text_record(g.VERSION) || !in.text_record(g.SYSTEM_F) ||
        !in.text_record(g.SYSTEM_T))
        return ST_GRID_ERROR;
    if (!in.real_record(g.MAJOR_F) || !in.real_record(g.MINOR_F) || !in.real_record(g.MAJOR_T) ||
        !in.real_record(g.MINOR_T))
        return ST_GRID_ERROR;
    if (g.NUM_FILE < 0) return ST_GRID_ERROR;

    const bool radians = ntv2::is_radians(g.GS_TYPE);
    // Grown as headers are read, never sized from the count alone: a
    // corrupt count cannot ask for more memory than the file could hold.
    for (std::int32_t i = 0; i < g.NUM_FILE; ++i) {
        SubGridRecord s{};
        // Each header stands where the counts before it put it: right
        // after the overview, or after the previous sub-grid's nodes.
        if (!in.at_keyword(ntv2::kSubGridKeyword)) return ST_GRID_ERROR;
        if (!in.text_record(s.SUB_NAME) || !in.text_record(s.PARENT) || !in.text_record(s.CREATED) ||
            !in.text_record(s.UPDATED))
            return ST_GRID_ERROR;
        for (double* value : {&s.S_LAT, &s.N_LAT, &s.E_LONG, &s.W_LONG, &s.LAT_INC, &s.LONG_INC})
            if (!in.real_record(*value)) return ST_GRID_ERROR;
        if (!in.integer_record(s.GS_COUNT, file.layout)) return ST_GRID_ERROR;
        // A negative count would send the reader back over the same header
        // again and again.
        if (s.GS_COUNT < 0) return ST_GRID_ERROR;
        if (radians) radians_to_seconds(s);
        if (!describes_its_lattice(s, radians)) return ST_GRID_ERROR;
        if (in.position() > INT32_MAX) return ST_GRID_NOT_OPENED;  // beyond what a node offset can hold
        s.node_offset = static_cast<std::int32_t>(in.position());
        in.skip(static_cast<std::int64_t>(s.GS_COUNT) * ntv2::kNodeRecordSize);
        // A file cut short (a copy broken off) is found now, not point by
        // point as each missing node is met.
        if (in.position() > file.length()) return ST_BINARY_SHIFTS;
        state.sub_grids.push_back(s);
    }
    // The end record follows the last sub-grid's nodes: a count one too
    // large or too small in the last sub-grid moves it.
    if (!in.at_keyword(ntv2::kEndKeyword)) return ST_GRID_ERROR;
    return ST_OK;
}

using common::NodeLines;

// The node lines of a sub-grid's block, checked once when the grid opens,
// from the bytes the file holds in memory or read a block at a time.
NodeLines check_node_lines(GridFile& file, std::int64_t start, std::int64_t count, std::int64_t line_size,
                           std::int64_t end_size, bool ends_file, std::int64_t& next) {
    const common::GridBytes read = [&file](std::int64_t position, std::size_t wanted, std::vector<char>& buffer,
                                           std::size_t& got) -> const char* {
        if (const unsigned char* held = file.held_bytes(position, wanted)) {
            got = wanted;
            return reinterpret_cast<const char*>(held);
        }
        buffer.resize(wanted);
        got = file.read_at(position, buffer.data(), wanted);
        return buffer.data();
    };
    return common::check_node_lines(read, start, count, line_size, end_size, ends_file, next);
}

int read_ascii(GridState& state, GridFile& file) {
    GridFileRecord& g = *state.grid;
    AsciiCursor in(file, 0);
    if (!in.integer_line(g.NUM_OREC) || !in.integer_line(g.NUM_SREC) || !in.integer_line(g.NUM_FILE))
        return ST_GRID_ERROR;
    if (!in.text_line(g.GS_TYPE) || !in.text_line(g.VERSION) || !in.text_line(g.SYSTEM_F) ||
        !in.text_line(g.SYSTEM_T))
        return ST_GRID_ERROR;
    if (!in.real_line(g.MAJOR_F) || !in.real_line(g.MINOR_F) || !in.real_line(g.MAJOR_T) ||
        !in.real_line(g.MINOR_T))
        return ST_GRID_ERROR;
    if (g.NUM_FILE < 0) return ST_GRID_ERROR;

    const bool radians = ntv2::is_radians(g.GS_TYPE);
    // The node lines' length, line end included, taken from the file's
    // first node line (0 until it is met), and the length of that end.
    std::int64_t line_size = 0, end_size = 0;
    for (std::int32_t i = 0; i < g.NUM_FILE; ++i) {
        SubGridRecord s{};
        // Each header stands where the counts before it put it: right
        // after the overview, or after the previous sub-grid's node lines.
        if (!in.at_keyword(ntv2::kSubGridKeyword)) return ST_GRID_ERROR;
        if (!in.text_line(s.SUB_NAME) || !in.text_line(s.PARENT) || !in.text_line(s.CREATED) ||
            !in.text_line(s.UPDATED))
            return ST_GRID_ERROR;
        for (double* value : {&s.S_LAT, &s.N_LAT, &s.E_LONG, &s.W_LONG, &s.LAT_INC, &s.LONG_INC})
            if (!in.real_line(*value)) return ST_GRID_ERROR;
        if (!in.integer_line(s.GS_COUNT) || s.GS_COUNT < 0) return ST_GRID_ERROR;
        if (radians) radians_to_seconds(s);
        if (!describes_its_lattice(s, radians)) return ST_GRID_ERROR;
        s.node_position = in.position();
        const bool last = i == g.NUM_FILE - 1;
        if (s.GS_COUNT > 0 && line_size == 0) {
            const std::string first = file.read_line(s.node_position, ntv2::kLineLimit);
            if (first.empty()) return ST_ASCII_SHIFTS;
            if (first.back() != '\n') {
                // Longer than any line read, or the file's last line.
                if (s.node_position + static_cast<std::int64_t>(first.size()) < file.length()) return ST_GRID_ERROR;
                if (!(last && s.GS_COUNT == 1)) return ST_ASCII_SHIFTS;
                in.set_position(file.length());
                state.sub_grids.push_back(s);
                continue;
            }
            line_size = static_cast<std::int64_t>(first.size());
            end_size = first.size() >= 2 && first[first.size() - 2] == '\r' ? 2 : 1;
        }
        std::int64_t next = s.node_position;
        if (s.GS_COUNT > 0) {
            switch (check_node_lines(file, s.node_position, s.GS_COUNT, line_size, end_size, last, next)) {
                case NodeLines::Whole: break;
                // A file cut short is found now, not point by point.
                case NodeLines::CutOff: return ST_ASCII_SHIFTS;
                case NodeLines::Misplaced: return ST_GRID_ERROR;
            }
        }
        in.set_position(next);
        state.sub_grids.push_back(s);
    }
    // The end line follows the last sub-grid's node lines, unless the file
    // ends there: a line more is a node the count leaves out.
    if (!in.at_end_of_file() && !in.at_keyword(ntv2::kEndKeyword)) return ST_GRID_ERROR;
    if (line_size > 0) file.node_line_size = line_size;
    return ST_OK;
}

}  // namespace

int build_grid_index(GridState& state, const char* path, const char* type) {
    const CNumberLocale decimal_point;
    state.grid = std::make_unique<GridFileRecord>();
    state.sub_grids.clear();
    state.nesting = {};
    state.last_sub_grid_path.clear();
    state.grid_file.reset();
    GridFileRecord& g = *state.grid;
    const char* name = path != nullptr ? path : "";
    copy_bounded(g.file_name, sizeof g.file_name, name);
    copy_bounded(g.file_type, sizeof g.file_type, type != nullptr ? type : "");

    // A binary file is taken for the current layout until its first
    // integer record shows the obsolete one.
    GridLayout layout;
    if (type != nullptr && strcasecmp(type, "asc") == 0) layout = GridLayout::Ascii;
    else if (type != nullptr && strcasecmp(type, "gsb") == 0) layout = GridLayout::BinaryPadded;
    else return ST_GRID_TYPE;

    // A path longer than the record can hold cannot be kept open under its name.
    if (std::strlen(name) >= sizeof g.file_name) return ST_GRID_NOT_OPENED;
    state.grid_file = GridFile::open(name, state.paths == GridPaths::Quick);
    if (!state.grid_file) return ST_GRID_NOT_OPENED;
    state.grid_file->layout = layout;

    const int result = layout == GridLayout::Ascii ? read_ascii(state, *state.grid_file)
                                                   : read_binary(state, *state.grid_file);
    g.sub_grids = state.sub_grids.data();
    if (result == ST_OK) state.nesting = nesting_of(state.sub_grids);
    return result;
}

}  // namespace meltro
