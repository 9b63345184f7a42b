// The rules of the Options sheet, without widgets: what each page shows,
// which of its controls are enabled, how its fields are checked when the
// user leaves it, what "&Change..." asks the chooser, and what Apply and OK
// change in the main window (the point numbering restart included).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "shell/file_chooser.h"
#include "shell/user_settings.h"

namespace brelka {

inline constexpr const char* kOptionsCaption = "Options";

// The pages, in the order of their tabs.
enum OptionsPageIndex : int { ViewPage = 0, InteractiveOutputPage = 1, LogFilePage = 2 };

// The limits the pages hold their fields to.
namespace options_limit {
inline constexpr int GeoPrecisionMax = 7;
inline constexpr int MetPrecisionMax = 5;
inline constexpr int StartAtChars = setting_limit::StartAtChars;
inline constexpr int32_t StartNumberMax = setting_limit::StartNumberMax;
inline constexpr int StationNameChars = setting_limit::StationNameChars;
// Paths are held to what the settings file keeps, the header to 500 bytes.
inline constexpr int PathBytes = static_cast<int>(setting_limit::PathBytes);
inline constexpr int HeaderBytes = static_cast<int>(setting_limit::HeaderBytes);
}  // namespace options_limit

struct ViewPageValues {
    int32_t pointNumbering = 0;
    int32_t autoIncrement = 0;
    std::string startAt;  // as typed, at most 8 characters
    int32_t posSouth = 0;
    int32_t prefix = 0;
    int32_t symbols = 0;
    int32_t geoPrecision = 0;  // 0 to 7
    int32_t metPrecision = 0;  // 0 to 5
    bool operator==(const ViewPageValues&) const = default;
};

struct OutputPageValues {
    std::string outputFile;
    int32_t newFileAtStartUp = 0;
    int32_t addStationNames = 0;
    int32_t naming = 0;  // 0 prompt for each point, 1 the default name for all
    std::string defaultStationName;
    bool operator==(const OutputPageValues&) const = default;
};

struct LogPageValues {
    std::string logFile;
    std::string header;
    bool operator==(const LogPageValues&) const = default;
};

struct OptionsValues {
    ViewPageValues view;
    OutputPageValues output;
    LogPageValues log;
};

// What the pages show when the sheet opens: the settings, with the main
// window's default interactive output file as the output file.
OptionsValues optionsFrom(const UserSettings& settings, const std::string& defaultOutputFile);

// A field the user must correct before leaving its page.
struct FieldProblem {
    std::string text;  // the message, captioned "Brelka" with the exclamation icon
    int control = 0;   // the field to focus and select
};

// The View page's fields as the user left them; the two precisions are
// the texts of their number fields.
struct ViewPageFields {
    bool pointNumbering = false;
    bool autoIncrement = false;
    std::string startAt;
    bool posSouth = false;
    bool prefix = false;
    bool symbols = false;
    std::string geoPrecision;
    std::string metPrecision;
};

// Reads the View page: the start text may have at most 8 characters, the
// geographic precision must be an integer from 0 to 7 and the projection
// precision from 0 to 5. The first field at fault, in the page's order,
// refuses the page.
struct ViewPageReading {
    ViewPageValues values;
    std::optional<FieldProblem> problem;
};
ViewPageReading readViewPage(const ViewPageFields& fields);

// The Interactive Output page needs a file name and a default station
// name (an empty text in the settings key ends the next start); the Log File
// page a file name. Paths are held to PathBytes, the header to HeaderBytes.
std::optional<FieldProblem> checkOutputPage(const OutputPageValues& values);
// The output file and the log may be neither each other nor the grid, and
// the output file no file of someone else's (see output_file_choice.h): the
// page and field to put right, when one is at fault.
struct PageProblem {
    int page = 0;  // OptionsPageIndex
    FieldProblem problem;
};
std::optional<PageProblem> checkFileRoles(const OptionsValues& values, const std::string& gridFile);

// A station name longer than the output file's column is refused where it is
// typed (the prompt and the default name), never cut or run into the next
// column.
std::optional<std::string> stationNameProblem(const std::string& name);
std::optional<FieldProblem> checkLogPage(const LogPageValues& values);

// The standard refusals of a number or text field.
std::string integerMessage();                             // "Please enter an integer."
std::string integerRangeMessage(int lowest, int highest);  // "... between 0 and 7."
std::string maxCharactersMessage(int count);               // "Please enter no more than 8 characters."
std::string fileNameMessage();                             // "Please enter a file name."
// An integer in [lowest, highest] written in decimal digits, with an
// optional sign and white space around it; otherwise the refusal.
std::optional<std::string> integerProblem(const std::string& text, int lowest, int highest, int32_t& value);

// The start number of a start text: its leading decimal integer (after
// optional white space and sign), 0 when it does not begin with one.
int32_t startNumberOf(const std::string& startAt);

// Which controls of a page are enabled.
struct ViewEnables {
    bool autoIncrement = false;  // "&Auto increment"
    bool startAt = false;        // "S&tart at:" and its list
};
ViewEnables viewEnables(bool pointNumbering, bool autoIncrement);

struct OutputEnables {
    bool naming = false;       // the two radio buttons
    bool defaultName = false;  // "D&efault Station name:" and its field
};
OutputEnables outputEnables(bool addStationNames, bool promptSelected);

// "&View" on the Log File page is enabled only while the field holds the
// path the page last took from it.
bool logViewEnabled(const std::string& field, const std::string& takenLogFile);

// What "&Change..." asks the chooser on each page, from the field's text.
ChooseFileRequest outputFileRequest(const std::string& field);
ChooseFileRequest logFileRequest(const std::string& field);

// The help topic of a page; the help file's contents for any other index.
std::string optionsHelpTopic(int page);


// The pages the user changed since the sheet opened or was last applied.
struct ChangedPages {
    bool view = false;
    bool output = false;
    bool log = false;
    bool any() const { return view || output || log; }
};

// What Apply and OK change in the main window.
struct OptionsChanges {
    UserSettings settings;  // the settings afterwards
    std::string defaultOutputFile;
    // The point numbering starts again at this number.
    std::optional<int32_t> restartNumberingAt;
    // A new interactive output file, now the default one and the one in use.
    std::optional<std::string> newOutputFile;
    // A new log file: the distortion grid line is written to it.
    std::optional<std::string> newLogFile;
    bool refresh = false;
};
OptionsChanges optionsChanges(const UserSettings& settings, const std::string& defaultOutputFile,
                              const OptionsValues& pages, const ChangedPages& changed);

}  // namespace brelka
