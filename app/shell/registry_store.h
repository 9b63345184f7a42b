// The registry store of the settings: the values under the program's key,
// read and written in a fixed order, each failure said in a message box.
#pragma once

#include "shell/registry.h"
#include "shell/user_settings.h"

class QWidget;

namespace brelka {

// True when every value was read. Stops at the first value that is missing
// or unreadable (with a message), a negative integer or an empty text other
// than HeaderInfo (without one); the values read before it are kept.
bool loadFromRegistry(QWidget* owner, const RegistryKey& key, UserSettings& settings);

// True when every value was written; stops at the first failed write, after
// its message.
bool saveToRegistry(QWidget* owner, RegistryKey& key, const UserSettings& settings);

// Writes one text value with the store's failure message; used by the grid
// selection, which stores the new grid at once.
bool writeRegistryText(QWidget* owner, RegistryKey& key, const char* subKey, const char* name,
                       const std::string& text);

}  // namespace brelka
