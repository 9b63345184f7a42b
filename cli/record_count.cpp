#include "record_count.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "paths.h"

namespace meltro::cli {

std::optional<RecordRules> record_rules(std::string_view input_type) {
    const std::string type = lower_case(input_type);
    // The engine reads formatted text, CSV and RES lines with a buffer of 150
    // characters and man lines with one of 1000, each keeping its zero.
    if (type == "dat" || type == "txt" || type == "prn" || type == "csv") return RecordRules{149, true};
    if (type == "res") return RecordRules{149, false};
    if (type == "man") return RecordRules{999, false};
    return std::nullopt;
}

void RecordCounter::add(std::string_view text) {
    const std::size_t limit = rules_.line_limit;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            // No line end yet: the pieces that reached the limit are records.
            const std::size_t total = piece_ + text.size();
            records_ += static_cast<std::int64_t>(total / limit);
            piece_ = total % limit;
            return;
        }
        // A line end: the line (with what was carried) is cut into pieces of
        // the limit; the last piece ends with the line end.
        const std::size_t total = piece_ + end + 1;
        const std::size_t pieces = (total + limit - 1) / limit;
        const std::size_t last = total - (pieces - 1) * limit;
        records_ += static_cast<std::int64_t>(pieces);
        // A piece that is nothing but the line end is an empty line.
        if (rules_.skip_empty_lines && last == 1) --records_;
        piece_ = 0;
        text.remove_prefix(end + 1);
    }
}

std::int64_t RecordCounter::finish() {
    if (piece_ > 0) ++records_;  // a last line without its line end
    piece_ = 0;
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
    if (std::ferror(in.get())) return std::nullopt;
    return counter.finish();
}

}  // namespace meltro::cli
