#include "shell/registry_store.h"

#include <variant>

#include "shell/message_service.h"
#include "shell/text_format.h"

namespace brelka {

namespace {

using IntegerField = int32_t UserSettings::*;
using TextField = std::string UserSettings::*;

struct Value {
    const char* subKey;
    const char* name;
    std::variant<IntegerField, TextField> field;
};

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

bool loadFromRegistry(QWidget* owner, const RegistryKey& key, UserSettings& settings) {
    for (const Value& value : kLoadOrder) {
        if (const auto* integer = std::get_if<IntegerField>(&value.field)) {
            const auto read = key.readInteger(value.subKey, value.name);
            if (!read) {
                warn(owner, format("ERROR: Unable to retrieve information from system registry\n\n"
                                   "DWORD Key name: %s",
                                   shownSubKey(value.subKey).c_str()));
                return false;
            }
            if (*read < 0) return false;
            settings.**integer = *read;
        } else {
            const auto text = std::get<TextField>(value.field);
            const auto read = key.readText(value.subKey, value.name);
            if (!read) {
                warn(owner, format("ERROR: Unable to retrieve information from system registry\n\n"
                                   "String Name: %s",
                                   value.name));
                return false;
            }
            if (read->empty() && text != &UserSettings::HeaderInfo) return false;
            settings.*text = *read;
        }
    }
    return true;
}

bool saveToRegistry(QWidget* owner, RegistryKey& key, const UserSettings& settings) {
    for (const Value& value : kSaveOrder) {
        if (const auto* integer = std::get_if<IntegerField>(&value.field)) {
            if (!key.writeInteger(value.subKey, value.name, settings.**integer)) {
                warn(owner, format("Unable to save information to system registry\n\nDWORD Key name: %s  ",
                                   shownSubKey(value.subKey).c_str()));
                return false;
            }
        } else {
            const auto text = std::get<TextField>(value.field);
            if (!writeRegistryText(owner, key, value.subKey, value.name, settings.*text)) return false;
        }
    }
    return true;
}

bool writeRegistryText(QWidget* owner, RegistryKey& key, const char* subKey, const char* name,
                       const std::string& text) {
    if (key.writeText(subKey, name, text)) return true;
    warn(owner, format("Unable to save information to system registry\n\nKey name: %s  \nString Name: %s",
                       shownSubKey(subKey).c_str(), name));
    return false;
}

}  // namespace brelka
