/*
 * Checks settings against what the program can use and replaces the unusable ones from a set of
 * defaults. Integers go through a table of ranges, texts through checks of their own, and the
 * stored name of each reported repair is collected. The label table then does two jobs: it puts
 * those names in order and gives the wording of the message. The stored names tie the tables
 * together, so a setting that is checked needs the same spelling in both.
 */
#include "shell/settings_repair.h"

#include <functional>

#include "meltro.h"
#include "published_sets.h"
#include "shell/path_helpers.h"
#include "shell/text_format.h"

namespace brelka {

namespace {

// Ties a stored name to the words shown to the user. The position in the table counts too, as it
// sets the order in which repairs are listed.
struct Label {
    const char* storedName;
    const char* shown;
};

// Every stored setting, in store order, as the windows name it.
constexpr Label kLabels[] = {
    {"InputDatum", "input datum (Coordinate System)"},
    {"InputProj", "input coordinates, geographic or map grid (Coordinate System)"},
    {"InputDMS", "input angle format (Coordinate System)"},
    {"InputHP", "input HP notation (Coordinate System)"},
    {"OutputDatum", "output datum (Coordinate System)"},
    {"OutputProj", "output coordinates, geographic or map grid (Coordinate System)"},
    {"PromptOutputZone", "prompt for the output zone (Coordinate System)"},
    {"PromptGridFile", "reminder to choose a distortion grid"},
    {"OutputDMS", "output angle format (Coordinate System)"},
    {"OutputHP", "output HP notation (Coordinate System)"},
    {"PosSouth", "positive south (Options, View)"},
    {"AddPFileHeader", "points file header (Transform Points File)"},
    {"AddPrefix", "hemisphere prefix (Options, View)"},
    {"AddSymbols", "degree symbols (Options, View)"},
    {"AddStationName", "add station names (Options, Interactive Output)"},
    {"AutoNameAllStations", "station naming (Options, Interactive Output)"},
    {"AutoIncrement", "increment the point number (Options, View)"},
    {"GeoPrecision", "geographic precision (Options, View)"},
    {"MetPrecision", "map grid precision (Options, View)"},
    {"OnStartOutput", "create a new output file at start up (Options, Interactive Output)"},
    {"ShowPtNum", "point numbering (Options, View)"},
    {"StartNumber", "Start at (Options, View)"},
    {"AutoStationName", "default station name (Options, Interactive Output)"},
    {"GridType", "distortion grid file type (Select Distortion Grid)"},
    {"DistortionGrid", "distortion grid (Select Distortion Grid)"},
    {"InteractiveOutput", "output file (Options, Interactive Output)"},
    {"LogFile", "log file (Options, Log File)"},
    {"HeaderInfo", "log file header (Options, Log File)"},
    {"Current", "7-parameter set (Select Distortion Grid)"},
};

// One integer setting with its bounds, both inclusive. The member pointer lets a single loop read
// and reset the field in whichever settings object it is given.
struct IntegerRange {
    const char* storedName;
    int32_t UserSettings::*member;
    int32_t lowest, highest;
};

// Takes the name and the pointer from the same word, so the reported name cannot drift from the
// field checked.
#define BRELKA_RANGE(member, lowest, highest) IntegerRange{#member, &UserSettings::member, lowest, highest}
// The windows offer these values and no others.
const IntegerRange kIntegerRanges[] = {
    BRELKA_RANGE(InputDatum, MELTRO_AGD, MELTRO_GDA2020),
    BRELKA_RANGE(InputProj, 0, 1),
    BRELKA_RANGE(InputDMS, 0, 2),
    BRELKA_RANGE(InputHP, 0, 1),
    BRELKA_RANGE(OutputDatum, MELTRO_AGD, MELTRO_GDA2020),
    BRELKA_RANGE(OutputProj, 0, 1),
    BRELKA_RANGE(PromptOutputZone, 0, 1),
    BRELKA_RANGE(PromptGridFile, 0, 1),
    BRELKA_RANGE(OutputDMS, 0, 2),
    BRELKA_RANGE(OutputHP, 0, 1),
    BRELKA_RANGE(PosSouth, 0, 1),
    BRELKA_RANGE(AddPFileHeader, 0, 1),
    BRELKA_RANGE(AddPrefix, 0, 1),
    BRELKA_RANGE(AddSymbols, 0, 1),
    BRELKA_RANGE(AddStationName, 0, 1),
    BRELKA_RANGE(AutoNameAllStations, 0, 1),
    BRELKA_RANGE(AutoIncrement, 0, 1),
    BRELKA_RANGE(GeoPrecision, 0, 7),
    BRELKA_RANGE(MetPrecision, 0, 5),
    BRELKA_RANGE(OnStartOutput, 0, 1),
    BRELKA_RANGE(ShowPtNum, 0, 1),
    BRELKA_RANGE(StartNumber, 0, setting_limit::StartNumberMax),
};
#undef BRELKA_RANGE

bool isPublishedSet(const std::string& name) { return meltro::common::find_published_set(name) != nullptr; }

}  // namespace

// A name the table lacks comes back unchanged, so the message still has something to show for it.
std::string settingLabel(const std::string& storedName) {
    for (const Label& label : kLabels)
        if (storedName == label.storedName) return label.shown;
    return storedName;
}

// The defaults are copied in without being checked, so they must be usable themselves.
std::vector<std::string> repairSettings(UserSettings& s, const UserSettings& d) {
    std::vector<std::string> repaired;
    for (const IntegerRange& range : kIntegerRanges) {
        // A reference into the settings, so the assignment below changes the setting itself. A
        // GeoPrecision of 8 lies outside 0 to 7 and takes the default; 7 is kept.
        int32_t& value = s.*range.member;
        if (value >= range.lowest && value <= range.highest) continue;
        value = d.*range.member;
        repaired.emplace_back(range.storedName);
    }
    const auto text = [&](const char* name, std::string UserSettings::*member, bool usable) {
        if (usable) return;
        s.*member = d.*member;
        repaired.emplace_back(name);
    };
    // Counted in characters, not bytes: 25 accented letters of two bytes each pass, 26 plain
    // letters do not.
    const int nameLength = characterCount(s.AutoStationName);
    text("AutoStationName", &UserSettings::AutoStationName,
         nameLength > 0 && nameLength <= setting_limit::StationNameChars);
    // Case does not matter, and an accepted value keeps its own: GSB stays GSB.
    text("GridType", &UserSettings::GridType,
         equalsIgnoringCase(s.GridType, "gsb") || equalsIgnoringCase(s.GridType, "asc"));
    text("DistortionGrid", &UserSettings::DistortionGrid, !s.DistortionGrid.empty());
    // An output or log file left empty, as the machine-wide key leaves them,
    // is the account's own file in its data folder: no message.
    if (s.InteractiveOutput.empty()) s.InteractiveOutput = d.InteractiveOutput;
    if (s.LogFile.empty()) s.LogFile = d.LogFile;
    // Measured in bytes, unlike the station name: a header of 500 is kept, one of 501 is replaced
    // whole, not cut to fit.
    text("HeaderInfo", &UserSettings::HeaderInfo, s.HeaderInfo.size() <= setting_limit::HeaderBytes);
    text("Current", &UserSettings::Current, isPublishedSet(s.Current));
    // In store order, as the message lists them.
    std::vector<std::string> ordered;
    // The outer loop runs over the labels, so the result follows the table and not the order of
    // the checks. A repaired name without a label would be left out of the result.
    for (const Label& label : kLabels)
        for (const std::string& name : repaired)
            if (name == label.storedName) ordered.push_back(name);
    return ordered;
}

std::string repairedSettingsMessage(const std::vector<std::string>& storedNames) {
    if (storedNames.empty()) return {};
    std::string message =
        storedNames.size() == 1 ? "A stored setting could not be used and is back to its default:\n\n"
                                : "Some stored settings could not be used and are back to their defaults:\n\n";
    for (const std::string& name : storedNames) message += "    " + settingLabel(name) + "\n";
    message += "\nCheck them before you go on; they are stored again as they are now.";
    return message;
}

}  // namespace brelka
