// Which distortion grid a run uses: the one named with --grid, or the
// national grid bundled with the tool.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace meltro::cli {

// The file name of the bundled national AGD66 - GDA94 grid.
inline constexpr const char* kBundledGridName = "A66_National_13_09_01.gsb";

// Where the bundled grid may be: share/meltro/grids beside the program's bin
// folder - an installation, and the build tree, which stages the grid the same
// way.  Never the source tree, whose path means nothing on the machine a
// package is installed on.
std::vector<std::filesystem::path> bundled_grid_candidates(
    const std::optional<std::filesystem::path>& program_folder);

// The grid to use.  Throws RunFailure when --grid names nothing usable as a
// path or when no bundled grid is found.
std::string choose_grid(const std::optional<std::string>& requested);

// The datum the grid transforms from, as its header names it (SYSTEM_F,
// blanks at the end removed: "AGD66"); none when the grid does not open.
std::optional<std::string> grid_from_system(const std::string& grid);

}  // namespace meltro::cli
