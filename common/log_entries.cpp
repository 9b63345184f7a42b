#include "log_entries.h"

#include <fstream>
#include <string>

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
    std::ifstream in(log, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(static_cast<std::streamoff>(from));
    if (!in) return std::nullopt;
    EntryCounter counter(without_line_end(heading));
    std::string line;
    while (std::getline(in, line)) counter.line(line);
    if (in.bad()) return std::nullopt;
    return counter.count();
}

}  // namespace meltro::common
