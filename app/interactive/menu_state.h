// Which menu commands the settings allow: the Transform item that matches
// the datums, grid properties while the grid did not fail, and the export
// that matches the usable grid's layout.
#pragma once

#include "shell/user_settings.h"

namespace brelka {

struct MenuState {
    bool agdToGda = false;
    bool gdaToAgd = false;
    bool gridProperties = false;
    bool exportToAscii = false;
    bool exportToBinary = false;
};

MenuState menuStateFor(const UserSettings& settings);

// Commands whose windows this version of the program has; the others keep
// their menu items, disabled.
bool commandAvailable(int commandId);

}  // namespace brelka
