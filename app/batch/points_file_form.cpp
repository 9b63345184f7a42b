/*
 * Turns the texts of the points file dialog and the user's settings into checks, chooser requests
 * and messages. A Browse selection becomes either one input path or a pair of patterns with a list
 * of files, and a request then passes through checks of names, types and coordinates that stop at
 * the first refusal. Around a run, the log's length must be taken with logLength before the engine
 * starts, because finishedFile compares it with the length afterwards. Nothing is kept between
 * calls: the functions work from their arguments and from the files on disk.
 */
#include "batch/points_file_form.h"

#include <filesystem>
#include <fstream>

#include "file_types.h"
#include "log_entries.h"
#include "meltro.h"
#include "resources/string_table.h"
#include "shell/application_folder.h"
#include "shell/path_helpers.h"
#include "shell/status_messages.h"
#include "shell/text_format.h"

namespace brelka {

namespace {

// The entries must stay in the order of the file type codes, because browseRequest and
// saveAsRequest use fileTypeCodeOf() less one as the index into this list. An entry moved or
// inserted here would preselect the wrong type.
constexpr const char* kBrowseFilter =
    "Formatted Text Files (*.dat,*.txt,*.prn)|*.dat;*.txt;*.prn;|CSV (Comma delimited) (*.csv)|*.csv|"
    "KIF (Karrundel Interchange Format) (*.kif)|*.kif;|Norvask man file (*.man)|*.man;|"
    "Tarsel RES File (*.res)|*.res;|All Files(*.*)|*.*||";

// The type field of the engine's record holds three characters; a longer
// extension would be cut to another type, so it is refused as unknown.
constexpr std::size_t kTypeLimit = 3;

bool isOneOf(const std::string& type, std::initializer_list<const char*> types, bool ignoreCase) {
    for (const char* t : types) {
        if (ignoreCase ? equalsIgnoringCase(type, t) : type == t) return true;
    }
    return false;
}

bool isTextType(const std::string& type) { return meltro::common::is_text_type(type); }

// Exact comparison: the enable rules count only the lower-case types.
bool writesNoHeader(const std::string& type) { return isOneOf(type, {"kif", "res", "man"}, false); }

std::string withSeparator(const std::string& folder) { return folder + pathSeparator(); }

}  // namespace

std::optional<std::string> typePairProblem(const std::string& inputType, const std::string& outputType) {
    // The tool's rule and words, each message ending with a line end here.
    if (auto refusal = meltro::common::type_pair_refusal(inputType, outputType)) return *refusal + "\n";
    return std::nullopt;
}

// Later checks lean on earlier ones: the pair rule gets two types that are present and short
// enough, and the coordinates are compared once the types are accepted.
std::optional<PointsFileProblem> checkPointsFileRequest(const PointsFileRequest& r, const UserSettings& s) {
    // Not the same as returning nullopt: a default problem still refuses the run, whereas nullopt
    // would let it start without a file name.
    if (r.input.empty() || r.output.empty()) return PointsFileProblem{};
    if (r.input == r.output) return PointsFileProblem{"The input and output file names can not be the same."};
    const std::string inputType = extensionOf(r.input);
    if (inputType.empty()) return PointsFileProblem{"Please specify an input file type.", MessageIcon::Exclamation, id::InputFileEdit};
    const std::string outputType = extensionOf(r.output);
    if (outputType.empty())
        return PointsFileProblem{"Please specify an output file type.", MessageIcon::Exclamation, id::OutputFileEdit};
    // For example "html" has four characters and is refused here, while "dat" has three and goes
    // on to the pair rule.
    if (inputType.size() > kTypeLimit) {
        StatusMessageRecord message;
        message.file_path = r.input;
        composeStatusMessage(message, ST_INPUT_TYPE);
        return PointsFileProblem{message.message, MessageIcon::Exclamation, id::InputFileEdit};
    }
    if (outputType.size() > kTypeLimit) {
        StatusMessageRecord message;
        message.file_path = r.output;
        composeStatusMessage(message, ST_OUTPUT_TYPE);
        return PointsFileProblem{message.message, MessageIcon::Exclamation, id::OutputFileEdit};
    }
    if (auto problem = typePairProblem(inputType, outputType)) return PointsFileProblem{*problem};
    // Projection 1 becomes true and any other value false. The HP values come from the request,
    // the other three from the settings.
    const meltro::common::CoordinateForm in{s.InputDatum, s.InputProj == 1, s.InputDMS, r.inputHP};
    const meltro::common::CoordinateForm out{s.OutputDatum, s.OutputProj == 1, s.OutputDMS, r.outputHP};
    if (meltro::common::same_coordinates(in, out))
        return PointsFileProblem{"The input and output coordinate parameters are the same.", MessageIcon::Information};
    return std::nullopt;
}

std::optional<std::string> logAmongFilesProblem(const std::string& log,
                                                const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& [input, output] : files) {
        // The input is tested first, so a log that matches both files is reported as the input.
        // sameFile stands in for a comparison of strings because one file can be reached by
        // differently written paths.
        const char* which = sameFile(log, input) ? "input" : sameFile(log, output) ? "output" : nullptr;
        if (which != nullptr)
            return format("The transformation log is the %s file:\n%s\n\n"
                          "Choose another log file in the Options before transforming it.",
                          which, log.c_str());
    }
    return std::nullopt;
}

PointsFileEnables pointsFileEnables(const UserSettings& s, const std::string& inputType,
                                    const std::string& outputType, bool multipleFiles) {
    PointsFileEnables e;
    // Three conditions must hold together: projection 0 (geographic), an angle format other than
    // 2, and a type outside "kif", "res" and "man". With InputProj 0, InputDMS 1 and "dat" the
    // controls are enabled; "res" in place of "dat" disables them.
    e.inputFormat = s.InputProj == 0 && s.InputDMS != 2 && !writesNoHeader(inputType);
    e.outputFormat = s.OutputProj == 0 && s.OutputDMS != 2 && !writesNoHeader(outputType);
    e.saveAs = !multipleFiles;
    // Follows the output type alone, whatever the coordinates and the input type are.
    e.header = !writesNoHeader(outputType);
    return e;
}

ChooseFileRequest browseRequest(const std::string& inputField, bool multipleFiles) {
    ChooseFileRequest request;
    request.multiple = true;
    request.startFolder = folderOf(inputField);
    request.defaultExtension = extensionOf(fileNameOf(inputField));
    // In multiple-files mode the field holds a pattern that browseOutcome wrote with a blank
    // before the star. The proposal is rebuilt from the extension, as in "*.dat", so that the
    // blank is not carried over.
    request.proposedName = multipleFiles ? "*." + request.defaultExtension : fileNameOf(inputField);
    request.title = "Select coordinate input file(s) to transform...";
    request.filter = kBrowseFilter;
    request.filterIndex = fileTypeCodeOf(request.defaultExtension) - 1;
    return request;
}

ChooseFileRequest saveAsRequest(const std::string& inputField, const std::string& outputField) {
    ChooseFileRequest request;
    request.save = true;
    // With no output named yet, the folder and the extension are borrowed from the input. The
    // proposed name below still comes from the output field, so the input's own name is not
    // offered as the output.
    const std::string& source = outputField.empty() ? inputField : outputField;
    request.startFolder = folderOf(source);
    request.proposedName = fileNameOf(outputField);
    const std::string extension = extensionOf(fileNameOf(source));
    request.defaultExtension = extension;
    // KIF, RES and man files each head a shorter list of their own, text types share one, and any
    // other extension gets the full list.
    if (isTextType(extension))
        request.filter =
            "Formatted Text Files (*.dat,*.txt,*.prn)|*.dat;*.txt;*.prn;|CSV (Comma delimited) (*.csv)|*.csv|"
            "All Files(*.*)|*.*||";
    else if (equalsIgnoringCase(extension, "kif"))
        request.filter = "KIF (Karrundel Interchange Format) (*.kif)|*.kif;|All Files(*.*)|*.*||";
    else if (equalsIgnoringCase(extension, "res"))
        request.filter =
            "Tarsel RES File (*.res)|*.res;|Formatted Text Files (*.dat,*.txt,*.prn)|*.dat;*.txt;*.prn;|"
            "CSV (Comma delimited) (*.csv)|*.csv|All Files(*.*)|*.*||";
    else if (equalsIgnoringCase(extension, "man"))
        request.filter =
            "Norvask man file (*.man)|*.man;|Formatted Text Files (*.dat,*.txt,*.prn)|*.dat;*.txt;*.prn;|"
            "CSV (Comma delimited) (*.csv)|*.csv|All Files(*.*)|*.*||";
    else
        request.filter = kBrowseFilter;
    // The index into the full list of types; a shortened list may have no
    // such entry, and the chooser then keeps its first.
    request.filterIndex = fileTypeCodeOf(extension) - 1;
    request.title = "Save transformed coordinate output file as...";
    return request;
}

BrowseOutcome browseOutcome(const std::vector<std::string>& chosen, bool wasMultipleFiles) {
    BrowseOutcome outcome;
    outcome.multipleFiles = wasMultipleFiles;
    // The mode is kept but inputField is empty, so copying such an outcome into the dialog would
    // blank the field.
    if (chosen.empty()) return outcome;
    if (chosen.size() == 1) {
        outcome.multipleFiles = false;
        // Coming from multiple-files mode, the output field still holds a pattern and must be
        // cleared. Otherwise outputField stays unset, and the output name the user has typed
        // survives.
        if (wasMultipleFiles) outcome.outputField = std::string();
        outcome.inputField = chosen.front();
        return outcome;
    }
    // Every file of a selection is read as the type of the first: a
    // selection that mixes types would misread the others.
    const std::string type = extensionOf(fileNameOf(chosen.front()));
    for (const std::string& path : chosen) {
        // Letter case is ignored: "a.dat" with "b.DAT" is accepted, "a.dat" with "b.csv" is
        // refused.
        if (!equalsIgnoringCase(extensionOf(fileNameOf(path)), type)) {
            outcome.problem = PointsFileProblem{
                "The files chosen are not all of one type.\n\n"
                "Please choose files of one type only (for instance only .dat files)."};
            outcome.multipleFiles = wasMultipleFiles;
            return outcome;
        }
    }
    // The two fields get patterns for display, such as "pts/ *.dat" and "pts/ _*.dat" for files in
    // the folder "pts". The real paths travel in `files`.
    const std::string folder = withSeparator(folderOf(chosen.front()));
    outcome.multipleFiles = true;
    outcome.outputField = folder + " _*." + type;
    outcome.inputField = folder + " *." + type;
    outcome.files = chosen;
    return outcome;
}

std::string multipleFilesOutputPath(const std::string& inputFile, const std::string& outputType) {
    std::string name = fileNameOf(inputFile);
    // A matching extension keeps the name as it is, letter case included: "A.DAT" with type "dat"
    // gives "_A.DAT". With type "dat", "a.csv" becomes "_a.dat".
    if (!equalsIgnoringCase(extensionOf(name), outputType)) name = fileNameOf(inputFile, outputType);
    return format("%s%c_%s", folderOf(inputFile).c_str(), pathSeparator(), name.c_str());
}

bool asksForOutputZone(const std::string& outputType, const UserSettings& s, bool zoneChosenForAll) {
    // Geographic output has no zone to ask for. This test comes first, so a zone chosen for all
    // files silences the question for KIF output too.
    if (zoneChosenForAll || s.OutputProj <= 0) return false;
    return equalsIgnoringCase(outputType, "kif") || s.PromptOutputZone != 0;
}

std::string zonePromptText(int32_t outputDatum) {
    switch (outputDatum) {
        case MELTRO_AGD: return "Specify the AMG zone";
        case MELTRO_GDA2020: return "Specify the MGA2020 zone";
        default: return "Specify the MGA94 zone";
    }
}

std::string fileBeginningLogText(const std::string& input, const std::string& output) {
    return format("Beginning of points file transformation...\nInput file:      %s\nOutput file:     %s\n\n",
                  input.c_str(), output.c_str());
}

// The grid line appears when the two counts differ: 10 and 7 give both lines, 10 and 10 just the
// total.
std::string fileEndLogText(int32_t transformed, int32_t transformedWithGrid) {
    const std::string total = format("\n>>  %d points were transformed in total. ", transformed);
    const std::string counts =
        transformedWithGrid == transformed
            ? format("%s\n", total.c_str())
            : format("%s\n>>  %d points were transformed using the distortion grid.\n", total.c_str(),
                     transformedWithGrid);
    return format("%s\nEnd of points file transformation.\n\n", counts.c_str());
}

std::string fileCancelledLogText() {
    return "\n>>  Transformation cancelled: the output file was not written.\n\nEnd of points file transformation.\n\n";
}

std::string onLineOfItsOwn(const std::string& logPath, const std::string& text) {
    std::ifstream log(logPath, std::ios::binary | std::ios::ate);
    // The stream is opened at its end, so tellg gives the size. A log that can't be opened or is
    // empty has no unfinished line to break.
    if (!log || log.tellg() <= 0) return text;
    log.seekg(-1, std::ios::end);
    // Starts as a line end so that a failed read leaves the text without an extra break.
    char last = '\n';
    log.get(last);
    return last == '\n' ? text : "\n" + text;
}

std::optional<std::uintmax_t> logLength(const std::string& logPath) {
    std::error_code error;
    // The overload with an error code doesn't throw; a failure to read the size, for whatever
    // reason, comes back as no length.
    const std::uintmax_t length = std::filesystem::file_size(logPath, error);
    if (error) return std::nullopt;
    return length;
}

std::int64_t textsCutSince(const std::string& logPath, std::uintmax_t from) {
    // The entries start with the first line of the engine's message, which
    // this program words as the engine does.
    const std::string message = statusMessage(ST_TEXT_CUT, {}, std::string());
    // If the message has no line end, find returns npos and substr takes the whole message. A
    // count that can't be made is reported as 0.
    return meltro::common::count_log_entries(logPath, from, message.substr(0, message.find('\n'))).value_or(0);
}

FinishedFile finishedFile(int32_t result, const FileTranRecord& record, const std::string& input,
                          const std::string& inputType, std::optional<std::uintmax_t> logBefore) {
    const std::optional<std::uintmax_t> logAfter = logLength(record.log_file);
    // The log's status matters here only when the engine returned 0; with another result the flag
    // stays false.
    const bool logIncomplete = result == 0 && record.status == ST_LOG_NOT_WRITTEN;
    // The third argument tells whether the log may have grown: true when there was no log before
    // or its length differs now. With 1200 bytes before and after it is false.
    const std::optional<std::int64_t> records = meltro::common::records_to_compare(
        input, inputType, !logBefore || logAfter != logBefore, logIncomplete);
    // Without an earlier log, counting starts at byte 0, since whatever the log holds now was
    // written after logBefore was taken.
    return FinishedFile{meltro::common::file_outcome(result, record, records),
                        textsCutSince(record.log_file, logBefore.value_or(0))};
}

std::string textsCutText(std::int64_t textsCut) {
    if (textsCut <= 0) return {};
    return format("%lld", static_cast<long long>(textsCut)) +
           (textsCut == 1 ? " record had its station name or description"
                          : " records had their station name or description") +
           " cut to fit the columns of the output file.\nSee the log file for details.\n\n";
}

Message incompleteLogWarning(const std::string& logPath) {
    StatusMessageRecord record;
    // The path must be set before the message is composed, as the text is built from the record.
    record.file_path = logPath;
    composeStatusMessage(record, ST_LOG_NOT_WRITTEN);
    Message m;
    m.text = record.message;
    m.caption = "File Transformation Error...";
    m.icon = MessageIcon::Exclamation;
    return m;
}

std::string coordinateSystemName(int32_t datum, int32_t projection) {
    const bool mapGrid = projection == 1;
    switch (datum) {
        case MELTRO_GDA94: return mapGrid ? "MGA" : "GDA";
        case MELTRO_GDA2020: return mapGrid ? "M20" : "G20";
        // Takes AGD and also any datum value not listed above.
        default: return mapGrid ? "AMG" : "AGD";
    }
}

std::vector<std::string> coordinateSystemNames() {
    std::vector<std::string> names;
    // Steps through the datum constants as consecutive integers. A datum outside this range would
    // be left out of the names, and the pane's width would not allow for it.
    for (int32_t datum = MELTRO_AGD; datum <= MELTRO_GDA2020; ++datum)
        for (int32_t projection = 0; projection <= 1; ++projection)
            names.push_back(coordinateSystemName(datum, projection));
    return names;
}

}  // namespace brelka
