// Fixed columns of a record's line, counted from 1 as a surveyor counts
// them.  A line's end is not one of its columns.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace meltro {

// A line as read: its text, and its line end ("\n", or nothing for a last
// line without one or a piece of a longer line).
struct RecordLine {
    std::string_view text;
    std::string_view end;
};

inline RecordLine split_line_end(std::string_view line) {
    if (!line.empty() && line.back() == '\n') return {line.substr(0, line.size() - 1), line.substr(line.size() - 1)};
    return {line, {}};
}

// Columns `first` to `last` of `text`, as far as the text reaches (empty
// when it ends before `first`).
inline std::string_view columns(std::string_view text, std::size_t first, std::size_t last) {
    if (first > text.size() || last < first) return {};
    return text.substr(first - 1, last - first + 1);
}

// Columns from `first` to the end of `text`.
inline std::string_view columns_from(std::string_view text, std::size_t first) {
    return first > text.size() ? std::string_view() : text.substr(first - 1);
}

// Puts `value` into the `width` columns from `column`: a longer value is
// cut to them, and nothing outside them changes.  A line that ends before
// them is first padded with spaces to reach them.
inline void put_columns(std::string& line, std::size_t column, std::size_t width, std::string_view value) {
    const std::string_view cut = value.substr(0, width);
    const std::size_t start = column - 1;
    if (line.size() < start + cut.size()) line.resize(start + cut.size(), ' ');
    line.replace(start, cut.size(), cut);
}

}  // namespace meltro
