// The registry store of the settings: the values under the program's key,
// read and written in a fixed order, each failure said in a message box.
#pragma once

#include <string>
#include <vector>

#include "shell/registry.h"
#include "shell/user_settings.h"

class QWidget;

namespace brelka {

// Reads every value over `settings`. A value that is missing or unreadable,
// or one the program cannot use, keeps what `settings` held (the defaults);
// the stored names of those values are returned, for the start's one message.
std::vector<std::string> loadFromRegistry(const SettingsValues& key, UserSettings& settings);

// True when every value was written; stops at the first failed write, after
// its message. Without `accountFiles` (the machine-wide key, which every
// account reads) the output and log files are left out: they are one
// account's.
bool saveToRegistry(QWidget* owner, RegistryKey& key, const UserSettings& settings, bool accountFiles = true);

// Writes one text value with the store's failure message; used by the grid
// selection, which stores the new grid at once.
bool writeRegistryText(QWidget* owner, RegistryKey& key, const char* subKey, const char* name,
                       const std::string& text);

}  // namespace brelka
