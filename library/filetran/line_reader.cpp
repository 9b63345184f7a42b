#include "filetran/line_reader.h"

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
