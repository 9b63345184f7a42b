#include "shell/user_settings.h"

#include "meltro.h"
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
    s.DistortionGrid = kNoGridSpecified;
    s.InteractiveOutput = defaultOutputFilePath(dataFolder);
    s.LogFile = defaultLogFilePath(dataFolder);
    s.HeaderInfo = "";
    s.Current = kDefaultParameterSet;
    return s;
}

namespace {

void keep(int32_t& value, int32_t lowest, int32_t highest, int32_t fallback) {
    if (value < lowest || value > highest) value = fallback;
}

}  // namespace

void keepIntegersInRange(UserSettings& s) {
    const UserSettings d = UserSettings::defaults({});
    keep(s.InputDatum, MELTRO_AGD, MELTRO_GDA2020, d.InputDatum);
    keep(s.InputProj, 0, 1, d.InputProj);
    keep(s.InputDMS, 0, 2, d.InputDMS);
    keep(s.InputHP, 0, 1, d.InputHP);
    keep(s.OutputDatum, MELTRO_AGD, MELTRO_GDA2020, d.OutputDatum);
    keep(s.OutputProj, 0, 1, d.OutputProj);
    keep(s.OutputDMS, 0, 2, d.OutputDMS);
    keep(s.OutputHP, 0, 1, d.OutputHP);
    keep(s.PromptOutputZone, 0, 1, d.PromptOutputZone);
    keep(s.PromptGridFile, 0, 1, d.PromptGridFile);
    keep(s.PosSouth, 0, 1, d.PosSouth);
    keep(s.AddPFileHeader, 0, 1, d.AddPFileHeader);
    keep(s.AddPrefix, 0, 1, d.AddPrefix);
    keep(s.AddSymbols, 0, 1, d.AddSymbols);
    keep(s.AddStationName, 0, 1, d.AddStationName);
    keep(s.AutoNameAllStations, 0, 1, d.AutoNameAllStations);
    keep(s.AutoIncrement, 0, 1, d.AutoIncrement);
    // The options sheet offers 0 to 7 geographic and 0 to 5 metric decimals.
    keep(s.GeoPrecision, 0, 7, d.GeoPrecision);
    keep(s.MetPrecision, 0, 5, d.MetPrecision);
    keep(s.OnStartOutput, 0, 1, d.OnStartOutput);
    keep(s.ShowPtNum, 0, 1, d.ShowPtNum);
}

}  // namespace brelka
