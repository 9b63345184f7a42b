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

}  // namespace meltro::cli
