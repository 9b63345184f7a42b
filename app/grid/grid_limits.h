// The outer limits of a distortion grid: the envelope of its top-level
// sub-grids (child sub-grids lie inside their parents and never widen it).
#pragma once

#include <QString>

#include <optional>

#include "meltro.h"

namespace brelka {

struct GridLimits {
    double north, south, east, west;  // arc-seconds, longitudes positive west
};

std::optional<GridLimits> gridLimits(const GridFileRecord& record);

// The four limits as the Select Distortion Grid dialog shows them, in
// degrees, minutes and seconds with symbols (longitudes positive east).
struct GridLimitTexts {
    QString north, south, east, west;
};
GridLimitTexts gridLimitTexts(const GridLimits& limits);

}  // namespace brelka
