/*
 * Turns the library's status codes and messages into text for the terminal, taking the wording
 * from common::status_text and reshaping it by plain string edits.
 */
#include "status_text.h"

namespace meltro::cli {

std::string status_text(int code, const MessagePaths& paths, std::optional<std::string_view> record) {
    return common::status_text(code, {paths.grid, paths.input, paths.output, paths.log}, record);
}

std::string trimmed_message(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
    return std::string(text);
}

std::string tool_message(std::string_view text) {
    constexpr std::string_view kProgram = "Brelka ";
    if (text.starts_with(kProgram)) text.remove_prefix(kProgram.size());
    // Trimmed before the loop, or the line ends at the end would turn into a trailing space.
    const std::string trimmed = trimmed_message(text);
    // The lines joined by one space, each without the blanks it ends in.
    std::string line;
    line.reserve(trimmed.size());
    for (const char c : trimmed) {
        // Blank lines collapse too: in "a \n\nb" the second feed removes the first one's space,
        // giving "a b".
        if (c == '\n') {
            while (!line.empty() && line.back() == ' ') line.pop_back();
            line += ' ';
        } else {
            line += c;
        }
    }
    return line;
}

}  // namespace meltro::cli
