/*
 * Counts the records in a text by its line feeds. count_records reads a file in blocks of 64 KiB
 * and passes each to a RecordCounter, which carries the state of an unfinished line from one add
 * to the next, so a line or a CR LF pair may span two blocks. finish comes last, since it counts a
 * line still open as a record.
 */
#include "record_count.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "paths.h"

namespace meltro::cli {

std::optional<RecordRules> record_rules(std::string_view input_type) {
    const std::string type = lower_case(input_type);
    if (type == "dat" || type == "txt" || type == "prn" || type == "csv") return RecordRules{true};
    if (type == "res" || type == "man") return RecordRules{false};
    return std::nullopt;
}

void RecordCounter::add(std::string_view text) {
    // Line by line: a line holds text when it has any character besides a
    // CR right before its line end (a CR elsewhere is data).
    while (!text.empty()) {
        const std::size_t feed = text.find('\n');
        const std::string_view piece = text.substr(0, feed);
        if (!piece.empty()) {
            // A lone CR is not text yet: "\r" ending one block and "\n" opening the next make an
            // empty line, but "\r" followed by "a" makes the CR data.
            if (pending_cr_ || piece.size() > 1 || piece.back() != '\r') line_has_text_ = true;
            pending_cr_ = piece.back() == '\r';
        }
        if (feed == std::string_view::npos) return;
        if (line_has_text_ || !rules_.skip_empty_lines) ++records_;
        line_has_text_ = false;
        pending_cr_ = false;
        text.remove_prefix(feed + 1);
    }
}

std::int64_t RecordCounter::finish() {
    if (line_has_text_ || pending_cr_) ++records_;  // a last line without its line end
    line_has_text_ = false;
    pending_cr_ = false;
    return records_;
}

std::optional<std::int64_t> count_records(const std::filesystem::path& file, RecordRules rules) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(file.c_str(), "rb"), std::fclose);
    if (!in) return std::nullopt;
    RecordCounter counter(rules);
    std::vector<char> buffer(1 << 16);
    std::size_t got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), in.get())) > 0)
        counter.add(std::string_view(buffer.data(), got));
    // fread gives 0 on an error as at the end, so a partial count is dropped here.
    if (std::ferror(in.get())) return std::nullopt;
    return counter.finish();
}

}  // namespace meltro::cli
