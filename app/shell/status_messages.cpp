#include "shell/status_messages.h"

#include "meltro.h"
#include "shell/text_format.h"
#include "status_texts.h"

namespace brelka {

void composeStatusMessage(StatusMessageRecord& record, int code, const StatusArgument& argument) {
    const bool hasArgument = !std::holds_alternative<std::monostate>(argument);
    const std::string* text = std::get_if<std::string>(&argument);
    const char* recordText = text != nullptr ? text->c_str() : "";
    const char* grid = record.grid_path.c_str();
    std::string& m = record.message;
    // The file of a failed operation is the input, output or log file its
    // code names.
    const meltro::common::StatusPaths paths{record.grid_path, record.file_path, record.file_path, record.file_path};

    // The log's texts (common/status_texts), but for those this program
    // words its own way for its windows.
    switch (code) {
        // The grid here is the default grid of the settings, opened when a window needs it.
        case ST_GRID_NOT_OPENED:
            m = hasArgument ? format("Brelka could not open the specified grid file:\n%s\n", grid)
                            : "The default grid file could not be opened.\n";
            break;
        // A grid just chosen in the grid dialog is told from the default grid.
        case ST_GRID_ERROR:
        case ST_SUBGRID_AMBIGUOUS:
            if (std::holds_alternative<NewGridMarker>(argument))
                m = "Brelka found an error in the selected grid file.\n";
            else if (hasArgument)
                m = format("Brelka found an error in the default grid file:\n%s\n\n", grid);
            else
                m = "Brelka found an error in the default grid file.\n";
            break;
        // Shown alone in a window: no blank line to part it from a next report.
        case ST_NO_DATA: m = "No data was contained within the last input record.\n"; break;
        // The logged coordinates carry their line end; the bare text heads the 7-parameter question.
        case ST_OUTSIDE_GRID:
            m = hasArgument
                    ? format("The point lies outside the extents of the distortion grid:\n>>    %s", recordText)
                    : "The point lies outside the extents of the distortion grid.\n\n";
            break;
        // Said as what Brelka cannot do, as its other file failures are.
        case ST_RES_UNSUPPORTED:
            m = format("Brelka cannot transform RES file coordinates of this type:\n>>    %s\n", recordText);
            break;
        // The window also tells that the run's output was written all the same.
        case ST_LOG_NOT_WRITTEN:
            m = meltro::common::status_text(code, paths) +
                "The points were transformed and the output file was written, but the log lacks reports of "
                "records that were not transformed.\n";
            break;
        default:
            m.clear();
            meltro::common::append_status_text(
                m, code, paths, text != nullptr ? std::optional<std::string_view>(*text) : std::nullopt);
            break;
    }
}

std::string statusMessage(int code, const std::string& gridPath, const StatusArgument& argument) {
    StatusMessageRecord record;
    record.grid_path = gridPath;
    composeStatusMessage(record, code, argument);
    return record.message;
}

}  // namespace brelka
