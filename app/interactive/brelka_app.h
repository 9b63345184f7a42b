// CBrelkaApp: loads the settings (the settings key, or without one
// Preferences.dat), runs the main window until it closes, and keeps the
// settings in the store they came from whenever they change.
#pragma once

#include <string>
#include <vector>

#include "shell/user_settings.h"

namespace brelka {

// Where the run keeps its settings: a settings key, Preferences.dat, or
// nowhere (a key that can be read but not written; the user is told).
enum class SettingsStore { Registry, File, ReadOnly };

struct LoadedSettings {
    SettingsStore store = SettingsStore::File;
    UserSettings settings;
    // The stored names of the values put back to their defaults.
    std::vector<std::string> repaired;
    // The one message of the start (values put back, a key that cannot be
    // written, a data folder that cannot be made); empty when all is well.
    std::string notice;
};

class CBrelkaApp {
public:
    // The whole run; the process's exit code. The main window always opens.
    int run();

    // Start-up steps, also run on their own by the tests. loadSettings says
    // nothing itself: run shows its notice.
    static LoadedSettings loadSettings();
    static void saveSettings(SettingsStore store, const UserSettings& settings);
};

}  // namespace brelka
