#include "ntv2_headers.h"

#include <bit>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "c_numbers.h"
#include "ntv2_node_lines.h"

namespace meltro::common {

const char* GridFileBytes::bytes(std::int64_t position, std::size_t wanted, std::vector<char>& buffer,
                                 std::size_t& got) {
    buffer.resize(wanted);
    got = read_at(position, buffer.data(), wanted);
    return buffer.data();
}

bool Ntv2Headers::radians() const { return std::memcmp(gs_type.data(), "RADIANS ", gs_type.size()) == 0; }

namespace {

constexpr std::size_t kKeywordSize = 8;
constexpr std::size_t kValueSize = 8;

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

const char* const kLimitNames[] = {"S_LAT", "N_LAT", "E_LONG", "W_LONG", "LAT_INC", "LONG_INC"};

// Stops the reading at the first fault: the reader's functions return
// false once `reading` holds one.
class Reader {
public:
    Reader(GridFileBytes& file, Ntv2Reading& reading) : file_(file), reading_(reading) {}

    std::int64_t position() const { return position_; }
    void seek(std::int64_t position) { position_ = position; }
    bool at_end_of_file() const { return position_ >= file_.length(); }

    bool fail(Ntv2Fault fault, const char* field = "") {
        reading_.fault = fault;
        reading_.field = field;
        return false;
    }

    // --- Binary records: an 8-byte keyword, read and not compared, then
    // the value.
    bool bytes(void* out, std::size_t size) {
        const bool whole = file_.read_at(position_, out, size) == size;
        position_ += static_cast<std::int64_t>(size);
        return whole;
    }
    bool binary_text(Ntv2Text& value, const char* field) {
        unsigned char keyword[kKeywordSize];
        // The value is read where it stands, as far as the file holds it.
        if (!bytes(keyword, sizeof keyword) || !bytes(value.data(), kValueSize)) return fail(Ntv2Fault::kShortHeader, field);
        return true;
    }
    bool binary_real(double& value, const char* field) {
        unsigned char record[kKeywordSize + kValueSize];
        if (!bytes(record, sizeof record)) return fail(Ntv2Fault::kShortHeader, field);
        value = little_endian_double(record + kKeywordSize);
        return true;
    }
    // Padded to 8 bytes, except in the obsolete layout.
    bool binary_integer(std::int32_t& value, bool padded, const char* field) {
        unsigned char record[kKeywordSize + kValueSize];
        if (!bytes(record, padded ? 16 : 12)) return fail(Ntv2Fault::kShortHeader, field);
        value = little_endian_int32(record + kKeywordSize);
        return true;
    }
    bool binary_at_keyword(const char* keyword) {
        char record[kKeywordSize];
        const std::size_t got = file_.read_at(position_, record, sizeof record);
        return starts_with_keyword(record, got, keyword);
    }

    // --- ASCII lines: the keyword, then the value from column 9.
    // A line longer than any header line (kNtv2LineLimit characters and no
    // line end, before the end of the file) comes back empty: the rest of
    // it would be taken for the next record.
    std::string line() {
        std::string text = file_.read_line(position_, kNtv2LineLimit);
        position_ += static_cast<std::int64_t>(text.size());
        if (text.size() == kNtv2LineLimit && text.back() != '\n' && position_ < file_.length()) return {};
        return text;
    }
    // Optional blanks, a decimal integer.
    bool ascii_integer(std::int32_t& value, const char* field) {
        const std::string text = line();
        if (text.size() <= kKeywordSize) return fail(Ntv2Fault::kShortHeader, field);
        const char* start = text.c_str() + kKeywordSize;
        char* end = nullptr;
        errno = 0;
        const long parsed = std::strtol(start, &end, 10);
        if (end == start || errno == ERANGE || parsed < INT32_MIN || parsed > INT32_MAX)
            return fail(Ntv2Fault::kShortHeader, field);
        value = static_cast<std::int32_t>(parsed);
        return true;
    }
    // Optional blanks, a decimal number with the decimal point.
    bool ascii_real(double& value, const char* field) {
        const std::string text = line();
        if (text.size() <= kKeywordSize) return fail(Ntv2Fault::kShortHeader, field);
        const char* start = text.c_str() + kKeywordSize;
        char* end = nullptr;
        const double parsed = strtod_l(start, &end, c_numeric_locale());
        if (end == start) return fail(Ntv2Fault::kShortHeader, field);
        value = parsed;
        return true;
    }
    // Columns 9 to 16 as they stand, line end included, blank-padded: a
    // value "RADIANS" without its trailing blank is not "RADIANS ".
    bool ascii_text(Ntv2Text& value, const char* field) {
        const std::string text = line();
        if (text.empty()) return fail(Ntv2Fault::kShortHeader, field);
        value.fill(' ');
        for (std::size_t i = kKeywordSize; i < text.size() && i < kKeywordSize + kValueSize; ++i)
            value[i - kKeywordSize] = text[i];
        return true;
    }
    bool ascii_at_keyword(const char* keyword) {
        const std::string text = file_.read_line(position_, kNtv2LineLimit);
        return starts_with_keyword(text.data(), text.size(), keyword);
    }

    GridFileBytes& file() { return file_; }

private:
    GridFileBytes& file_;
    Ntv2Reading& reading_;
    std::int64_t position_ = 0;
};

// The limits in arc-seconds and the lattice they describe with the count: the
// node of a row and column is found by counting, so a header that disagrees
// with its count would send a point to another sub-grid's nodes.
bool check_sub_grid(Ntv2SubGrid& s, bool radians, Reader& in, Ntv2Reading& reading) {
    reading.header = s;
    if (s.gs_count < 0) return in.fail(Ntv2Fault::kNegativeNodeCount);
    for (int i = 0; i < 6; ++i) s.seconds[i] = radians ? s.raw[i] * kSecondsPerRadian : s.raw[i];
    const SubGridLimits limits{s.seconds[kSouth], s.seconds[kNorth], s.seconds[kEast], s.seconds[kWest],
                               s.seconds[kLatitudeSpacing], s.seconds[kLongitudeSpacing]};
    reading.lattice = check_lattice(limits, s.gs_count, radians ? kSecondsPerRadian : 1.0, s.lattice);
    reading.header = s;
    if (reading.lattice != LatticeFault::kNone) return in.fail(Ntv2Fault::kLattice);
    return true;
}

bool read_binary(Reader& in, Ntv2Headers& g, Ntv2Reading& reading) {
    unsigned char start[16];
    if (!in.bytes(start, sizeof start)) return in.fail(Ntv2Fault::kShortHeader, "NUM_OREC");
    g.num_orec = little_endian_int32(start + kKeywordSize);
    // The 4 bytes after NUM_OREC tell the layout: the next keyword when the
    // integers carry no padding (the obsolete 12-byte records), else padding.
    const bool padded = std::memcmp(start + 12, "NUM_", 4) != 0;
    g.layout = padded ? Ntv2Layout::Binary : Ntv2Layout::ObsoleteBinary;
    in.seek(padded ? 16 : 12);
    if (!in.binary_integer(g.num_srec, padded, "NUM_SREC") || !in.binary_integer(g.num_file, padded, "NUM_FILE") ||
        !in.binary_text(g.gs_type, "GS_TYPE") || !in.binary_text(g.version, "VERSION") ||
        !in.binary_text(g.system_f, "SYSTEM_F") || !in.binary_text(g.system_t, "SYSTEM_T") ||
        !in.binary_real(g.major_f, "MAJOR_F") || !in.binary_real(g.minor_f, "MINOR_F") ||
        !in.binary_real(g.major_t, "MAJOR_T") || !in.binary_real(g.minor_t, "MINOR_T"))
        return false;
    if (g.num_file < 0) return in.fail(Ntv2Fault::kNegativeSubGridCount);

    // Grown as headers are read, never sized from the count alone: a
    // corrupt count cannot ask for more memory than the file holds.
    for (std::int32_t i = 0; i < g.num_file; ++i) {
        reading.sub_grid = static_cast<std::size_t>(i);
        // Each header stands where the counts before it put it: right after
        // the overview, or after the previous sub-grid's nodes.
        if (!in.binary_at_keyword(kSubGridKeyword)) return in.fail(Ntv2Fault::kMisplacedHeader);
        Ntv2SubGrid s;
        if (!in.binary_text(s.name, "SUB_NAME") || !in.binary_text(s.parent, "PARENT") ||
            !in.binary_text(s.created, "CREATED") || !in.binary_text(s.updated, "UPDATED"))
            return false;
        for (int k = 0; k < 6; ++k)
            if (!in.binary_real(s.raw[k], kLimitNames[k])) return false;
        if (!in.binary_integer(s.gs_count, padded, "GS_COUNT")) return false;
        if (!check_sub_grid(s, g.radians(), in, reading)) return false;
        s.node_start = in.position();
        reading.header = s;
        // A file cut short (a copy broken off) is found now, not point by
        // point as each missing node is met.
        const std::int64_t end = s.node_start + static_cast<std::int64_t>(s.gs_count) * kNtv2NodeRecordSize;
        if (end > in.file().length()) return in.fail(Ntv2Fault::kNodesCutOff);
        in.seek(end);
        g.sub_grids.push_back(s);
    }
    // The end record follows the last sub-grid's nodes: a count one too
    // large or too small in the last sub-grid moves it.
    reading.sub_grid = g.sub_grids.size();
    if (!in.binary_at_keyword(kEndKeyword)) return in.fail(Ntv2Fault::kMisplacedEnd);
    return true;
}

bool read_ascii(Reader& in, Ntv2Headers& g, Ntv2Reading& reading) {
    g.layout = Ntv2Layout::Ascii;
    if (!in.ascii_integer(g.num_orec, "NUM_OREC") || !in.ascii_integer(g.num_srec, "NUM_SREC") ||
        !in.ascii_integer(g.num_file, "NUM_FILE") || !in.ascii_text(g.gs_type, "GS_TYPE") ||
        !in.ascii_text(g.version, "VERSION") || !in.ascii_text(g.system_f, "SYSTEM_F") ||
        !in.ascii_text(g.system_t, "SYSTEM_T") || !in.ascii_real(g.major_f, "MAJOR_F") ||
        !in.ascii_real(g.minor_f, "MINOR_F") || !in.ascii_real(g.major_t, "MAJOR_T") ||
        !in.ascii_real(g.minor_t, "MINOR_T"))
        return false;
    if (g.num_file < 0) return in.fail(Ntv2Fault::kNegativeSubGridCount);

    // The node lines' length, line end included, taken from the file's
    // first node line (0 until it is met), and the length of that end.
    std::int64_t line_size = 0, end_size = 0;
    const GridBytes read = [&in](std::int64_t position, std::size_t wanted, std::vector<char>& buffer,
                                 std::size_t& got) { return in.file().bytes(position, wanted, buffer, got); };
    for (std::int32_t i = 0; i < g.num_file; ++i) {
        reading.sub_grid = static_cast<std::size_t>(i);
        if (!in.ascii_at_keyword(kSubGridKeyword)) return in.fail(Ntv2Fault::kMisplacedHeader);
        Ntv2SubGrid s;
        if (!in.ascii_text(s.name, "SUB_NAME") || !in.ascii_text(s.parent, "PARENT") ||
            !in.ascii_text(s.created, "CREATED") || !in.ascii_text(s.updated, "UPDATED"))
            return false;
        for (int k = 0; k < 6; ++k)
            if (!in.ascii_real(s.raw[k], kLimitNames[k])) return false;
        if (!in.ascii_integer(s.gs_count, "GS_COUNT")) return false;
        if (!check_sub_grid(s, g.radians(), in, reading)) return false;
        s.node_start = in.position();
        reading.header = s;
        const bool last = i == g.num_file - 1;
        std::int64_t next = s.node_start;
        if (s.gs_count > 0 && line_size == 0) {
            const std::string first = in.file().read_line(s.node_start, kNtv2LineLimit);
            if (first.empty()) return in.fail(Ntv2Fault::kNodesCutOff);
            if (first.back() != '\n') {
                // Longer than any line read, or the file's last line.
                if (s.node_start + static_cast<std::int64_t>(first.size()) < in.file().length())
                    return in.fail(Ntv2Fault::kNodeLineTooLong);
                if (!(last && s.gs_count == 1)) return in.fail(Ntv2Fault::kNodesCutOff);
                next = in.file().length();
            } else {
                line_size = static_cast<std::int64_t>(first.size());
                end_size = first.size() >= 2 && first[first.size() - 2] == '\r' ? 2 : 1;
            }
        }
        if (s.gs_count > 0 && line_size > 0) {
            switch (check_node_lines(read, s.node_start, s.gs_count, line_size, end_size, last, next)) {
                case NodeLines::Whole: break;
                // A file cut short is found now, not point by point.
                case NodeLines::CutOff: return in.fail(Ntv2Fault::kNodesCutOff);
                case NodeLines::Misplaced: return in.fail(Ntv2Fault::kNodeLinesMisplaced);
            }
        }
        in.seek(next);
        g.sub_grids.push_back(s);
    }
    g.node_line_size = line_size;
    // The end line follows the last sub-grid's node lines, unless the file
    // ends there: a line more is a node the count leaves out.
    reading.sub_grid = g.sub_grids.size();
    if (!in.at_end_of_file() && !in.ascii_at_keyword(kEndKeyword)) return in.fail(Ntv2Fault::kMisplacedEnd);
    return true;
}

}  // namespace

Ntv2Reading read_ntv2_headers(GridFileBytes& file, bool ascii, Ntv2Headers& headers) {
    Ntv2Reading reading;
    Reader in(file, reading);
    if (ascii) read_ascii(in, headers, reading);
    else read_binary(in, headers, reading);
    return reading;
}

}  // namespace meltro::common
