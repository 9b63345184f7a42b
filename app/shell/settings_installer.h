// What an installation puts in the settings key: every setting with its
// default and the six published 7-parameter sets. Values already present are
// kept, so installing again never undoes a user's choices.
#pragma once

#include <string>

namespace brelka {

struct InstallResult {
    bool ok = false;
    int created = 0;  // values written
    int kept = 0;     // values that were there already
    std::string message;
};

// Whose key it is. The machine-wide key is read by every account and written
// by the administrator: it names no account's output or log file and no grid
// path, so that each account keeps its files in its own data folder and finds
// the grid installed beside the program it runs.
enum class KeyScope { Account, MachineWide };

// `keyFile` is the INI file of the key; `dataFolder` names the default
// interactive output and log files of an account's key.
InstallResult installSettingsKey(const std::string& keyFile, const std::string& dataFolder,
                                 KeyScope scope = KeyScope::Account);

}  // namespace brelka
