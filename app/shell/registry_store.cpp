/*
 * Moves the settings record between memory and the registry key, one value at a time. Two tables,
 * one for reading and one for writing, tie each stored value to its member of the record, so the
 * loops treat settings alike apart from a few file paths. Reading falls back on the values the
 * caller passed in, lets repairSettings correct the result and returns names of values that could
 * not be used. Writing stops at the first failure, after one message to the user.
 */
#include "shell/registry_store.h"

#include <algorithm>
#include <variant>

#include "shell/message_service.h"
#include "shell/settings_repair.h"
#include "shell/text_format.h"

namespace brelka {

namespace {

using IntegerField = int32_t UserSettings::*;
using TextField = std::string UserSettings::*;

// field gives the type as well as the place: the alternative it holds decides between the key's
// integer and text calls.
struct Value {
    const char* subKey;
    const char* name;
    std::variant<IntegerField, TextField> field;
};

// The member's name is also the name stored in the key, so renaming a member of UserSettings would
// cut it off from values already stored. A new setting needs a line in both tables, or it is only
// read or only written.
#define BRELKA_VALUE(sub, member) Value{sub_key::sub, #member, &UserSettings::member}

// The order in which the values are read.
const Value kLoadOrder[] = {
    BRELKA_VALUE(CoordinateSystem, InputDatum),
    BRELKA_VALUE(CoordinateSystem, InputProj),
    BRELKA_VALUE(CoordinateSystem, InputDMS),
    BRELKA_VALUE(CoordinateSystem, InputHP),
    BRELKA_VALUE(CoordinateSystem, OutputDatum),
    BRELKA_VALUE(CoordinateSystem, OutputProj),
    BRELKA_VALUE(Custom, PromptOutputZone),
    BRELKA_VALUE(Custom, PromptGridFile),
    BRELKA_VALUE(CoordinateSystem, OutputDMS),
    BRELKA_VALUE(CoordinateSystem, OutputHP),
    BRELKA_VALUE(Custom, PosSouth),
    BRELKA_VALUE(Custom, AddPFileHeader),
    BRELKA_VALUE(Custom, AddPrefix),
    BRELKA_VALUE(Custom, AddSymbols),
    BRELKA_VALUE(Custom, AddStationName),
    BRELKA_VALUE(Custom, AutoNameAllStations),
    BRELKA_VALUE(Custom, AutoIncrement),
    BRELKA_VALUE(Custom, GeoPrecision),
    BRELKA_VALUE(Custom, MetPrecision),
    BRELKA_VALUE(Custom, OnStartOutput),
    BRELKA_VALUE(Custom, ShowPtNum),
    BRELKA_VALUE(Custom, StartNumber),
    BRELKA_VALUE(Custom, AutoStationName),
    BRELKA_VALUE(Custom, GridType),
    BRELKA_VALUE(FileLocations, DistortionGrid),
    BRELKA_VALUE(FileLocations, InteractiveOutput),
    BRELKA_VALUE(FileLocations, LogFile),
    BRELKA_VALUE(Custom, HeaderInfo),
    BRELKA_VALUE(TransformationParameters, Current),
};

// The order in which they are written (AddSymbols comes later than on
// reading).
const Value kSaveOrder[] = {
    BRELKA_VALUE(CoordinateSystem, InputDatum),
    BRELKA_VALUE(CoordinateSystem, InputProj),
    BRELKA_VALUE(CoordinateSystem, InputDMS),
    BRELKA_VALUE(CoordinateSystem, InputHP),
    BRELKA_VALUE(CoordinateSystem, OutputDatum),
    BRELKA_VALUE(CoordinateSystem, OutputProj),
    BRELKA_VALUE(Custom, PromptOutputZone),
    BRELKA_VALUE(Custom, PromptGridFile),
    BRELKA_VALUE(CoordinateSystem, OutputDMS),
    BRELKA_VALUE(CoordinateSystem, OutputHP),
    BRELKA_VALUE(Custom, PosSouth),
    BRELKA_VALUE(Custom, AddPFileHeader),
    BRELKA_VALUE(Custom, AddPrefix),
    BRELKA_VALUE(Custom, AddStationName),
    BRELKA_VALUE(Custom, AutoNameAllStations),
    BRELKA_VALUE(Custom, AddSymbols),
    BRELKA_VALUE(Custom, AutoIncrement),
    BRELKA_VALUE(Custom, GeoPrecision),
    BRELKA_VALUE(Custom, MetPrecision),
    BRELKA_VALUE(Custom, OnStartOutput),
    BRELKA_VALUE(Custom, ShowPtNum),
    BRELKA_VALUE(Custom, StartNumber),
    BRELKA_VALUE(Custom, AutoStationName),
    BRELKA_VALUE(Custom, GridType),
    BRELKA_VALUE(FileLocations, DistortionGrid),
    BRELKA_VALUE(FileLocations, InteractiveOutput),
    BRELKA_VALUE(FileLocations, LogFile),
    BRELKA_VALUE(Custom, HeaderInfo),
    BRELKA_VALUE(TransformationParameters, Current),
};

#undef BRELKA_VALUE

// The sub-key as the messages name it, with the registry's separator.
std::string shownSubKey(const char* subKey) {
    // Changed in a copy, as the key's own paths need the "/": "Application/Custom" is shown as
    // "Application\Custom".
    std::string shown = subKey;
    for (char& c : shown) {
        if (c == '/') c = '\\';
    }
    return shown;
}

void warn(QWidget* owner, const std::string& text) {
    MessageService::show(owner, text, "Brelka", MessageIcon::Exclamation);
}

}  // namespace

std::vector<std::string> loadFromRegistry(const SettingsValues& key, UserSettings& settings) {
    // settings holds the fallback on entry: a value that is not read keeps it, and repairSettings
    // is given it for the values that were read.
    const UserSettings fallback = settings;
    UserSettings read = settings;
    std::vector<std::string> unread;
    for (const Value& value : kLoadOrder) {
        bool ok = false;
        if (const auto* integer = std::get_if<IntegerField>(&value.field)) {
            if (const auto number = key.readInteger(value.subKey, value.name)) {
                // integer points at the member pointer inside the variant: one star fetches that
                // pointer, the other applies it to read.
                read.**integer = *number;
                ok = true;
            }
        } else if (const auto text = key.readText(value.subKey, value.name)) {
            read.*std::get<TextField>(value.field) = *text;
            ok = true;
        }
        if (!ok) unread.emplace_back(value.name);
    }
    std::vector<std::string> named = repairSettings(read, fallback);
    for (const std::string& name : unread) {
        // The machine-wide key holds no one account's files and no grid path:
        // without them each account writes its own files and finds the grid
        // installed beside the program, and nothing is said.
        if (name == "InteractiveOutput" || name == "LogFile" || name == "DistortionGrid") continue;
        // A value that was both unread and put back by the repair is named once.
        if (std::find(named.begin(), named.end(), name) == named.end()) named.push_back(name);
    }
    settings = read;
    std::vector<std::string> ordered;
    // Walking the table puts the names in reading order: if the repair names StartNumber and
    // InputDatum was unread, named holds StartNumber, InputDatum and the result is InputDatum,
    // StartNumber.
    for (const Value& value : kLoadOrder)
        if (std::find(named.begin(), named.end(), value.name) != named.end()) ordered.emplace_back(value.name);
    return ordered;
}

bool saveToRegistry(QWidget* owner, RegistryKey& key, const UserSettings& settings, bool accountFiles) {
    for (const Value& value : kSaveOrder) {
        const std::string name = value.name;
        // Without accountFiles the two paths that belong to one account stay out of the key, and
        // loadFromRegistry passes over their absence. The grid path is still written.
        if (!accountFiles && (name == "InteractiveOutput" || name == "LogFile")) continue;
        if (const auto* integer = std::get_if<IntegerField>(&value.field)) {
            if (!key.writeInteger(value.subKey, value.name, settings.**integer)) {
                warn(owner, format("Unable to save information to system registry\n\nDWORD Key name: %s  ",
                                   shownSubKey(value.subKey).c_str()));
                // The values before this one stay in the key, since each write is synced on its
                // own.
                return false;
            }
        } else {
            const auto text = std::get<TextField>(value.field);
            // writeRegistryText has already shown the message, so none is added here.
            if (!writeRegistryText(owner, key, value.subKey, value.name, settings.*text)) return false;
        }
    }
    return true;
}

bool writeRegistryText(QWidget* owner, RegistryKey& key, const char* subKey, const char* name,
                       const std::string& text) {
    // This also fails when the sub-key does not exist yet or the key was opened for reading only.
    if (key.writeText(subKey, name, text)) return true;
    warn(owner, format("Unable to save information to system registry\n\nKey name: %s  \nString Name: %s",
                       shownSubKey(subKey).c_str(), name));
    return false;
}

}  // namespace brelka
