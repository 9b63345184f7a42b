#include "log_entries.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace meltro::common {
namespace {

constexpr std::string_view kRecordMarker = ">>    ";

// Lines fed one by one: counts a heading line followed by a record line.
class EntryCounter {
public:
    explicit EntryCounter(std::string_view heading) : heading_(heading) {}
    void line(std::string_view text) {
        if (after_heading_ && text.starts_with(kRecordMarker)) ++count_;
        // The CSV-fields text ends with the marker and no line end: an
        // entry right after it starts on the marker's line.
        if (text.starts_with(kRecordMarker)) text.remove_prefix(kRecordMarker.size());
        after_heading_ = text == heading_;
    }
    std::int64_t count() const { return count_; }

private:
    std::string_view heading_;
    bool after_heading_ = false;
    std::int64_t count_ = 0;
};

std::string_view without_line_end(std::string_view heading) {
    while (!heading.empty() && (heading.back() == '\n' || heading.back() == '\r')) heading.remove_suffix(1);
    return heading;
}

}  // namespace

std::int64_t count_entries_in(std::string_view text, std::string_view heading) {
    EntryCounter counter(without_line_end(heading));
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        counter.line(text.substr(start, end - start));
        start = end + 1;
    }
    return counter.count();
}

std::optional<std::int64_t> count_log_entries(const std::filesystem::path& log, std::uintmax_t from,
                                              std::string_view heading) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(log, error)) return std::nullopt;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(log.c_str(), "rb"), std::fclose);
    if (!in || ::fseeko(in.get(), static_cast<off_t>(from), SEEK_SET) != 0) return std::nullopt;
    // A run that reported a million records appended a hundred megabytes:
    // read a block at a time and cut it into lines where they end.
    EntryCounter counter(without_line_end(heading));
    std::vector<char> block(1 << 20);
    std::string pending;  // a line begun in the block before
    std::size_t got = 0;
    while ((got = std::fread(block.data(), 1, block.size(), in.get())) > 0) {
        std::string_view text(block.data(), got);
        for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
            if (pending.empty()) {
                counter.line(text.substr(0, end));
            } else {
                pending.append(text.substr(0, end));
                counter.line(pending);
                pending.clear();
            }
            text.remove_prefix(end + 1);
        }
        pending.append(text);
    }
    if (std::ferror(in.get())) return std::nullopt;
    if (!pending.empty()) counter.line(pending);
    return counter.count();
}

}  // namespace meltro::common
