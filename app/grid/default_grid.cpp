/*
 * Turns the default grid's path into an index status, and a status into the note written after the
 * path in the transformation log. The two halves meet in settings.grid_status: the description
 * tells whatever status was stored there last and does not look at the file.
 */
#include "grid/default_grid.h"

#include "grid/grid_engine.h"
#include "meltro.h"
#include "shell/path_helpers.h"
#include "shell/status_messages.h"
#include "shell/text_format.h"
#include "shell/written_files.h"

namespace brelka {

bool gridUsable(int gridStatus) { return gridStatus == ST_OK || gridStatus == ST_OBSOLETE_GRID; }

int indexDefaultGrid(const std::string& gridPath) {
    // The placeholder names no file, so it is answered here and never reaches the library.
    if (equalsIgnoringCase(gridPath, kNoGridSpecified)) return ST_NO_GRID;
    return createGridIndex(gridPath, extensionOf(gridPath));
}

std::string gridDescription(const UserSettings& settings) {
    std::string note;
    if (settings.grid_status == ST_OBSOLETE_GRID) {
        note = "(Australian NTv2 Binary)";
    } else if (settings.grid_status == ST_NO_GRID) {
        // This note and the error note begin with a newline and so stand below the path, while the
        // layout notes stay on its line.
        note = format("\nNOTE: %s", statusMessage(ST_NO_GRID).c_str());
    } else if (settings.grid_status != ST_OK) {
        note = format("\nERROR: %s", statusMessage(settings.grid_status).c_str());
    } else {
        // A status of ST_OK does not tell the layout, so GridType decides: "asc" in any letter
        // case gives the ASCII note, any other value the Canadian binary one.
        note = equalsIgnoringCase(settings.GridType, "asc") ? "(NTv2 ASCII)" : "(Canadian NTv2 Binary)";
    }
    return format("Distortion Grid:    %s %s\n", settings.DistortionGrid.c_str(), note.c_str());
}

void describeGridInLog(const UserSettings& settings) {
    writeTextFile(settings.LogFile, "a", gridDescription(settings));
}

std::string obsoleteGridMessage() {
    return "The distortion grid file you have selected is an obsolete binary file format and should be "
           "updated.\nTo obtain the latest version of the gridfile for your area, contact your State's "
           "land information\nagency from the following website:\n\n\t\t "
           "https://www.icsm.gov.au/datum/gda-transformation-products-and-tools/transformation-grids"
           " \n\nSee the Online help for details on NTv2 Binary Files.";
}

}  // namespace brelka
