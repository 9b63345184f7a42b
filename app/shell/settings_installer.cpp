/*
 * Fills a settings key with default settings and the parameters of the published sets, leaving
 * values that are already there as they are. The installer opens or creates the key, takes one set
 * of defaults and passes each value through a writer, which checks, writes and counts. Both share
 * one result: the first failed write clears its ok flag, and later writes then do nothing. Nothing
 * here takes back what was written before the failure.
 */
#include "shell/settings_installer.h"

#include "published_sets.h"
#include "shell/registry.h"
#include "shell/user_settings.h"

namespace brelka {

namespace {

class Writer {
public:
    Writer(RegistryKey& key, InstallResult& result) : key_(key), result_(result) {}

    template <typename V>
    void put(const char* subKey, const char* name, const V& value) {
        if (!result_.ok) return;
        // A present value is counted and left alone, without being compared with the default or
        // checked for use.
        if (key_.valueExists(subKey, name)) {
            ++result_.kept;
            return;
        }
        if (!key_.createValue(subKey, name, value)) {
            result_.ok = false;
            result_.message = "Could not write " + std::string(subKey) + "/" + name + " to " + key_.file();
            return;
        }
        ++result_.created;
    }

private:
    RegistryKey& key_;
    InstallResult& result_;
};

}  // namespace

InstallResult installSettingsKey(const std::string& keyFile, const std::string& dataFolder, KeyScope scope) {
    InstallResult result;
    auto key = RegistryKey::openFile(keyFile, KeyAccess::ReadWrite, true);
    if (!key) {
        result.message = "Could not create the settings key " + keyFile;
        return result;
    }
    // Must come before the first put: the result starts with ok false, and the writer would skip
    // every value.
    result.ok = true;
    const UserSettings d = UserSettings::defaults(dataFolder);
    Writer w(*key, result);
    using namespace sub_key;
// The member's name serves as both the field read and the name stored, so renaming a field renames
// its value in the key.
#define BRELKA_PUT(sub, member) w.put(sub, #member, d.member)
    BRELKA_PUT(CoordinateSystem, InputDatum);
    BRELKA_PUT(CoordinateSystem, InputProj);
    BRELKA_PUT(CoordinateSystem, InputDMS);
    BRELKA_PUT(CoordinateSystem, InputHP);
    BRELKA_PUT(CoordinateSystem, OutputDatum);
    BRELKA_PUT(CoordinateSystem, OutputProj);
    BRELKA_PUT(CoordinateSystem, OutputDMS);
    BRELKA_PUT(CoordinateSystem, OutputHP);
    BRELKA_PUT(Custom, PromptOutputZone);
    BRELKA_PUT(Custom, PromptGridFile);
    BRELKA_PUT(Custom, PosSouth);
    BRELKA_PUT(Custom, AddPFileHeader);
    BRELKA_PUT(Custom, AddPrefix);
    BRELKA_PUT(Custom, AddSymbols);
    BRELKA_PUT(Custom, AddStationName);
    BRELKA_PUT(Custom, AutoNameAllStations);
    BRELKA_PUT(Custom, AutoIncrement);
    BRELKA_PUT(Custom, GeoPrecision);
    BRELKA_PUT(Custom, MetPrecision);
    BRELKA_PUT(Custom, OnStartOutput);
    BRELKA_PUT(Custom, ShowPtNum);
    BRELKA_PUT(Custom, StartNumber);
    BRELKA_PUT(Custom, AutoStationName);
    BRELKA_PUT(Custom, GridType);
    BRELKA_PUT(Custom, HeaderInfo);
    if (scope == KeyScope::Account) {
        BRELKA_PUT(FileLocations, DistortionGrid);
        BRELKA_PUT(FileLocations, InteractiveOutput);
        BRELKA_PUT(FileLocations, LogFile);
    }
    BRELKA_PUT(TransformationParameters, Current);
#undef BRELKA_PUT
    for (const meltro::common::PublishedSet& set : meltro::common::published_sets()) {
        const std::string subKey = parameterSubKey(std::string(set.name));
        // Values and names pair by position: value i is stored under parameter name i, so both
        // lists must keep the same order.
        for (std::size_t i = 0; i < set.values.size(); ++i) {
            const std::string name(meltro::common::kParameterNames[i]);
            w.put(subKey.c_str(), name.c_str(), std::string(set.values[i]));
        }
    }
    return result;
}

}  // namespace brelka
