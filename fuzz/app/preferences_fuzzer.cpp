// Any bytes as the desktop program's settings file, Preferences.dat, read
// from memory over the defaults as a start reads it.  A damaged file must
// never stop the program or leave it a setting it cannot use: after the
// repair every value is usable (a second repair changes nothing), the one
// message names exactly what was put back, and what the program would
// store again reads back as the same settings.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "shell/preferences_file.h"
#include "shell/settings_repair.h"
#include "shell/user_settings.h"

namespace {

using brelka::UserSettings;

bool same(const UserSettings& a, const UserSettings& b) {
    return brelka::encodePreferences(a) == brelka::encodePreferences(b) && a.AutoStationName == b.AutoStationName &&
           a.GridType == b.GridType && a.DistortionGrid == b.DistortionGrid &&
           a.InteractiveOutput == b.InteractiveOutput && a.LogFile == b.LogFile && a.HeaderInfo == b.HeaderInfo &&
           a.Current == b.Current;
}

const UserSettings& defaults() {
    static const UserSettings settings = UserSettings::defaults("/home/surveyor/.local/share");
    return settings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > brelka::kPreferencesFileSize + 16) return 0;
    const std::vector<unsigned char> bytes(data, data + size);
    UserSettings stored = defaults();
    brelka::decodePreferences(bytes, stored);
    const std::vector<std::string> repaired = brelka::repairSettings(stored, defaults());

    UserSettings again = stored;
    if (!brelka::repairSettings(again, defaults()).empty()) std::abort();  // left a value it cannot use
    if (brelka::repairedSettingsMessage(repaired).empty() != repaired.empty()) std::abort();

    // Stored again, the settings read back as they are.
    const auto written = brelka::encodePreferences(stored);
    UserSettings reread = defaults();
    brelka::decodePreferences(std::vector<unsigned char>(written.begin(), written.end()), reread);
    if (!same(reread, stored)) std::abort();
    return 0;
}
