/*
 * Cuts a message at its line ends and rebuilds it piece by piece with the prefix.
 */
#include "tool_lines.h"

namespace meltro::cli {

std::string tool_lines(std::string_view message) {
    while (!message.empty() && message.back() == '\n') message.remove_suffix(1);
    std::string lines;
    lines.reserve(message.size() + 16);
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = message.find('\n', start);
        // On the last piece end is npos, and substr clamps the oversized length; an empty message
        // still gives one prefixed line.
        lines.append("meltro: ").append(message.substr(start, end - start)).append("\n");
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace meltro::cli
