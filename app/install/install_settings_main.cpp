// brelka-install-settings: creates the settings key with every default and
// the six 7-parameter sets. Without arguments the key is the current user's;
// "--config-dir DIR" puts it below another configuration folder (the
// installation uses <sysconfdir>/xdg for the machine-wide key, which names no
// account's output or log file). Values that exist already are kept.
#include <QCoreApplication>

#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "shell/application_folder.h"
#include "shell/registry.h"
#include "shell/settings_installer.h"

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    std::setlocale(LC_NUMERIC, "C");
    std::string keyFile = brelka::registryKeyFile(brelka::Hive::CurrentUser);
    // A key below another configuration folder is the machine-wide one: it
    // names no one account's output and log files.
    bool machineWide = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--config-dir") == 0 && i + 1 < argc) {
            keyFile = brelka::registryKeyFileIn(argv[++i]);
            machineWide = true;
        } else {
            std::fprintf(stderr, "usage: %s [--config-dir DIR]\n", argv[0]);
            return 2;
        }
    }
    const std::string data = machineWide ? std::string() : brelka::applicationDataFolder().value_or(std::string());
    const brelka::InstallResult result = brelka::installSettingsKey(
        keyFile, data, machineWide ? brelka::KeyScope::MachineWide : brelka::KeyScope::Account);
    if (!result.ok) {
        std::fprintf(stderr, "%s\n", result.message.c_str());
        return 1;
    }
    std::printf("Brelka settings key %s: %d values created, %d kept.\n", keyFile.c_str(), result.created,
                result.kept);
    return 0;
}
