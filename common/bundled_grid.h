// The national AGD66 - GDA94 grid that comes with the tool and the desktop
// program: where an installation (and the build tree, which stages it the
// same way) keeps it, so that both find the same file without being told.
#pragma once

#include <filesystem>
#include <optional>
#include <vector>

namespace meltro::common {

// The file name of the bundled grid, and the datum it moves from (its
// SYSTEM_F), which chooses the 7-parameter set used beyond it.
inline constexpr const char* kBundledGridName = "A66_National_13_09_01.gsb";
inline constexpr const char* kBundledGridFromDatum = "AGD66";

// The folder of the running program; none when it cannot be named.
std::optional<std::filesystem::path> executable_folder();

// Where the bundled grid may be: share/meltro/grids beside the program's bin
// folder.  Never the source tree, whose path means nothing on the machine a
// package is installed on.
std::vector<std::filesystem::path> bundled_grid_candidates(
    const std::optional<std::filesystem::path>& program_folder);

// The first candidate beside the running program that is a file.
std::optional<std::filesystem::path> find_bundled_grid();

}  // namespace meltro::common
