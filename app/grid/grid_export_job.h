// Converting a distortion grid into the other NTv2 layout: the plain job a
// worker thread runs (library calls and file handling, no widgets), and the
// checks made before it may start.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace brelka {

// The layout written: an ASCII copy of a binary grid, or a binary copy
// (16-byte records) of an ASCII grid.
enum class GridLayout { Ascii, Binary };

struct GridExportJob {
    std::string grid;    // the source grid, a copy of the default grid's path
    std::string output;  // the file the user chose
    GridLayout target = GridLayout::Ascii;

    // Runs the library's export and returns its status. The library writes
    // beside the output and replaces it only once the export has succeeded:
    // a failed export leaves no partial grid behind, and an existing file of
    // that name as it was.
    int32_t run() const;
};

// Why an export into `output` must not start, as the text of a status
// message, or nothing. Writing over the grid being read, or over the log
// that records the export, would destroy it.
std::optional<std::string> exportRefusal(const std::string& grid, const std::string& output,
                                         const std::string& logFile);

}  // namespace brelka
