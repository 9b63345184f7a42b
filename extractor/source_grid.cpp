/*
 * Opens an NTv2 grid, checks its headers and gives out node rows as values or as 16-byte records.
 * Opening fills a SourceGrid in a fixed order: length, headers through the shared reader, then one
 * pass over the nodes for the largest shifts, which needs the headers. Faults found in the file
 * are thrown as GridError naming it. read_row and read_row_records then serve rows from either
 * kind of layout, each handing the other the one it does not read itself. They share one stream
 * and its position, so one object cannot serve two threads at once.
 */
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

using common::kNtv2NodeRecordSize;
constexpr std::size_t kLineLimit = common::kNtv2LineLimit;

bool has_extension(const std::string& path, const char* extension) {
    const auto dot = path.find_last_of('.');
    const auto slash = path.find_last_of('/');
    // A dot ahead of the last slash belongs to a directory: data.v2/grid has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
    return strcasecmp(path.c_str() + dot + 1, extension) == 0;
}



// The source file as the shared NTv2 reader reads it.
class SourceBytes final : public common::GridFileBytes {
public:
    // Borrows the stream: closing it stays with the SourceGrid, which must outlive this object.
    SourceBytes(std::FILE* file, std::int64_t length) : file_(file), length_(length) {}
    std::int64_t length() const override { return length_; }
    std::size_t read_at(std::int64_t position, void* out, std::size_t size) override {
        if (fseeko(file_, position, SEEK_SET) != 0) return 0;
        return std::fread(out, 1, size, file_);
    }
    std::string read_line(std::int64_t position, std::size_t limit) override {
        std::string line(limit, '\0');
        // Cut to what was read, then after the first line feed, which is kept; a line with no feed
        // within limit bytes comes back without one, so the two can be told apart.
        line.resize(read_at(position, line.data(), limit));
        const auto feed = line.find('\n');
        if (feed != std::string::npos) line.resize(feed + 1);
        return line;
    }

private:
    std::FILE* file_;
    std::int64_t length_;
};

SubGridHeader sub_grid_header(const common::Ntv2SubGrid& read) {
    SubGridHeader s;
    // Copies the shared reader's part only; the two largest shifts stay 0 until
    // find_largest_shifts fills them.
    static_cast<common::Ntv2SubGrid&>(s) = read;
    s.rows = static_cast<int>(read.lattice.rows);
    s.columns = static_cast<int>(read.lattice.columns);
    return s;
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
    // The stream now has one owner; otherwise both destructors would close it.
    other.file_ = nullptr;
}

SourceGrid& SourceGrid::operator=(SourceGrid&& other) noexcept {
    // Without this test a self-assignment would close the stream and leave the object with none.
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
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) throw GridError("The grid file " + path + " cannot be opened: " + std::strerror(errno) + ".");
    return read(file, path, ascii);
}

SourceGrid SourceGrid::read(std::FILE* file, const std::string& name, bool ascii) {
    SourceGrid grid;
    grid.path_ = name;
    // From here the grid owns the stream, so each throw below closes it through the destructor;
    // the caller must not close it.
    grid.file_ = file;
    if (fseeko(grid.file_, 0, SEEK_END) != 0 || (grid.length_ = ftello(grid.file_)) < 0)
        throw GridError("The grid file " + name + " cannot be read.");
    // Headers first: the pass over the nodes needs each sub-grid's start, shape and unit, and in
    // an ASCII grid the length of a node line.
    grid.read_headers(ascii);
    grid.find_largest_shifts();
    return grid;
}

void SourceGrid::misplaced_header(std::size_t index) const {
    // index is the sub-grid whose header was expected, so the one before it names the place; that
    // one must already be in headers_.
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

void SourceGrid::read_headers(bool ascii) {
    SourceBytes bytes(file_, length_);
    common::Ntv2Headers read;
    const common::Ntv2Reading reading = common::read_ntv2_headers(bytes, ascii, read);
    GridHeaders& g = headers_;
    g.layout = read.layout;
    g.num_orec = read.num_orec;
    g.num_srec = read.num_srec;
    g.gs_type = read.gs_type;
    g.version = read.version;
    g.system_f = read.system_f;
    g.system_t = read.system_t;
    g.major_f = read.major_f;
    g.minor_f = read.minor_f;
    g.major_t = read.major_t;
    g.minor_t = read.minor_t;
    // Copied even when the reading failed, because misplaced_header and misplaced_end name
    // sub-grids out of headers_. The refusal therefore comes last.
    for (const common::Ntv2SubGrid& s : read.sub_grids) g.sub_grids.push_back(sub_grid_header(s));
    if (read.node_line_size > 0) node_line_size_ = read.node_line_size;
    if (!reading) refuse(reading);
}

// What the reader found wrong, in words that name the file and the sub-grid.
void SourceGrid::refuse(const common::Ntv2Reading& reading) const {
    using common::Ntv2Fault;
    const std::string name = trimmed(reading.header.name);
    switch (reading.fault) {
        case Ntv2Fault::kNone:
            // Goes on to the general message at the end, as a fault with no case here would, so
            // refuse never returns.
            break;
        case Ntv2Fault::kShortHeader:
            throw GridError("The grid file " + path_ + " ends or is unreadable in its header at " + reading.field +
                            ".");
        case Ntv2Fault::kNegativeSubGridCount:
            throw GridError("The grid file " + path_ + " gives a negative number of sub-grids.");
        case Ntv2Fault::kMisplacedHeader:
            // Throws on every path, so control never runs into the next case; the same holds for
            // refuse_lattice and misplaced_end.
            misplaced_header(reading.sub_grid);
        case Ntv2Fault::kNegativeNodeCount:
            throw GridError("Sub-grid " + name + " of " + path_ + " gives a negative node count.");
        case Ntv2Fault::kLattice:
            refuse_lattice(reading);
        case Ntv2Fault::kNodesCutOff:
            throw GridError("The nodes of sub-grid " + name + " are cut off: " + path_ + " ends before them.");
        case Ntv2Fault::kNodeLineTooLong:
            throw GridError("The first node line of sub-grid " + name + " in " + path_ +
                            " is longer than any node line.");
        case Ntv2Fault::kNodeLinesMisplaced:
            throw GridError("The node lines of sub-grid " + name + " in " + path_ +
                            " are not where its count puts them: a line is missing or added, or is not as long as "
                            "the file's other node lines.");
        case Ntv2Fault::kMisplacedEnd:
            misplaced_end();
    }
    throw GridError("The grid file " + path_ + " cannot be read.");
}

// A sub-grid's limits, spacings and node count must describe one lattice:
// the node of a row and column is found by counting, so a header that
// disagrees with its count would send a copy to another sub-grid's nodes.
void SourceGrid::refuse_lattice(const common::Ntv2Reading& reading) const {
    const common::Ntv2SubGrid& s = reading.header;
    const std::string name = "Sub-grid " + trimmed(s.name) + " of " + path_;
    switch (reading.lattice) {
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
                            std::to_string(static_cast<long long>(s.lattice.rows)) + " by " +
                            std::to_string(static_cast<long long>(s.lattice.columns)) + ".");
    }
    throw GridError(name + " describes no lattice of its nodes.");
}

// One pass over all nodes, so that a plan knows how far a reverse
// transformation can wander from the region.  A shift that is no number
// counts as unbounded.
void SourceGrid::find_largest_shifts() {
    // Brings radians to arc-seconds, the unit of the margins: a shift of 0.00001 radians counts as
    // about 2.06.
    const double scale = headers_.radians() ? kSecondsPerRadian : 1.0;
    std::vector<NodeValues> row;
    for (std::size_t i = 0; i < headers_.sub_grids.size(); ++i) {
        SubGridHeader& s = headers_.sub_grids[i];
        double latitude = 0, longitude = 0;
        auto grow = [](double& largest, double shift) {
            // Written as a negated <= so that a NaN gets through: shifts 2, 5, NaN, 3 leave
            // largest at 2, 5, infinity, infinity, and nothing lowers it again.
            if (!(shift <= largest)) largest = std::isnan(shift) ? HUGE_VAL : shift;
        };
        for (int r = 0; r < s.rows; ++r) {
            // Reading all rows here also means that an ASCII node line without four numbers, or a
            // record that cannot be read, is refused on opening and not halfway through a copy.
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
    // A bad index throws, but row, first_column and count are not compared with the lattice: the
    // caller keeps them within it, or the nodes of another row or sub-grid are read.
    const SubGridHeader& s = headers_.sub_grids.at(index);
    out.resize(static_cast<std::size_t>(count));
    // Nodes are numbered row by row: with 5 columns, row 2 and first_column 3 give node 13, which
    // starts 13 * 42 = 546 bytes after node_start when lines are 42 bytes. The product is taken in
    // 64 bits.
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
            // fgets stops at a line feed, so after a line of another length the position no longer
            // matches and the next node is sought by its number; an offset does not spread along
            // the row.
            if ((!there && fseeko(file_, position, SEEK_SET) != 0) || std::fgets(line, sizeof line, file_) == nullptr ||
                !common::parse_node_line(line, out[n]))
                throw GridError("A node line of sub-grid " + trimmed(s.name) + " in " + path_ +
                                " does not hold four numbers apart.");
        }
        return;
    }
    std::vector<unsigned char> records;
    // Only binary layouts come here, and read_row_records turns to read_row only for ASCII, so the
    // two never call each other in a circle.
    read_row_records(index, row, first_column, count, records);
    // A node is four 4-byte floats: value 1 of node 2 starts at byte 2 * 16 + 4 = 36.
    for (std::size_t n = 0; n < out.size(); ++n)
        for (int k = 0; k < 4; ++k) out[n][static_cast<std::size_t>(k)] = common::little_endian_float(&records[n * 16 + 4 * k]);
}

void SourceGrid::read_row_records(std::size_t index, int row, int first_column, int count,
                                  std::vector<unsigned char>& out) {
    const SubGridHeader& s = headers_.sub_grids.at(index);
    out.resize(static_cast<std::size_t>(count) * kNtv2NodeRecordSize);
    if (headers_.layout == SourceLayout::Ascii) {
        std::vector<NodeValues> nodes;
        read_row(index, row, first_column, count, nodes);
        for (std::size_t n = 0; n < nodes.size(); ++n)
            for (int k = 0; k < 4; ++k) {
                // Takes the bytes lowest first by shifting, whatever the machine's own order: 1.0
                // is 0x3F800000 and is stored as 00 00 80 3F.
                const std::uint32_t bits = std::bit_cast<std::uint32_t>(nodes[n][static_cast<std::size_t>(k)]);
                for (int b = 0; b < 4; ++b) out[n * 16 + 4 * k + b] = static_cast<unsigned char>(bits >> (8 * b));
            }
        return;
    }
    const std::int64_t first = static_cast<std::int64_t>(row) * s.columns + first_column;
    // A short read is refused, so a row is never handed on partly filled.
    if (fseeko(file_, s.node_start + first * kNtv2NodeRecordSize, SEEK_SET) != 0 ||
        std::fread(out.data(), 1, out.size(), file_) != out.size())
        throw GridError("The nodes of sub-grid " + trimmed(s.name) + " cannot be read from " + path_ + ".");
}

}  // namespace meltro::extract
