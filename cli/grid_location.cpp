/*
 * Picks the grid file of a run and judges grids by the two datum names in their headers.
 * read_grid_systems asks the library for a header, and the checks below it work on that answer.
 * They share one rule: a status above 0 means the grid did not open, while 0 and the negative code
 * of the obsolete layout both count as open.
 */
#include "grid_location.h"

#include <cstring>
#include <system_error>

#include "meltro.h"

#include "arguments.h"
#include "failure_reason.h"
#include "paths.h"
#include "run_failure.h"
#include "status_text.h"

namespace meltro::cli {
namespace fs = std::filesystem;

std::string choose_grid(const std::optional<std::string>& requested) {
    if (requested) {
        // A path of exactly 600 characters passes and one of 601 is refused. Whether the file
        // exists is not tested here.
        if (requested->size() > kMaxRecordPath)
            throw RunFailure("the grid file path is longer than " + std::to_string(kMaxRecordPath) +
                             " characters: " + *requested);
        return *requested;
    }
    const std::vector<fs::path> candidates = bundled_grid_candidates(executable_folder());
    for (const fs::path& candidate : candidates) {
        // With an error code, a folder that cannot be read counts as no match instead of throwing,
        // and the search goes on. The first match wins.
        std::error_code error;
        if (fs::is_regular_file(candidate, error) && candidate.string().size() <= kMaxRecordPath)
            return candidate.string();
    }
    std::string message = "the bundled distortion grid " + std::string(kBundledGridName) + " was not found; looked in:";
    for (const fs::path& candidate : candidates) message += "\n  " + candidate.parent_path().string();
    message += "\nName a grid with --grid FILE.";
    throw RunFailure(message);
}

namespace {

template <std::size_t N>
std::string header_text(const char (&field)[N]) {
    // A full header field may have no terminator, so the length is bounded by the array size N:
    // "AGD66   " gives "AGD66".
    std::string text(field, strnlen(field, N));
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
    return text;
}

}  // namespace

GridHeader read_grid_systems(const std::string& grid) {
    GridFileRecord record{};
    int32_t status = ST_OK;
    MELTRO_ReportGridProperties(grid.c_str(), file_type(grid).c_str(), &record, &status);
    if (status > 0) return {status, {}};
    return {status, {header_text(record.SYSTEM_F), header_text(record.SYSTEM_T)}};
}

std::optional<std::string> grid_from_system(const std::string& grid) {
    const GridHeader header = read_grid_systems(grid);
    if (header.status > 0 || header.systems.from.empty()) return std::nullopt;
    return header.systems.from;
}

bool is_gda2020_grid(const GridSystems& systems) {
    // Direction counts: a grid from GDA2020 to GDA94 is not accepted.
    return lower_case(systems.from) == "gda94" && lower_case(systems.to) == "gda2020";
}

void check_gda2020_grid(const std::string& grid) {
    if (grid.size() > kMaxRecordPath)
        throw RunFailure("the grid file path is longer than " + std::to_string(kMaxRecordPath) +
                         " characters: " + grid);
    const GridHeader header = read_grid_systems(grid);
    if (header.status > 0)
        throw RunFailure("--grid2: " + run_failure_text(header.status, {grid, {}, {}, {}}));
    if (!is_gda2020_grid(header.systems))
        throw RunFailure("--grid2 takes a GDA94 -> GDA2020 grid, but the grid " + grid + " transforms from '" +
                         header.systems.from + "' to '" + header.systems.to +
                         "' (its SYSTEM_F and SYSTEM_T); nothing was written");
}

void refuse_gda2020_grid_as_agd_grid(const std::string& grid, const std::string& topic) {
    const GridHeader header = read_grid_systems(grid);
    // A grid that does not open passes here; agd_step reports it when it indexes the grid.
    if (header.status <= 0 && is_gda2020_grid(header.systems))
        throw UsageError("the grid " + grid +
                             " transforms from GDA94 to GDA2020: name it with --grid2; --grid names the "
                             "AGD - GDA94 distortion grid",
                         topic);
}

}  // namespace meltro::cli
