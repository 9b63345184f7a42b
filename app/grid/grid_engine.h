// The library's grid functions as the program calls them: the one place that
// opens a distortion grid, interpolates in it and reads its properties.
#pragma once

#include <string>

#include "meltro.h"

namespace brelka {

// Opens (or reuses) the grid and builds its index: 0, -2 (obsolete binary
// layout, usable), or 1 to 3.
int createGridIndex(const std::string& path, const std::string& type);
// Interpolates a geographic point in the open grid; status -1 when none is.
void interpolateInGrid(TransformPoint& point);
// Opens (or reuses) the grid and copies its record when the status is 0 or less.
int reportGridProperties(const std::string& path, const std::string& type, GridFileRecord& record);

}  // namespace brelka
