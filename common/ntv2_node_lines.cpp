#include "ntv2_node_lines.h"

#include <stdlib.h>

#include "c_numbers.h"

#include <algorithm>
#include <cstring>

namespace meltro::common {

bool parse_node_line(const char* line, std::array<float, 4>& values) {
    const char* cursor = line;
    for (float& value : values) {
        char* end = nullptr;
        value = strtof_l(cursor, &end, c_numeric_locale());
        if (end == cursor) return false;
        const char next = *end;
        if (!(next == ' ' || next == '\t' || next == '-' || next == '+' || next == '\r' || next == '\n' || next == '\0'))
            return false;
        cursor = end;
    }
    return true;
}
namespace {

// The line feeds among `size` bytes, counted in byte-wide sums of up to
// 255 bytes, which the compiler turns into a few vector instructions per
// 16 or 32 bytes: a national grid's 12 MB take about a millisecond.
std::size_t line_feeds(const char* bytes, std::size_t size) {
    std::size_t total = 0;
    while (size > 0) {
        const std::size_t run = std::min<std::size_t>(size, 255);
        unsigned char feeds = 0;
        for (std::size_t i = 0; i < run; ++i) feeds = static_cast<unsigned char>(feeds + (bytes[i] == '\n'));
        total += feeds;
        bytes += run;
        size -= run;
    }
    return total;
}

}  // namespace

NodeLines check_node_lines(const GridBytes& read, std::int64_t start, std::int64_t count, std::int64_t line_size,
                           std::int64_t end_size, bool ends_file, std::int64_t& next) {
    constexpr std::int64_t kLinesPerRead = 4096;
    std::vector<char> buffer;
    const auto size = static_cast<std::size_t>(line_size);
    for (std::int64_t done = 0; done < count;) {
        const std::int64_t lines = std::min(count - done, kLinesPerRead);
        const std::int64_t position = start + done * line_size;
        std::size_t got = 0;
        const char* block = read(position, static_cast<std::size_t>(lines * line_size), buffer, got);
        if (block == nullptr) return NodeLines::CutOff;
        const std::size_t whole = got / size;
        // Each line's last byte a line feed, and no other line feed among
        // them.
        bool ends = true;
        for (std::size_t k = 1; k <= whole; ++k) ends &= block[k * size - 1] == '\n';
        if (!ends || line_feeds(block, whole * size) != whole) return NodeLines::Misplaced;
        if (static_cast<std::int64_t>(whole) < lines) {
            // The file ends within these lines.  A shorter line that ends
            // there is a header where a node should be.
            const char* rest = block + whole * size;
            const std::size_t rest_size = got - whole * size;
            if (std::memchr(rest, '\n', rest_size) != nullptr) return NodeLines::Misplaced;
            const bool last_line = done + static_cast<std::int64_t>(whole) == count - 1;
            if (ends_file && last_line && static_cast<std::int64_t>(rest_size) >= line_size - end_size) {
                next = position + static_cast<std::int64_t>(got);
                return NodeLines::Whole;
            }
            return NodeLines::CutOff;
        }
        done += lines;
    }
    next = start + count * line_size;
    return NodeLines::Whole;
}

}  // namespace meltro::common
