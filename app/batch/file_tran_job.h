// One points file through the library's file engine: the record a run fills
// from the settings, the arguments the worker hands to MELTRO_FileTran, and
// the message of a file that failed. No widgets.
#pragma once

#include <cstdint>
#include <string>

#include "meltro.h"
#include "shell/user_settings.h"

namespace brelka {

inline constexpr const char* kProgramTitle = "Brelka Datum Transformations";

// What the worker passes to the library: the default grid and the run's
// record. The record belongs to the run and outlives every worker of it.
struct FileTranArguments {
    std::string gridFile;  // DistortionGrid
    std::string gridType;  // GridType, "gsb" or "asc"
    FileTranRecord* record = nullptr;
};

// Fills the fields that stay the same for every file of a run: title, types,
// log, formats, datums, the output zone (OutputProj) and the 7-parameter set.
// `inputHP` and `outputHP` are the dialog's check states. False when a text
// does not fit its field (the types hold 3 characters, the log path 600).
bool fillFixedFields(FileTranRecord& record, const UserSettings& settings, const std::string& inputType,
                     const std::string& outputType, const DatumParameters& parameters);

// Sets the paths of the next file. False, with the record unchanged, when a
// path is longer than the 600 characters the record holds.
bool setFilePaths(FileTranRecord& record, const std::string& input, const std::string& output);

// The message for a path that does not fit the record.
std::string pathTooLongText(const std::string& path);

// True when a run needs the default distortion grid. A run between GDA94
// and GDA2020 alone is the published similarity and needs none; every other
// run does, as before.
bool runNeedsDistortionGrid(const UserSettings& settings);

// The grid path a run hands the engine: the default grid, or, for a run that
// needs none while no usable grid is chosen, the no-grid placeholder (a grid
// that failed to index would otherwise fail the run).
std::string runGridPath(const UserSettings& settings);

// The message for a file the engine could not transform (MELTRO_FileTran
// returned 0): the desktop program's text for the record's status, naming
// the file of the failure - the grid, the input, the output or the log.
std::string fileFailureText(const FileTranRecord& record, const std::string& gridPath);

}  // namespace brelka
