// What the Distortion Grid Properties dialog shows of a grid, worked out from
// the library's grid record without any widget: the type text, the header
// fields, the sub-grid names in file order, which sub-grid is shown first,
// and a sub-grid's limits as the program displays a typed latitude or
// longitude.
#pragma once

#include <string>
#include <vector>

#include "grid/grid_limits.h"
#include "meltro.h"

namespace brelka {

// "Binary (Australian)" for a "gsb" file in the obsolete 12-byte layout
// (status -2), "Binary" for any other "gsb", "ASCII" for "asc", empty for
// anything else. The type is the text after the path's last "." in any
// letter case.
std::string gridTypeText(const std::string& gridPath, int reportStatus);

// The first sub-grid whose parent is "NONE    ", in file order; -1 when the
// grid has none (the file is faulty: every grid has a top-level sub-grid).
int firstTopLevelSubGrid(const GridFileRecord& record);

struct GridPropertiesView {
    std::string typeText;
    std::string version;
    std::string subGridCount;  // NUM_FILE as "%d"
    std::string systemFrom;
    std::string systemTo;
    std::vector<std::string> subGridNames;  // SUB_NAME, in file order
    int shown = -1;                         // the sub-grid shown first
};

GridPropertiesView gridPropertiesView(const std::string& gridPath, int reportStatus,
                                      const GridFileRecord& record);

// N_LAT, S_LAT, W_LONG and E_LONG of one sub-grid in degrees, minutes and
// seconds with symbols, longitudes positive east.
GridLimitTexts subGridLimitTexts(const SubGridRecord& subGrid);

}  // namespace brelka
