/*
 * Finds the envelope of a grid's top-level sub-grids in arc-seconds and turns it into display
 * texts. Longitudes count positive west until gridLimitTexts changes their sign.
 */
#include "grid/grid_limits.h"

#include <algorithm>
#include <cstring>

#include "shell/coordinate_text.h"
#include "shell/text_format.h"

namespace brelka {

std::optional<GridLimits> gridLimits(const GridFileRecord& record) {
    if (record.sub_grids == nullptr || record.NUM_FILE <= 0) return std::nullopt;
    // Each limit starts 200 degrees out on the wrong side (720000 / 3600), beyond any real
    // coordinate, so the first top-level sub-grid replaces all four. With longitudes positive
    // west, east is the smallest value and west the largest.
    GridLimits limits{-720000, 720000, 720000, -720000};
    bool any = false;
    for (int i = 0; i < record.NUM_FILE; ++i) {
        const SubGridRecord& sub = record.sub_grids[i];
        if (std::strncmp(sub.PARENT, "NONE    ", 8) != 0) continue;
        limits.north = std::max(limits.north, sub.N_LAT);
        limits.south = std::min(limits.south, sub.S_LAT);
        limits.east = std::min(limits.east, sub.E_LONG);
        limits.west = std::max(limits.west, sub.W_LONG);
        any = true;
    }
    // Without a top-level sub-grid the inverted start values would be returned as limits.
    if (!any) return std::nullopt;
    return limits;
}

GridLimitTexts gridLimitTexts(const GridLimits& limits) {
    // Shown as a typed d.mmssss input would be: symbols, no prefix, four decimals.
    UserSettings shown;
    shown.InputProj = 0;
    shown.InputDMS = 0;
    shown.AddSymbols = 1;
    shown.AddPrefix = 0;
    auto text = [&](double degrees, DisplayKind kind) {
        return displayForm(QString::fromStdString(packedAngleText(MELTRO_DegtoDms(degrees), 0, 4)), shown, kind);
    };
    GridLimitTexts texts;
    texts.north = text(limits.north / 3600.0, DisplayKind::Input1);
    texts.south = text(limits.south / 3600.0, DisplayKind::Input1);
    // Dividing by -3600 gives degrees positive east: -468000 arc-seconds becomes 130.
    texts.east = text(limits.east / -3600.0, DisplayKind::Input2);
    texts.west = text(limits.west / -3600.0, DisplayKind::Input2);
    return texts;
}

}  // namespace brelka
