#include "grid_location.h"

#include <cstring>
#include <system_error>

#include "meltro.h"

#include "paths.h"
#include "run_failure.h"

namespace meltro::cli {
namespace fs = std::filesystem;

std::vector<fs::path> bundled_grid_candidates(const std::optional<fs::path>& program_folder) {
    std::vector<fs::path> candidates;
    if (program_folder)
        candidates.push_back((*program_folder / ".." / "share" / "meltro" / "grids" / kBundledGridName)
                                 .lexically_normal());
    return candidates;
}

std::string choose_grid(const std::optional<std::string>& requested) {
    if (requested) {
        if (requested->size() > kMaxRecordPath)
            throw RunFailure("the grid file path is longer than " + std::to_string(kMaxRecordPath) +
                             " characters: " + *requested);
        return *requested;
    }
    const std::vector<fs::path> candidates = bundled_grid_candidates(executable_folder());
    for (const fs::path& candidate : candidates) {
        std::error_code error;
        if (fs::is_regular_file(candidate, error) && candidate.string().size() <= kMaxRecordPath)
            return candidate.string();
    }
    std::string message = "the bundled distortion grid " + std::string(kBundledGridName) + " was not found; looked in:";
    for (const fs::path& candidate : candidates) message += "\n  " + candidate.parent_path().string();
    message += "\nName a grid with --grid FILE.";
    throw RunFailure(message);
}

std::optional<std::string> grid_from_system(const std::string& grid) {
    GridFileRecord record{};
    int32_t status = ST_OK;
    MELTRO_ReportGridProperties(grid.c_str(), file_type(grid).c_str(), &record, &status);
    if (status > 0) return std::nullopt;
    std::string from(record.SYSTEM_F, strnlen(record.SYSTEM_F, sizeof record.SYSTEM_F));
    while (!from.empty() && (from.back() == ' ' || from.back() == '\0')) from.pop_back();
    if (from.empty()) return std::nullopt;
    return from;
}

}  // namespace meltro::cli
