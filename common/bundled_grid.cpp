/*
 * Locates the grid relative to the running executable, not the current folder. The executable's
 * folder yields the candidates, and the first that is a regular file is taken; without a folder
 * the list is empty and nothing is found.
 */
#include "bundled_grid.h"

#include <system_error>

namespace meltro::common {
namespace fs = std::filesystem;

std::optional<fs::path> executable_folder() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error || self.empty()) return std::nullopt;
    return self.parent_path();
}

std::vector<fs::path> bundled_grid_candidates(const std::optional<fs::path>& program_folder) {
    std::vector<fs::path> candidates;
    // A program in /usr/bin gives /usr/share/meltro/grids; the ".." is removed by text alone,
    // without touching the disk.
    if (program_folder)
        candidates.push_back((*program_folder / ".." / "share" / "meltro" / "grids" / kBundledGridName)
                                 .lexically_normal());
    return candidates;
}

std::optional<fs::path> find_bundled_grid() {
    for (const fs::path& candidate : bundled_grid_candidates(executable_folder())) {
        std::error_code error;
        if (fs::is_regular_file(candidate, error)) return candidate;
    }
    return std::nullopt;
}

}  // namespace meltro::common
