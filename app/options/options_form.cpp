/*
 * Decides what the Options sheet shows, accepts and changes, working on plain values and never on
 * widgets. optionsFrom turns the settings into page values; the page checks then return the first
 * problem found, or nothing, and checkFileRoles compares files across pages. Once accepted, the
 * values go through optionsChanges, which builds a changed copy of the settings and lists the
 * effects for its caller to carry out. It does not check the values again, so they must have
 * passed the checks first.
 */
#include "options/options_form.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "resources/string_table.h"
#include "shell/output_file_choice.h"
#include "shell/path_helpers.h"
#include "shell/text_format.h"

namespace brelka {

namespace {

// std::isspace is undefined for negative values other than EOF, and a plain char holding a UTF-8
// byte can be negative, hence the cast.
bool blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

OptionsValues optionsFrom(const UserSettings& s, const std::string& defaultOutputFile) {
    OptionsValues v;
    v.view.pointNumbering = s.ShowPtNum;
    v.view.autoIncrement = s.AutoIncrement;
    v.view.startAt = format("%d", s.StartNumber);
    v.view.posSouth = s.PosSouth;
    v.view.prefix = s.AddPrefix;
    v.view.symbols = s.AddSymbols;
    v.view.geoPrecision = s.GeoPrecision;
    v.view.metPrecision = s.MetPrecision;
    v.output.outputFile = defaultOutputFile;
    v.output.newFileAtStartUp = s.OnStartOutput;
    v.output.addStationNames = s.AddStationName;
    v.output.naming = s.AutoNameAllStations;
    v.output.defaultStationName = s.AutoStationName;
    v.log.logFile = s.LogFile;
    v.log.header = s.HeaderInfo;
    return v;
}

std::string integerMessage() { return "Please enter an integer."; }

std::string integerRangeMessage(int lowest, int highest) {
    return format("Please enter an integer between %d and %d.", lowest, highest);
}

std::string maxCharactersMessage(int count) { return format("Please enter no more than %d characters.", count); }

// Trims the ends, checks by hand that the rest is an optional sign and digits, and only then
// converts, because strtoll alone would accept "7abc" as 7. value is written only on success. With
// limits 0 and 7, " +7 " gives 7, "8" gets the range message, and "7.5" gets the plain integer
// message.
std::optional<std::string> integerProblem(const std::string& text, int lowest, int highest, int32_t& value) {
    std::size_t at = 0;
    while (at < text.size() && blank(text[at])) ++at;
    std::size_t end = text.size();
    while (end > at && blank(text[end - 1])) --end;
    const std::string number = text.substr(at, end - at);
    const std::size_t first = !number.empty() && (number[0] == '+' || number[0] == '-') ? 1 : 0;
    // Catches both an empty text and a lone sign: for "-" size and first are both 1, and the digit
    // loop would find nothing to refuse.
    if (number.size() == first) return integerMessage();
    for (std::size_t i = first; i < number.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(number[i]))) return integerMessage();
    // strtoll sets errno on overflow but never clears it, so an old ERANGE would otherwise refuse
    // a good number.
    errno = 0;
    const long long read = std::strtoll(number.c_str(), nullptr, 10);
    if (errno == ERANGE || read < INT32_MIN || read > INT32_MAX) return integerMessage();
    if (read < lowest || read > highest) return integerRangeMessage(lowest, highest);
    value = static_cast<int32_t>(read);
    return std::nullopt;
}

int32_t startNumberOf(const std::string& startAt) {
    // strtoll stops at the first character that does not fit, and the clamp keeps the cast in
    // range: "12abc" gives 12, "99999999999" gives 2147483647.
    const long long value = std::strtoll(startAt.c_str(), nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

// The values are filled in as the checks go on, so after a problem they are incomplete; callers
// must look at problem before using them.
ViewPageReading readViewPage(const ViewPageFields& f) {
    ViewPageReading reading;
    ViewPageValues& v = reading.values;
    v.pointNumbering = f.pointNumbering ? 1 : 0;
    v.autoIncrement = f.autoIncrement ? 1 : 0;
    v.startAt = f.startAt;
    v.posSouth = f.posSouth ? 1 : 0;
    v.prefix = f.prefix ? 1 : 0;
    v.symbols = f.symbols ? 1 : 0;
    if (characterCount(f.startAt) > options_limit::StartAtChars) {
        reading.problem = FieldProblem{maxCharactersMessage(options_limit::StartAtChars), id::StartAt};
        return reading;
    }
    // Digits only: "abc" is no point number, and a negative one cannot be
    // stored for the next start.
    int32_t start = 0;
    // start serves the check alone. The page keeps the text as typed, so " 7" stays " 7" in
    // startAt and counts as 7 later.
    if (auto problem = integerProblem(f.startAt, 0, options_limit::StartNumberMax, start)) {
        reading.problem = FieldProblem{*problem, id::StartAt};
        return reading;
    }
    if (auto problem = integerProblem(f.geoPrecision, 0, options_limit::GeoPrecisionMax, v.geoPrecision)) {
        reading.problem = FieldProblem{*problem, id::GeoPrecisionField};
        return reading;
    }
    if (auto problem = integerProblem(f.metPrecision, 0, options_limit::MetPrecisionMax, v.metPrecision)) {
        reading.problem = FieldProblem{*problem, id::MetPrecisionField};
        return reading;
    }
    return reading;
}

std::string fileNameMessage() { return "Please enter a file name."; }

namespace {

std::optional<FieldProblem> pathProblem(const std::string& path, int control) {
    if (path.empty()) return FieldProblem{fileNameMessage(), control};
    if (path.size() > static_cast<std::size_t>(options_limit::PathBytes))
        return FieldProblem{maxCharactersMessage(options_limit::PathBytes), control};
    return std::nullopt;
}

}  // namespace

std::optional<FieldProblem> checkOutputPage(const OutputPageValues& values) {
    if (auto problem = pathProblem(values.outputFile, id::OutputFileField)) return problem;
    if (values.defaultStationName.empty())
        return FieldProblem{"Please enter a default station name.", id::DefaultStationName};
    if (auto problem = stationNameProblem(values.defaultStationName))
        return FieldProblem{*problem, id::DefaultStationName};
    return std::nullopt;
}

// The grid is not a field of the sheet, so its path comes from the caller. The output file is
// tested first, and a fault there sends the user to its page before the log is looked at.
std::optional<PageProblem> checkFileRoles(const OptionsValues& v, const std::string& gridFile) {
    if (auto problem = outputFileProblem(v.output.outputFile, v.log.logFile, gridFile))
        return PageProblem{InteractiveOutputPage, FieldProblem{*problem, id::OutputFileField}};
    if (auto problem = logFileProblem(v.log.logFile, v.output.outputFile, gridFile))
        return PageProblem{LogFilePage, FieldProblem{*problem, id::LogFileField}};
    return std::nullopt;
}

std::optional<std::string> stationNameProblem(const std::string& name) {
    if (characterCount(name) > options_limit::StationNameChars)
        return maxCharactersMessage(options_limit::StationNameChars);
    return std::nullopt;
}

std::optional<FieldProblem> checkLogPage(const LogPageValues& values) {
    if (auto problem = pathProblem(values.logFile, id::LogFileField)) return problem;
    if (values.header.size() > static_cast<std::size_t>(options_limit::HeaderBytes))
        return FieldProblem{maxCharactersMessage(options_limit::HeaderBytes), id::LogHeader};
    return std::nullopt;
}

ViewEnables viewEnables(bool pointNumbering, bool autoIncrement) {
    return ViewEnables{pointNumbering, pointNumbering && autoIncrement};
}

OutputEnables outputEnables(bool addStationNames, bool promptSelected) {
    return OutputEnables{addStationNames, addStationNames && !promptSelected};
}

bool logViewEnabled(const std::string& field, const std::string& takenLogFile) { return field == takenLogFile; }

ChooseFileRequest outputFileRequest(const std::string& field) {
    ChooseFileRequest request;
    request.save = true;
    request.startFolder = folderOf(field);
    request.proposedName = fileNameOf(field);
    request.title = "Select the new output file...";
    request.defaultExtension = "out";
    request.filter = "Brelka Output Files (*.out)|*.out;|All Files(*.*)|*.*||";
    request.filterIndex = 0;
    return request;
}

ChooseFileRequest logFileRequest(const std::string& field) {
    ChooseFileRequest request = outputFileRequest(field);
    request.title = "Select the new log file...";
    request.defaultExtension = "log";
    request.filter = "Brelka Log File (*.log)|*.log|All Files(*.*)|*.*||";
    return request;
}

std::string optionsHelpTopic(int page) {
    switch (page) {
        case ViewPage: return "brelka.chm::/html/UI_options.htm";
        case InteractiveOutputPage: return "brelka.chm::/html/IO_options.htm";
        case LogFilePage: return "brelka.chm::/html/LF_options.htm";
        default: return "brelka.chm";
    }
}

// Works out the outcome without touching the window or the files. A page not marked in changed is
// ignored, even if its values differ, and its optionals stay empty, which is how applyOptions
// knows to do nothing for it.
OptionsChanges optionsChanges(const UserSettings& settings, const std::string& defaultOutputFile,
                              const OptionsValues& pages, const ChangedPages& changed) {
    OptionsChanges c;
    c.settings = settings;
    c.defaultOutputFile = defaultOutputFile;
    UserSettings& s = c.settings;

    if (changed.view) {
        const ViewPageValues& v = pages.view;
        s.AddSymbols = v.symbols;
        s.PosSouth = v.posSouth;
        s.MetPrecision = v.metPrecision;
        s.GeoPrecision = v.geoPrecision;
        s.AddPrefix = v.prefix;
        // The numbering starts again when it is turned on or off while it
        // counts up, or, while it is shown, when counting up is turned on or
        // off or its start changes.
        const int32_t start = startNumberOf(v.startAt);
        // Both comparisons read the old settings, not the copy s, so assignments to s cannot hide
        // a change.
        const bool numberingChanged = v.pointNumbering != settings.ShowPtNum;
        const bool autoChanged = v.autoIncrement != settings.AutoIncrement;
        // With numbering shown and counting up, a start of 1 changed to 50 restarts at 50. With
        // counting up off before and after, the same edit is only stored in StartNumber. "05"
        // against a stored 5 restarts nothing by itself, since numbers are compared, not texts.
        if ((numberingChanged && v.autoIncrement != 0) ||
            (v.pointNumbering != 0 && ((v.autoIncrement != 0 && start != settings.StartNumber) || autoChanged)))
            c.restartNumberingAt = start;
        s.ShowPtNum = v.pointNumbering;
        s.AutoIncrement = v.autoIncrement;
        s.StartNumber = start;
        c.refresh = true;
    }

    if (changed.output) {
        const OutputPageValues& o = pages.output;
        s.AddStationName = o.addStationNames;
        s.OnStartOutput = o.newFileAtStartUp;
        s.AutoNameAllStations = o.naming;
        s.AutoStationName = o.defaultStationName;
        // Compared with the file the page showed: a file chosen with "New
        // Output File" for this run stays in use unless the user names
        // another default.
        if (o.outputFile != defaultOutputFile) {
            // One name goes three ways: newOutputFile makes the caller start and show the file,
            // defaultOutputFile becomes the main window's default, and InteractiveOutput goes with
            // the settings.
            c.newOutputFile = o.outputFile;
            c.defaultOutputFile = o.outputFile;
            s.InteractiveOutput = o.outputFile;
        }
        c.refresh = true;
    }

    if (changed.log) {
        const LogPageValues& l = pages.log;
        if (l.logFile != settings.LogFile) {
            s.LogFile = l.logFile;
            // Set only for a new path, so editing just the header does not write the grid line to
            // the log again.
            c.newLogFile = l.logFile;
        }
        s.HeaderInfo = l.header;
        c.refresh = true;
    }
    return c;
}

}  // namespace brelka
