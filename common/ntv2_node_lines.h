// The node lines of an ASCII NTv2 grid.  A reader finds a node by counting
// lines of one length (the file's first node line's), so every line of a
// sub-grid's block must be exactly that long, its line feed last and no
// other in it: one line missing, added or ended otherwise would move every
// node after it, and the next sub-grid's header, and give shifts from the
// wrong lines.  The library and the grid extractor read grids each in
// their own way and check the blocks by this one rule.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace meltro::common {

// The four numbers of a node line (latitude shift, longitude shift, their
// accuracies), read in single precision as an interpolating reader reads
// them.  Each must end at a blank, a sign or the line's end: false when
// there are fewer than four, or when a number runs straight into the next
// ("100.000000100.000000", two ten-character fields with no blank between
// them), which would read as other numbers.
bool parse_node_line(const char* line, std::array<float, 4>& values);

// How a sub-grid's block of node lines lies in the file.
enum class NodeLines {
    Whole,      // every line there, each of the one length
    CutOff,     // the file ends before the last of them
    Misplaced,  // a line of another length: one missing or added, or another line end
};

// Bytes of the grid file from `position`: at most `wanted` of them, fewer
// where the file ends.  Returns where they are (in `buffer`, or in memory
// the reader holds) and sets `got`; null when they cannot be read.
using GridBytes = std::function<const char*(std::int64_t position, std::size_t wanted, std::vector<char>& buffer,
                                            std::size_t& got)>;

// Checks the `count` lines of `line_size` bytes (line end included) from
// `start`; only the last line of the file (`ends_file`) may lack its line
// end of `end_size` bytes.  Sets `next` to where the block ends.  Read a
// few hundred kilobytes at a time.
NodeLines check_node_lines(const GridBytes& read, std::int64_t start, std::int64_t count, std::int64_t line_size,
                           std::int64_t end_size, bool ends_file, std::int64_t& next);

}  // namespace meltro::common
