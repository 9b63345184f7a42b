#include "interactive/brelka_app.h"

#include <algorithm>

#include "interactive/brelka_dlg.h"
#include "shell/application_folder.h"
#include "shell/message_service.h"
#include "shell/preferences_file.h"
#include "shell/registry.h"
#include "shell/registry_store.h"
#include "shell/session_lock.h"
#include "shell/settings_repair.h"

namespace brelka {

namespace {

void addNames(std::vector<std::string>& names, const std::vector<std::string>& more) {
    for (const std::string& name : more)
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

std::string noDataFolderMessage(const std::string& folder) {
    return "ERROR: Unable to load user settings.\n\n"
           "You may not have sufficient privileges to read from the system registry, or do not have write "
           "access to\n" +
           folder + "\nor you have not correctly installed Brelka 2.1 on your computer.\n\n" +
           "Contact your local system administrator for assistance.";
}

}  // namespace

LoadedSettings CBrelkaApp::loadSettings() {
    LoadedSettings loaded;
    const std::optional<std::string> data = applicationDataFolder();
    const std::string folder = data.value_or(std::string());
    // Values the stores lack are never left undefined.
    loaded.settings = UserSettings::defaults(folder);
    std::vector<std::string> notices;

    if (auto machine = RegistryKey::open(Hive::MachineWide, KeyAccess::ReadWrite)) {
        // A machine-wide key this account may write (the administrator's) is
        // the store.
        loaded.store = SettingsStore::Registry;
        addNames(loaded.repaired, loadFromRegistry(*machine, loaded.settings));
    } else {
        // A machine-wide key that can only be read gives every account its
        // defaults; the account's own store then holds its choices.
        if (auto shared = RegistryKey::open(Hive::MachineWide, KeyAccess::Read))
            addNames(loaded.repaired, loadFromRegistry(*shared, loaded.settings));
        if (auto own = RegistryKey::open(Hive::CurrentUser, KeyAccess::ReadWrite)) {
            loaded.store = SettingsStore::Registry;
            addNames(loaded.repaired, loadFromRegistry(*own, loaded.settings));
        } else if (auto readOnly = RegistryKey::open(Hive::CurrentUser, KeyAccess::Read)) {
            loaded.store = SettingsStore::ReadOnly;
            addNames(loaded.repaired, loadFromRegistry(*readOnly, loaded.settings));
            notices.push_back("The settings key " + readOnly->file() +
                              " can be read but not written: Brelka uses its settings, but changes made in this "
                              "session will not be kept.");
        } else {
            loaded.store = SettingsStore::File;
            if (data && fileExists(preferencesFilePath(*data))) {
                // A file that cannot be read leaves the defaults.
                if (auto repaired = loadFromFile(*data, loaded.settings, loaded.settings))
                    addNames(loaded.repaired, *repaired);
            } else if (data && createSettingsFile(*data)) {
                saveToFile(*data, loaded.settings);
            } else {
                notices.push_back(noDataFolderMessage(folder));
            }
        }
    }
    const std::string repaired = repairedSettingsMessage(loaded.repaired);
    if (!repaired.empty()) notices.insert(notices.begin(), repaired);
    for (const std::string& notice : notices) loaded.notice += (loaded.notice.empty() ? "" : "\n\n") + notice;
    return loaded;
}

void CBrelkaApp::saveSettings(SettingsStore store, const UserSettings& settings) {
    if (store == SettingsStore::ReadOnly) return;
    if (store == SettingsStore::File) {
        if (const auto data = applicationDataFolder()) {
            // A folder that could not be made at start-up may exist by now.
            if (!fileExists(preferencesFilePath(*data))) createSettingsFile(*data);
            saveToFile(*data, settings);
        }
        return;
    }
    if (auto key = RegistryKey::openApplicationKey(KeyAccess::ReadWrite)) {
        // An administrator's session keeps the machine-wide key free of
        // the administrator's own files, which no other account could use.
        const bool machineWide = key->file() == registryKeyFile(Hive::MachineWide);
        saveToRegistry(nullptr, *key, settings, !machineWide);
    }
}

int CBrelkaApp::run() {
    CBrelkaDlg window;
    LoadedSettings loaded = loadSettings();
    const SessionLock session(programFolder(applicationDataFolder().value_or(std::string())));
    const UserSettings shared = loaded.settings;
    if (session.copy() > 1) {
        loaded.settings.InteractiveOutput = fileOfCopy(shared.InteractiveOutput, session.copy());
        loaded.settings.LogFile = fileOfCopy(shared.LogFile, session.copy());
        loaded.notice += std::string(loaded.notice.empty() ? "" : "\n\n") +
                         "Another copy of Brelka is running. So that neither writes over the other's results, "
                         "this copy keeps its own output file and log:\n    " +
                         loaded.settings.InteractiveOutput + "\n    " + loaded.settings.LogFile;
    }
    if (!loaded.notice.empty()) MessageService::show(nullptr, loaded.notice, "Brelka", MessageIcon::Exclamation);
    // The settings as they are now, put-back values included, are what the
    // store keeps from here on.
    const auto store = [&](UserSettings settings) {
        // A file chosen with "New Output File" serves this run only, and a
        // second copy's own files serve that copy only.
        settings.InteractiveOutput = session.copy() > 1 ? shared.InteractiveOutput : window.defaultOutputFile();
        if (session.copy() > 1) settings.LogFile = shared.LogFile;
        saveSettings(loaded.store, settings);
    };
    window.setSettings(loaded.settings);
    window.initialise();
    window.setSettingsSaver(store);
    if (!loaded.repaired.empty()) store(window.settings());
    MessageService::runWindow(window);
    store(window.settings());
    return 0;
}

}  // namespace brelka
