// Why a file could not be read or written.  The library reports a failed
// open or write as a status code alone; the tool finds the operating
// system's reason itself, by doing again, harmlessly, what the failed run
// did: opening the file, reading its first byte, looking at its folder,
// writing a scratch file beside it.  A reason is given only when such a try
// fails now, with the system's own words for it ("Permission denied", "No
// space left on device"): every reason shown is one the tool has met, and
// when every try succeeds there is none.
#pragma once

#include <optional>
#include <string>

#include "status_text.h"

namespace meltro::cli {

// The reason `path` cannot be opened and read.
std::optional<std::string> reading_failure(const std::string& path);

// How a file is written: its content replaced (an output, written beside it
// and moved into place), or text appended at its end (a log).
enum class Writing { kReplacing, kAppending };

// The reason `path` cannot be written: a folder in its place, a file or
// folder without write permission, a missing folder, a device that takes
// nothing, a full disk or a file-size limit met by a scratch file beside it.
std::optional<std::string> writing_failure(const std::string& path, Writing writing);

// The reason an open descriptor (standard output) cannot be written: a
// write of no bytes, which a device that takes nothing refuses.
std::optional<std::string> descriptor_writing_failure(int descriptor);

// "text: reason", or the text alone when there is no reason.
std::string with_reason(std::string text, const std::optional<std::string>& reason);

// The failure of a whole run with status `status`, as the tool shows it
// (tool_message), followed by the reason for the file it names when the
// tool finds one: the grid (1), the input (4), the output (5) or the log
// (23).  The pipes that stand for standard input and output are not tried
// again; their relays report their own failures.
std::string run_failure_text(int status, const MessagePaths& paths);

}  // namespace meltro::cli
