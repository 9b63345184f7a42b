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

// What the start of the program finds of the default grid in the settings.
enum class GridAtStart {
    NotChosen,  // none chosen yet: the user may be reminded to choose one
    Usable,
    Obsolete,   // usable, in the obsolete binary layout, which the user is told of
    NotFound,   // no file at its path (a drive not connected?): the setting is kept
    Faulty,     // a file that cannot serve as a grid
};
// `gridStatus` is the grid's index status; `fileFound` whether a file is at
// its path.
GridAtStart gridAtStart(const std::string& gridPath, int gridStatus, bool fileFound);

// Indexes the default grid at the start of the program and tells the user
// what is amiss with it, offering the grid dialog where choosing another
// grid helps; a grid not chosen yet is reminded of when the settings say so.
void checkGridAtStart(GridCommandContext& context);

}  // namespace brelka
