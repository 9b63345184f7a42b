// Which menu commands the settings allow: the Transform item that matches
// the datums, grid properties while the grid did not fail, and the export
// that matches the usable grid's layout. The Transform items name the
// geocentric datum in use, GDA94 or GDA2020.
#pragma once

#include <string>

#include "shell/user_settings.h"

namespace brelka {

struct MenuState {
    bool agdToGda = false;
    bool gdaToAgd = false;
    bool gridProperties = false;
    bool exportToAscii = false;
    bool exportToBinary = false;
    std::string agdToGdaText = "AGD66/84 to GDA94";
    std::string gdaToAgdText = "GDA94 to AGD66/84";
};

MenuState menuStateFor(const UserSettings& settings);

// Commands this installation can carry out; the others keep their menu
// items, disabled ("Run Grid Extractor" without the extractor).
bool commandAvailable(int commandId);

}  // namespace brelka
