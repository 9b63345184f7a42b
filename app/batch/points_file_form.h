// The rules of the points file dialog, without widgets: which controls are
// enabled, what Browse and Save As ask the chooser, how a request is checked
// before a run, which output file each chosen file gets, when the zone is
// asked, and the texts of the log.
#pragma once

#include <optional>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "file_outcome.h"
#include "meltro.h"
#include "shell/file_chooser.h"
#include "shell/message_service.h"
#include "shell/user_settings.h"

namespace brelka {

inline constexpr const char* kPointsFileCaption = "Points File Transformation";

// A refusal of "&Transform". An empty text refuses without a message.
struct PointsFileProblem {
    std::string text;
    MessageIcon icon = MessageIcon::Exclamation;
    int focusControl = 0;  // the field to focus and select, 0 for none
};

// What the dialog holds when the user presses "&Transform".
struct PointsFileRequest {
    std::string input;   // the input field's text
    std::string output;  // the output field's text
    int32_t inputHP = 0;
    int32_t outputHP = 0;
};

// Checks the names, the types and the coordinate parameters, in that order;
// nothing when the request may run. `settings` gives the datums, the
// coordinate types and the angle formats.
std::optional<PointsFileProblem> checkPointsFileRequest(const PointsFileRequest& request,
                                                        const UserSettings& settings);

// The refusal of a log that is one of a run's files (input, output), under
// any name: the run's reports would be written into the user's points, or
// lost to the output's replacement.  `files` pairs each input with its
// output.  Nothing when the log is apart.
std::optional<std::string> logAmongFilesProblem(const std::string& log,
                                                const std::vector<std::pair<std::string, std::string>>& files);

// The refusal of a pair of point-file types (extensions, letter case
// ignored); nothing when the engine can write the output type from the
// input type.
std::optional<std::string> typePairProblem(const std::string& inputType, const std::string& outputType);

// Which controls are enabled. Types are compared exactly: only the
// lower-case "kif", "res" and "man" count.
struct PointsFileEnables {
    bool inputFormat = false;   // 1016, 1034, 1032
    bool outputFormat = false;  // 1018, 1068, 1066
    bool saveAs = false;        // 1060; also whether both path fields are editable
    bool header = false;        // 1065
};
PointsFileEnables pointsFileEnables(const UserSettings& settings, const std::string& inputType,
                                    const std::string& outputType, bool multipleFiles);

// The chooser requests of Browse and Save As, from the fields' texts.
ChooseFileRequest browseRequest(const std::string& inputField, bool multipleFiles);
ChooseFileRequest saveAsRequest(const std::string& inputField, const std::string& outputField);

// What Browse leaves in the dialog after the chooser returned `chosen`
// (full paths, in the chooser's order; at least one).
struct BrowseOutcome {
    std::optional<PointsFileProblem> problem;  // a refused selection changes nothing
    bool multipleFiles = false;
    std::string inputField;
    std::optional<std::string> outputField;  // replaced when set
    std::vector<std::string> files;          // the run's files in multiple-files mode
};
BrowseOutcome browseOutcome(const std::vector<std::string>& chosen, bool wasMultipleFiles);

// The output file of one file of a multiple-files run: "_" and its name, in
// its own folder, with the output type's extension (the engine reads a file
// by its extension, so a CSV file under a ".dat" name would be misread).
std::string multipleFilesOutputPath(const std::string& inputFile, const std::string& outputType);

// True when the output zone is asked for this file: KIF grid output always
// asks, other grid output when the settings ask for it; never again after
// the user chose one zone for all remaining files.
bool asksForOutputZone(const std::string& outputType, const UserSettings& settings, bool zoneChosenForAll);

// "Specify the MGA94 zone", "Specify the MGA2020 zone" or "Specify the AMG
// zone".
std::string zonePromptText(int32_t outputDatum);

// The log texts written around each file.
std::string fileBeginningLogText(const std::string& input, const std::string& output);
std::string fileEndLogText(int32_t transformed, int32_t transformedWithGrid);
// The end of a file that Cancel ended before the engine was done.
std::string fileCancelledLogText();
// `text` to append to the log at `logPath` after a file Cancel ended: the
// engine may have been ended in the middle of a report, and the text then
// starts on a line of its own.
std::string onLineOfItsOwn(const std::string& logPath, const std::string& text);

// The length of the log before a run, from which textsCutSince counts;
// none for a log that is not there yet.
std::optional<std::uintmax_t> logLength(const std::string& logPath);
// The records the engine logged as written with a text cut to fit since
// the log was `from` bytes long.
std::int64_t textsCutSince(const std::string& logPath, std::uintmax_t from);
// What a file the engine finished came to, for its summary: its records
// counted against its points (the tool's rule) and the records written with
// a text cut to fit, from the log as it was (`logBefore`) and is now.
struct FinishedFile {
    meltro::common::FileOutcome counts;
    std::int64_t textsCut = 0;
};
FinishedFile finishedFile(int32_t result, const FileTranRecord& record, const std::string& input,
                          const std::string& inputType, std::optional<std::uintmax_t> logBefore);
// The sentence of the summaries that counts them: empty when there are none.
std::string textsCutText(std::int64_t textsCut);

// The warning after a run whose transformation log could not take every
// report (a full disk): the outputs stand, the log at `logPath` lacks
// records that were not transformed.
Message incompleteLogWarning(const std::string& logPath);

// The three-letter name of a coordinate system in the status bar: "AGD" or
// "AMG" on AGD, "GDA" or "MGA" on GDA94, "G20" or "M20" on GDA2020
// (geographic or map grid).
std::string coordinateSystemName(int32_t datum, int32_t projection);
// Every such name, so that a pane can be as wide as the widest.
std::vector<std::string> coordinateSystemNames();

}  // namespace brelka
