// CBrelkaApp: loads the settings from the registry store or, without a key,
// from Preferences.dat; runs the main window until it closes; saves the
// settings to the store it loaded them from.
#pragma once

#include "shell/user_settings.h"

namespace brelka {

enum class SettingsStore { Registry, File };

struct LoadedSettings {
    bool ok = true;  // false: the registry's values could not be read; the program ends
    SettingsStore store = SettingsStore::File;
    UserSettings settings;
};

class CBrelkaApp {
public:
    // The whole run; the process's exit code.
    int run();

    // Start-up steps, also run on their own by the tests.
    static LoadedSettings loadSettings();
    static void saveSettings(SettingsStore store, const UserSettings& settings);
};

}  // namespace brelka
