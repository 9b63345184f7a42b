/*
 * Builds the settings of a first run and tells whether two sets of settings differ in what is
 * stored. The grid and the 7-parameter set both depend on whether a bundled grid is found; the
 * output and log files come from the data folder, and the other defaults are constants.
 */
#include "shell/user_settings.h"

#include "bundled_grid.h"
#include "national_sets.h"
#include "shell/application_folder.h"

namespace brelka {

UserSettings UserSettings::defaults(const std::string& dataFolder) {
    UserSettings s;
    s.InputDatum = 0;
    s.InputProj = 0;
    s.InputDMS = 0;
    s.InputHP = 0;
    s.OutputDatum = 1;
    s.OutputProj = 0;
    s.OutputDMS = 0;
    s.OutputHP = 0;
    s.PromptOutputZone = 0;
    s.PromptGridFile = 1;
    s.PosSouth = 1;
    s.AddPFileHeader = 0;
    s.AddPrefix = 1;
    s.AddSymbols = 1;
    s.AddStationName = 1;
    s.AutoNameAllStations = 1;
    s.AutoIncrement = 0;
    s.GeoPrecision = 7;
    s.MetPrecision = 3;
    s.OnStartOutput = 0;
    s.ShowPtNum = 0;
    s.StartNumber = 0;
    s.AutoStationName = "First Order, Class A GPS";
    s.GridType = "gsb";
    // The national grid installed with the program, and the national set of
    // its datum beyond it: a first start is ready to compute.
    const auto bundled = meltro::common::find_bundled_grid();
    s.DistortionGrid = bundled ? bundled->string() : std::string(kNoGridSpecified);
    s.InteractiveOutput = defaultOutputFilePath(dataFolder);
    s.LogFile = defaultLogFilePath(dataFolder);
    s.HeaderInfo = "";
    // With a bundled grid this is the national set for the grid's datum; without one, or when that
    // datum has no national set, it is the built-in set.
    s.Current = bundled ? std::string(meltro::common::national_set_name(meltro::common::kBundledGridFromDatum)
                                          .value_or(kDefaultParameterSet))
                        : std::string(kDefaultParameterSet);
    return s;
}

bool storedSettingsDiffer(const UserSettings& now, const UserSettings& stored) {
    UserSettings kept = now;
    // The run-only fields are made equal first, so that comparing the whole struct ignores them. A
    // new field is compared unless it is evened out here too.
    kept.grid_status = stored.grid_status;
    kept.station_name = stored.station_name;
    return kept != stored;
}

}  // namespace brelka
