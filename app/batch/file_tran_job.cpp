/*
 * Prepares the engine's record for a run and words the failures that can follow. fillFixedFields
 * comes first, once for a run, because it clears the whole record; setFilePaths then changes only
 * the two paths for each file. The grid functions decide from the datums and the grid's status
 * which path goes with the record, and fileFailureText reads the record's status afterwards.
 */
#include "batch/file_tran_job.h"

#include <cstring>

#include "grid/default_grid.h"
#include "shell/status_messages.h"
#include "shell/text_format.h"

namespace brelka {

namespace {

// Refuses a text rather than cutting it. One byte is kept for the terminating null, so a 4-byte
// field takes three characters and refuses four; a null inside the text is refused too, since C
// code would stop reading there.
template <std::size_t N>
bool copyField(char (&field)[N], const std::string& text) {
    if (text.size() >= N || text.find('\0') != std::string::npos) return false;
    std::memcpy(field, text.c_str(), text.size() + 1);
    return true;
}

}  // namespace

bool fillFixedFields(FileTranRecord& record, const UserSettings& s, const std::string& inputType,
                     const std::string& outputType, const DatumParameters& parameters) {
    // Cleared before anything can fail, so after a false return the record's earlier contents are
    // gone and it must not be used.
    record = FileTranRecord{};
    if (!copyField(record.program_title, kProgramTitle) || !copyField(record.input_type, inputType) ||
        !copyField(record.output_type, outputType) || !copyField(record.log_file, s.LogFile) ||
        !copyField(record.log_mode, "a"))
        return false;
    record.input_hp = s.InputHP;
    record.input_angle_format = s.InputDMS;
    record.input_datum = s.InputDatum;
    record.input_coordinate_type = s.InputProj;
    record.output_hp = s.OutputHP;
    record.output_angle_format = s.OutputDMS;
    record.output_datum = s.OutputDatum;
    // This is the starting value; BatchRun::chooseOutputZone replaces it when the user is asked
    // for a zone.
    record.output_zone = s.OutputProj;
    record.parameters = parameters;
    return true;
}

bool setFilePaths(FileTranRecord& record, const std::string& input, const std::string& output) {
    // Both lengths are tested before either path is copied, so a long output path cannot leave the
    // new input beside the old output.
    if (input.size() >= sizeof record.input_file || output.size() >= sizeof record.output_file) return false;
    copyField(record.input_file, input);
    copyField(record.output_file, output);
    return true;
}

std::string pathTooLongText(const std::string& path) {
    return format("The path is longer than the 600 characters a points file transformation can take:\n%s\n\n",
                  path.c_str());
}

// Only the two directions between GDA94 and GDA2020 are exempt; GDA94 to GDA94 matches neither
// pair and so counts as needing the grid.
bool runNeedsDistortionGrid(const UserSettings& s) {
    const bool gda94ToGda2020 = s.InputDatum == MELTRO_GDA94 && s.OutputDatum == MELTRO_GDA2020;
    const bool gda2020ToGda94 = s.InputDatum == MELTRO_GDA2020 && s.OutputDatum == MELTRO_GDA94;
    return !gda94ToGda2020 && !gda2020ToGda94;
}

std::string runGridPath(const UserSettings& s) {
    // A usable grid is passed even when the run does not need it. With an unusable one, GDA94 to
    // GDA2020 gets the placeholder, while other pairs still get the DistortionGrid path.
    return gridUsable(s.grid_status) || runNeedsDistortionGrid(s) ? s.DistortionGrid : std::string(kNoGridSpecified);
}

std::string fileFailureText(const FileTranRecord& record, const std::string& gridPath) {
    StatusMessageRecord message;
    message.grid_path = gridPath;
    const bool aboutOutput = record.status == ST_OUTPUT_NOT_CREATED || record.status == ST_OUTPUT_TYPE;
    message.file_path = record.status == ST_LOG_NOT_WRITTEN ? record.log_file
                        : aboutOutput                       ? record.output_file
                                                            : record.input_file;
    composeStatusMessage(message, record.status);
    return message.message;
}

}  // namespace brelka
