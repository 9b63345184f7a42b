/*
 * Turns the library's grid record into texts and a starting index that a dialog can show as they
 * are. gridPropertiesView gathers the header once per grid, while subGridLimitTexts is called for
 * one sub-grid at a time.
 */
#include "grid/grid_properties_form.h"

#include <cstring>

#include "shell/path_helpers.h"
#include "shell/text_format.h"

namespace brelka {

namespace {

// A fixed-width header field of the record, up to its terminating zero.
template <std::size_t N>
std::string field(const char (&text)[N]) {
    // strnlen stops at N, so a field that fills its whole array without a zero is not read past
    // its end.
    return std::string(text, strnlen(text, N));
}

}  // namespace

std::string gridTypeText(const std::string& gridPath, int reportStatus) {
    const std::string type = extensionOf(gridPath);
    if (equalsIgnoringCase(type, "gsb")) return reportStatus == ST_OBSOLETE_GRID ? "Binary (Australian)" : "Binary";
    if (equalsIgnoringCase(type, "asc")) return "ASCII";
    return {};
}

int firstTopLevelSubGrid(const GridFileRecord& record) {
    if (record.sub_grids == nullptr) return -1;
    for (int i = 0; i < record.NUM_FILE; ++i) {
        // Exactly eight characters count, the four trailing spaces and the capitals included.
        if (std::strncmp(record.sub_grids[i].PARENT, "NONE    ", 8) == 0) return i;
    }
    return -1;
}

GridPropertiesView gridPropertiesView(const std::string& gridPath, int reportStatus,
                                      const GridFileRecord& record) {
    GridPropertiesView view;
    view.typeText = gridTypeText(gridPath, reportStatus);
    view.version = field(record.VERSION);
    view.subGridCount = format("%d", record.NUM_FILE);
    view.systemFrom = field(record.SYSTEM_F);
    view.systemTo = field(record.SYSTEM_T);
    if (record.sub_grids != nullptr) {
        for (int i = 0; i < record.NUM_FILE; ++i) view.subGridNames.push_back(field(record.sub_grids[i].SUB_NAME));
    }
    view.shown = firstTopLevelSubGrid(record);
    return view;
}

GridLimitTexts subGridLimitTexts(const SubGridRecord& subGrid) {
    // The limits go in by position, east before west, so this order must match GridLimits.
    return gridLimitTexts(GridLimits{subGrid.N_LAT, subGrid.S_LAT, subGrid.E_LONG, subGrid.W_LONG});
}

}  // namespace brelka
