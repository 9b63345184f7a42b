// The local date and time as the log and the output headers write it.
#pragma once

#include <string>

namespace meltro {

// The weekday, date and time of the log ("<< Date >>") and of the output
// header, for example " Tuesday, 15 December 2026, 01:52:23 AM.".
inline constexpr const char* kLogDateFormat = " %A, %d %B %Y, %I:%M:%S %p.";

// Now, in local time, formatted with strftime.
std::string local_time_text(const char* strftime_format);

}  // namespace meltro
