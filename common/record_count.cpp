#include "record_count.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <vector>

#include "meltro_output_header.h"

namespace meltro::common {

std::optional<RecordRules> record_rules(std::string_view input_type) {
    std::string type(input_type);
    for (char& c : type) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (type == "dat" || type == "txt" || type == "prn" || type == "csv") return RecordRules{true, true};
    if (type == "res" || type == "man") return RecordRules{false};
    return std::nullopt;
}

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Enough of a line to tell which header line it is: the banner and the
// closing rule are shorter, and the other lines are told by their start.
constexpr std::size_t kHeaderLineKept = 128;

}  // namespace

void RecordCounter::add(std::string_view text) {
    // A byte order mark is passed over, whichever pieces it comes in.
    while (at_start_ && !text.empty()) {
        if (text.front() != kByteOrderMark[mark_bytes_]) {
            // Not a mark after all: what looked like its start is text.
            if (mark_bytes_ > 0) {
                const std::string started(kByteOrderMark.substr(0, mark_bytes_));
                at_start_ = false;
                add(started);
            }
            at_start_ = false;
            break;
        }
        text.remove_prefix(1);
        if (++mark_bytes_ == kByteOrderMark.size()) at_start_ = false;
    }
    // Line by line: a line holds text when it has any character besides a
    // CR right before its line end (a CR elsewhere is data).
    while (!text.empty()) {
        const std::size_t feed = text.find('\n');
        const std::string_view piece = text.substr(0, feed);
        if (!piece.empty()) {
            if (pending_cr_ || piece.size() > 1 || piece.back() != '\r') line_has_text_ = true;
            pending_cr_ = piece.back() == '\r';
            if (header_line_ >= 0) {
                line_length_ += piece.size();
                line_start_.append(piece.substr(0, kHeaderLineKept - std::min(kHeaderLineKept, line_start_.size())));
            }
        }
        if (feed == std::string_view::npos) return;
        end_line();
        text.remove_prefix(feed + 1);
    }
}

void RecordCounter::end_line() {
    const bool record = line_has_text_ || !rules_.skip_empty_lines;
    if (header_line_ >= 0) {
        if (record) ++held_records_;
        header_line();
    } else if (record) {
        ++records_;
    }
    line_has_text_ = false;
    pending_cr_ = false;
}

void RecordCounter::header_line() {
    // A CR LF line end is a line end: its CR is no character of the line.
    std::size_t length = line_length_;
    std::string_view start = line_start_;
    if (pending_cr_) {
        --length;
        if (start.size() > length) start.remove_suffix(1);
    }
    const bool header = meltro_is_output_header_line(header_line_, start.data(), std::min(length, start.size())) != 0;
    line_start_.clear();
    line_length_ = 0;
    if (!header) {
        records_ += held_records_;  // no header: its lines are records
        header_line_ = -1;
    } else if (++header_line_ == MELTRO_OUTPUT_HEADER_LINES) {
        header_line_ = -1;  // a whole header, which holds no records
    }
    held_records_ = header_line_ >= 0 ? held_records_ : 0;
}

std::int64_t RecordCounter::finish() {
    at_start_ = false;
    if (line_has_text_ || pending_cr_) {
        line_has_text_ = true;  // a last line without its line end
        end_line();
    }
    if (header_line_ >= 0) records_ += held_records_;  // a header cut short is records
    header_line_ = -1;
    held_records_ = 0;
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

}  // namespace meltro::common
