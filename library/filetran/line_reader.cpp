#include "filetran/line_reader.h"

#include <algorithm>
#include <cstring>

namespace meltro {
namespace {

constexpr std::size_t kBlockSize = 64 * 1024;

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

}  // namespace meltro
