// The default distortion grid of the run: indexing it and describing it in
// the transformation log.
#pragma once

#include <string>

#include "shell/user_settings.h"

namespace brelka {

// Whether a grid indexed with this status takes points: one indexed without
// fault, the obsolete binary layout included.
bool gridUsable(int gridStatus);

// -1 when no grid is chosen ("no_grid_specified" in any letter case), else
// the result of indexing the file with the type taken from its extension.
int indexDefaultGrid(const std::string& gridPath);

// "Distortion Grid:    <path> <note>\n" with the note for `grid_status`.
std::string gridDescription(const UserSettings& settings);
void describeGridInLog(const UserSettings& settings);

// The message shown when a grid in the obsolete binary layout is accepted.
std::string obsoleteGridMessage();

}  // namespace brelka
