// The texts of the library's status codes as the tool shows them.  The texts
// are the log's (common/status_texts): the tool prints the same words on
// standard error when a whole run fails, so that the screen and the log
// agree.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "status_texts.h"

namespace meltro::cli {

// The paths a message may name.
struct MessagePaths {
    std::string grid;
    std::string input;
    std::string output;
    std::string log;
};

// The log's text for `code` with the tool's paths; `record` is the input
// line that caused the report, when there is one.  Codes without a text
// (0, -2, above 24) give "".
std::string status_text(int code, const MessagePaths& paths,
                        std::optional<std::string_view> record = std::nullopt);

// A message as one block for the terminal: the text without the line ends
// that the log keeps at its end.
std::string trimmed_message(std::string_view text);

// A library message as the tool shows it after "meltro: ": trimmed, on one
// line (the path that the log puts on a line of its own follows the colon:
// "could not read from the specified input file: /jobs/in.dat"), and
// without the desktop program's name that the log's texts start with
// ("Brelka could not read ..." is shown "could not read ...").
std::string tool_message(std::string_view text);

// The first line of the log entry of a record whose carried text was cut
// to fit the columns of the output (code 24): the tool counts the entries
// a run wrote by it.
using common::text_cut_heading;

}  // namespace meltro::cli
