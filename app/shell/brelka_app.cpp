/*
 * Carries the settings through one run: they are loaded, handed to the main window, taken back
 * when it closes and saved. The store is chosen once, at loading, and travels in LoadedSettings to
 * saveSettings. A registry key that opens takes precedence over the file. Only a failed registry
 * read ends the run early; trouble with the file leads to defaults and the window still opens.
 */
#include "shell/brelka_app.h"

#include "interactive/brelka_dlg.h"
#include "shell/application_folder.h"
#include "shell/message_service.h"
#include "shell/preferences_file.h"
#include "shell/registry.h"
#include "shell/registry_store.h"

namespace brelka {

LoadedSettings CBrelkaApp::loadSettings() {
    LoadedSettings loaded;
    if (auto key = RegistryKey::openApplicationKey(KeyAccess::ReadWrite)) {
        loaded.store = SettingsStore::Registry;
        // Values the key lacks are never left undefined.
        loaded.settings = UserSettings::defaults(applicationDataFolder().value_or(std::string()));
        // On false the settings are still returned, but run stops before it initialises the window
        // or saves anything.
        loaded.ok = loadFromRegistry(nullptr, *key, loaded.settings);
        keepIntegersInRange(loaded.settings);
        return loaded;
    }

    loaded.store = SettingsStore::File;
    const std::optional<std::string> data = applicationDataFolder();
    // An existing file is read; a missing one is created and the defaults are set. With no data
    // folder, or when creation fails, the defaults live in memory only and the user is told.
    // loaded.ok stays true in each case.
    if (data && fileExists(preferencesFilePath(*data))) {
        // A file that cannot be read leaves the defaults.
        loadFromFile(*data, loaded.settings);
    } else if (data && createSettingsFile(*data)) {
        setDefaults(*data, loaded.settings);
    } else {
        loaded.settings = UserSettings::defaults(data.value_or(std::string()));
        MessageService::show(nullptr,
                             "ERROR: Unable to load user settings.\n\n"
                             "You may not have sufficient privileges to read from the system registry, or do "
                             "not have write access to\n" +
                                 data.value_or(std::string()) + "\n" + "or you have not correctly installed " +
                                 "Brelka 2.1" +
                                 " on your computer.\n\nContact your local system administrator for assistance.",
                             "Brelka", MessageIcon::Exclamation);
    }
    return loaded;
}

void CBrelkaApp::saveSettings(SettingsStore store, const UserSettings& settings) {
    if (store == SettingsStore::File) {
        if (const auto data = applicationDataFolder()) {
            // A folder that could not be made at start-up may exist by now.
            if (!fileExists(preferencesFilePath(*data))) createSettingsFile(*data);
            saveToFile(*data, settings);
        }
        // Leaves even when there was no data folder to write to, so settings that came from the
        // file never spill into the registry.
        return;
    }
    if (auto key = RegistryKey::openApplicationKey(KeyAccess::ReadWrite)) saveToRegistry(nullptr, *key, settings);
}

int CBrelkaApp::run() {
    CBrelkaDlg window;
    LoadedSettings loaded = loadSettings();
    if (!loaded.ok) return 1;
    window.setSettings(loaded.settings);
    window.initialise();
    MessageService::runWindow(window);
    // Read only after runWindow has returned, so that changes made while the window was open are
    // included.
    UserSettings settings = window.settings();
    // A file chosen with "New Output File" serves this run only.
    settings.InteractiveOutput = window.defaultOutputFile();
    saveSettings(loaded.store, settings);
    return 0;
}

}  // namespace brelka
