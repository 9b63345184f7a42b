// Messages on standard error, one "meltro: " at the start of every line: a
// script that keeps the tool's messages, or a person reading a terminal
// shared with other programs, finds each line of a message by it.
#pragma once

#include <string>
#include <string_view>

namespace meltro::cli {

// `message` with "meltro: " before each of its lines and a line end after
// the last: "meltro: a\nmeltro: b\n".  Line ends at its end are not lines.
std::string tool_lines(std::string_view message);

}  // namespace meltro::cli
