// "&Select New Grid File...": the Select Distortion Grid dialog chooses the
// default grid and the 7-parameter set. The decision (what an accepted
// answer changes and what the log is told) is plain; the command runs the
// dialog, keeps the grid in the settings key and writes the log.
#pragma once

#include <string>

#include "grid/grid_commands.h"
#include "shell/user_settings.h"

namespace brelka {

// What an accepted answer of the dialog changes.
struct GridSelectionChange {
    bool gridChanged = false;
    bool setChanged = false;
};
GridSelectionChange gridSelectionChange(const UserSettings& before, const std::string& gridPath,
                                        const std::string& setName);

// What the log is told of an accepted answer, given the settings it left
// (the new grid indexed): the new grid described, the new set named, and a
// blank line after a new grid or when nothing but the grid changed.
std::string gridSelectionLogText(const GridSelectionChange& change, const UserSettings& after);

// The text of the status bar's grid pane: the grid's file name, or " ..."
// while there is no usable grid.
QString gridPaneText(const UserSettings& settings);

// The library holds one grid at a time, and the grid dialog's Browse may
// have opened another: makes the grid in force the open one again. A grid
// that has become usable or unusable since the last look (a drive plugged
// in or pulled out) shows in the grid pane at once.
void reopenGridInForce(GridCommandContext& context);

// The command.
void selectGrid(GridCommandContext& context);

}  // namespace brelka
