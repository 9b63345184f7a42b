#include "filetran/line_reader.h"

#include <algorithm>
#include <cstring>

namespace meltro {
namespace {

constexpr std::size_t kBlockSize = 64 * 1024;

// The UTF-8 byte order mark that editors and spreadsheets put at the start
// of a text file: no character of the first record.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

LineReader::LineReader(std::FILE* file) : file_(file), block_(kBlockSize) {}

bool LineReader::fill() {
    if (at_end_) return false;
    position_ = 0;
    end_ = std::fread(block_.data(), 1, block_.size(), file_);
    if (end_ == 0) {
        at_end_ = true;
        failed_ = std::ferror(file_) != 0;
        return false;
    }
    if (consumed_ == 0 && std::string_view(block_.data(), end_).starts_with(kByteOrderMark)) {
        position_ = kByteOrderMark.size();
        consumed_ = static_cast<std::int64_t>(kByteOrderMark.size());
        if (position_ == end_) return fill();
    }
    return true;
}

bool LineReader::read_piece(std::string& piece, std::size_t limit) {
    piece.clear();
    while (piece.size() < limit) {
        if (position_ == end_ && !fill()) break;
        // The characters up to the first line end or CR, within the limit
        // and the block, are taken as they stand.
        const char* start = block_.data() + position_;
        const std::size_t available = std::min(limit - piece.size(), end_ - position_);
        const char* stop = static_cast<const char*>(std::memchr(start, '\n', available));
        const std::size_t scanned = stop != nullptr ? static_cast<std::size_t>(stop - start) : available;
        const char* cr = static_cast<const char*>(std::memchr(start, '\r', scanned));
        const std::size_t plain = cr != nullptr ? static_cast<std::size_t>(cr - start) : scanned;
        piece.append(start, plain);
        position_ += plain;
        consumed_ += static_cast<std::int64_t>(plain);
        if (plain == available) continue;

        char c = block_[position_++];
        ++consumed_;
        if (c == '\r') {
            if (position_ == end_) fill();
            if (position_ < end_ && block_[position_] == '\n') {
                ++position_;
                ++consumed_;
                c = '\n';
            }
        }
        piece.push_back(c);
        if (c == '\n') break;
    }
    return !piece.empty();
}

bool LineReader::pass_rest_of_line(const std::function<void(std::string_view)>& sink) {
    auto hand_on = [&](const char* text, std::size_t size) {
        if (size > 0 && sink) sink(std::string_view(text, size));
    };
    while (position_ < end_ || fill()) {
        const char* start = block_.data() + position_;
        const std::size_t available = end_ - position_;
        const char* stop = static_cast<const char*>(std::memchr(start, '\n', available));
        if (stop == nullptr) {
            // A CR at the end of the block may be the first half of a CR LF
            // line end: it waits for the next block.
            const bool trailing_cr = start[available - 1] == '\r';
            const std::size_t plain = available - (trailing_cr ? 1 : 0);
            hand_on(start, plain);
            position_ += plain;
            consumed_ += static_cast<std::int64_t>(plain);
            if (!trailing_cr) continue;
            ++position_;
            ++consumed_;
            if (position_ == end_) fill();
            if (position_ < end_ && block_[position_] == '\n') {
                ++position_;
                ++consumed_;
                return true;
            }
            hand_on("\r", 1);
            continue;
        }
        std::size_t plain = static_cast<std::size_t>(stop - start);
        const bool cr_lf = plain > 0 && start[plain - 1] == '\r';
        hand_on(start, plain - (cr_lf ? 1 : 0));
        position_ += plain + 1;
        consumed_ += static_cast<std::int64_t>(plain + 1);
        return true;
    }
    return false;
}

bool LineReader::read_record(std::string& line, std::size_t keep, bool* cut) {
    if (cut != nullptr) *cut = false;
    if (!read_piece(line, keep)) return false;
    // A piece shorter than the limit without a line end is the input's end.
    if (line.back() != '\n' && line.size() == keep) {
        bool passed_over = false;
        const bool line_end = pass_rest_of_line([&](std::string_view) { passed_over = true; });
        if (cut != nullptr) *cut = passed_over;
        if (line_end) line.push_back('\n');
    }
    return true;
}

}  // namespace meltro
