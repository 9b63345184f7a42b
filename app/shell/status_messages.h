// The desktop program's texts for the library's status codes: the log's
// texts (common/status_texts), and its own wording of a few where its
// windows ask for it.
#pragma once

#include <string>
#include <variant>

namespace brelka {

struct StatusMessageRecord {
    std::string message;
    std::string grid_path;  // the grid file in use
    std::string file_path;  // the input, output or log file of the failed operation
};

// The argument of a message: none, a text (a record or coordinates), or the
// marker of a grid file the user has just chosen.
struct NewGridMarker {};
using StatusArgument = std::variant<std::monostate, std::string, NewGridMarker>;

// Replaces record.message by the text for `code`.
void composeStatusMessage(StatusMessageRecord& record, int code, const StatusArgument& argument = {});

// The same, for one-off use.
std::string statusMessage(int code, const std::string& gridPath = {},
                          const StatusArgument& argument = {});

}  // namespace brelka
