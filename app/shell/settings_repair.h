// Stored settings the program cannot work with (a value out of its range, an
// empty station name, a set of parameters nobody published, a text the
// windows cannot hold) are put back to their defaults at start, and named to
// the user in one message: a damaged store never stops the program and never
// changes a setting without a word.
#pragma once

#include <string>
#include <vector>

#include "shell/user_settings.h"

namespace brelka {

// The setting as the user knows it, with where it is chosen: "Start at
// (Options, View)".
std::string settingLabel(const std::string& storedName);

// Puts every unusable value of `settings` back to its value in `defaults`
// and returns the stored names of those it changed, in store order.
std::vector<std::string> repairSettings(UserSettings& settings, const UserSettings& defaults);

// The one message of a start at which settings were put back (empty when
// none were): each named with settingLabel.
std::string repairedSettingsMessage(const std::vector<std::string>& storedNames);

}  // namespace brelka
