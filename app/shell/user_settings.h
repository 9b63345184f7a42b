// UserSettings: every persistent setting of the program under the name the
// settings key stores it by, plus the two values that live only for a run.
#pragma once

#include <cstdint>
#include <string>

#include "status_texts.h"

namespace brelka {

// The placeholder kept as the grid path while no distortion grid is chosen.
inline constexpr const char* kNoGridSpecified = meltro::common::kNoGridSpecified.data();
// The 7-parameter set built into the program.
inline constexpr const char* kDefaultParameterSet = "AGD84 - GDA94 (National)";

// Widths of the stored text fields, in bytes.
namespace field_width {
inline constexpr std::size_t AutoStationName = 100;
inline constexpr std::size_t GridType = 4;
inline constexpr std::size_t Path = 260;
inline constexpr std::size_t HeaderInfo = 1000;
inline constexpr std::size_t Current = 32;
}  // namespace field_width

// What the windows and both stores can hold, and so what is stored.
namespace setting_limit {
// The station name column of the interactive output file.
inline constexpr int StationNameChars = 25;
// "Start at": eight digits, a point number the output file's column shows.
inline constexpr int StartAtChars = 8;
inline constexpr int32_t StartNumberMax = 99999999;
// A path with its terminating zero fills the settings file's 260-byte field.
inline constexpr std::size_t PathBytes = field_width::Path - 1;
inline constexpr std::size_t HeaderBytes = 500;
}  // namespace setting_limit

struct UserSettings {
    // Coordinate systems: datum 0 AGD66/84, 1 GDA94, 2 GDA2020; projection 0
    // geographic, 1 map grid; angle format 0 d.mmssss, 1 d.mmmm, 2 d.dddd;
    // HP 0 separate fields, 1 packed notation (points files).
    int32_t InputDatum = 0;
    int32_t InputProj = 0;
    int32_t InputDMS = 0;
    int32_t InputHP = 0;
    int32_t OutputDatum = 0;
    int32_t OutputProj = 0;
    int32_t OutputDMS = 0;
    int32_t OutputHP = 0;
    // Switches, 0 or 1.
    int32_t PromptOutputZone = 0;
    int32_t PromptGridFile = 0;
    int32_t PosSouth = 0;
    int32_t AddPFileHeader = 0;
    int32_t AddPrefix = 0;
    int32_t AddSymbols = 0;
    int32_t AddStationName = 0;
    int32_t AutoNameAllStations = 0;
    int32_t AutoIncrement = 0;
    int32_t GeoPrecision = 0;
    int32_t MetPrecision = 0;
    int32_t OnStartOutput = 0;
    int32_t ShowPtNum = 0;
    int32_t StartNumber = 0;
    std::string AutoStationName;
    std::string GridType;
    std::string DistortionGrid;
    std::string InteractiveOutput;
    std::string LogFile;
    std::string HeaderInfo;
    std::string Current;

    // Never stored: the state of the default grid in this run (0 usable,
    // -1 none chosen, -2 obsolete binary but usable, 1..3 indexing failed) and
    // the station name given to the last computed point.
    int32_t grid_status = -1;
    std::string station_name;

    // The defaults of a first run. `dataFolder` is the application-data
    // folder; when it is empty the default file paths are empty too.
    static UserSettings defaults(const std::string& dataFolder);

    bool operator==(const UserSettings&) const = default;
};

// Whether `now` differs from `stored` in what is kept between runs (the
// grid's state and the station name are not).
bool storedSettingsDiffer(const UserSettings& now, const UserSettings& stored);


}  // namespace brelka
