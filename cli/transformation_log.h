// Lines of the transformation log, appended through the library's log writer
// (which replaces the first "<< Date >>" of a text with the date and time).
#pragma once

#include <optional>
#include <string>

#include "meltro.h"

namespace meltro::cli {

// Appends `text` to the log when there is one.  A log that cannot be written
// does not stop a run.
inline void append_to_log(const std::optional<std::string>& log, const std::string& text) {
    if (log) (void)MELTRO_PrintLogFile(log->c_str(), "a", text.c_str());
}

// Checks, before anything is written, that the log can be opened for
// appending: an existing log is opened (and closed, unchanged), a new one
// needs a folder the tool may write in.  Throws RunFailure naming the log
// and the reason when it cannot: the failures of a run would otherwise be
// lost.
void check_log(const std::string& log);

// Appends the first text of a run to the log; throws RunFailure when the log
// cannot be opened for appending.
void start_log(const std::string& log, const std::string& text);

}  // namespace meltro::cli
