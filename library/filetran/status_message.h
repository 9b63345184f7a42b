// The file engine's status message: the text of a status code, composed
// with the paths of the run and the offending record, quoted for the log.
#pragma once

#include <string>
#include <string_view>

#include "status_texts.h"

namespace meltro {

// The grid path the desktop program keeps while no grid is chosen.
using common::kNoGridSpecified;

struct StatusMessage {
    std::string message;      // empty until a message is composed
    std::string grid_path;    // set once when the engine starts
    std::string input_path;
    std::string output_path;
    std::string log_path;

    // Replaces the message with the text of `code`; `record` is the input
    // line that caused the report, line end included, or null when there is
    // none; it is quoted as printable_record quotes it.  Codes without a
    // text in the log (0, negative, above 24) leave it empty.
    void compose(int code, const char* record = nullptr);

private:
    std::string quoted_;  // the record of the last report, quoted, when it needed quoting
};

// A record as the log shows it: as it was read when it is text (printable
// ASCII, tabs, the line end, characters of UTF-8 and the printable bytes
// of the Latin-1 files written on Windows), else with each control
// character written "\xNN" in hexadecimal, so that a binary file given as
// points puts no terminal controls into the log.  `scratch` holds the
// quoted text when one is needed; the result points at the record itself
// or at `scratch`.
const char* printable_record(const char* record, std::string& scratch);

// The type and the name of a file as the texts name them.
using common::path_extension;
using common::path_file_name;

}  // namespace meltro
