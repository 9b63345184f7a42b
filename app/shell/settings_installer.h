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

// `keyFile` is the INI file of the key; `dataFolder` names the default
// interactive output and log files.
InstallResult installSettingsKey(const std::string& keyFile, const std::string& dataFolder);

}  // namespace brelka
