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
    for (const char c : text) {
        if (c == '\n') {
            // A CR right before the line end is part of it.
            if (line_has_text_ || !rules_.skip_empty_lines) ++records_;
            line_has_text_ = false;
            pending_cr_ = false;
            continue;
        }
        if (pending_cr_) line_has_text_ = true;  // that CR was data
        pending_cr_ = c == '\r';
        if (!pending_cr_) line_has_text_ = true;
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
    if (std::ferror(in.get())) return std::nullopt;
    return counter.finish();
}

}  // namespace meltro::cli
