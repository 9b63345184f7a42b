// Which distortion grid a run uses: the one named with --grid, or the
// national grid bundled with the tool.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "bundled_grid.h"

namespace meltro::cli {

using common::bundled_grid_candidates;
using common::kBundledGridName;

// The grid to use.  Throws RunFailure when --grid names nothing usable as a
// path or when no bundled grid is found.
std::string choose_grid(const std::optional<std::string>& requested);

// The datum the grid transforms from, as its header names it (SYSTEM_F,
// blanks at the end removed: "AGD66"); none when the grid does not open.
std::optional<std::string> grid_from_system(const std::string& grid);

// The datums a grid transforms between, as its header names them (SYSTEM_F
// and SYSTEM_T, blanks at the end removed).
struct GridSystems {
    std::string from;
    std::string to;
};

// The header's datums, or the library's status code when the grid does not
// open.
struct GridHeader {
    int32_t status = 0;
    GridSystems systems;
};
GridHeader read_grid_systems(const std::string& grid);

// True for a grid from GDA94 to GDA2020 (letter case ignored): the grid the
// step between the two may take instead of the published similarity.
bool is_gda2020_grid(const GridSystems& systems);

// Checks the grid named with --grid2 before anything is written: it opens,
// and its header names GDA94 and GDA2020.  Throws RunFailure naming the grid
// and what is wrong with it.
void check_gda2020_grid(const std::string& grid);

// Refuses a GDA94 -> GDA2020 grid named with --grid, where the AGD - GDA94
// grid belongs: it would move AGD points by GDA2020 shifts.  Throws
// UsageError pointing to --grid2.
void refuse_gda2020_grid_as_agd_grid(const std::string& grid, const std::string& topic);

}  // namespace meltro::cli
