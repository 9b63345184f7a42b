// A source grid opened for extraction: its headers, read and checked once,
// and its nodes, read row by row as they are copied.  Reads the binary
// layout with 16-byte records, the obsolete layout with 12-byte integer
// records, and the ASCII layout, as an interpolating reader reads them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "grid_headers.h"

namespace meltro::extract {

// A grid that cannot be read or written, with the reason in words.
class GridError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Node values in file order: latitude shift, longitude shift (positive
// west), latitude accuracy, longitude accuracy, in the grid's units.
using NodeValues = std::array<float, 4>;

class SourceGrid {
public:
    // The layout family follows the extension: ".gsb" binary (either record
    // size), ".asc" ASCII (node lines ended by CR LF or by a line feed
    // alone), in any letter case.  Throws GridError when the file cannot be
    // opened, its headers are short or unparsable, a sub-grid's limits do
    // not match its node count, a header or the end does not stand where
    // the counts put it, or its nodes are cut off.
    static SourceGrid open(const std::string& path);
    // The same from a stream already open (a file, or bytes in memory),
    // which the grid then owns and closes; `name` names it in messages.
    static SourceGrid read(std::FILE* file, const std::string& name, bool ascii);

    SourceGrid(SourceGrid&&) noexcept;
    SourceGrid& operator=(SourceGrid&&) noexcept;
    ~SourceGrid();

    const GridHeaders& headers() const { return headers_; }
    const std::string& path() const { return path_; }
    std::int64_t length() const { return length_; }

    // The nodes of one row of sub-grid `index` (file order), columns
    // `first_column` onwards, `count` of them.  Throws GridError when they
    // cannot be read.
    void read_row(std::size_t index, int row, int first_column, int count, std::vector<NodeValues>& out);
    // The same row as the 16-byte node records of the binary layout; for a
    // binary source these are the file's own bytes.
    void read_row_records(std::size_t index, int row, int first_column, int count, std::vector<unsigned char>& out);

private:
    SourceGrid() = default;
    // Reads and checks the headers; throws GridError with what is wrong.
    void read_headers(bool ascii);
    [[noreturn]] void refuse(const common::Ntv2Reading& reading) const;
    [[noreturn]] void refuse_lattice(const common::Ntv2Reading& reading) const;
    [[noreturn]] void misplaced_header(std::size_t index) const;
    [[noreturn]] void misplaced_end() const;
    void find_largest_shifts();

    std::string path_;
    std::FILE* file_ = nullptr;
    std::int64_t length_ = 0;
    GridHeaders headers_;
    // Length of every node line of an ASCII source, line end included.
    std::int64_t node_line_size_ = 42;
};

// The layout named by a path's extension, or none for another extension.
bool is_ascii_path(const std::string& path);
bool is_binary_path(const std::string& path);

}  // namespace meltro::extract
