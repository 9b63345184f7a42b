// The input of a points file, read as lines of at most a given number of
// characters.  It keeps one block of the file in memory, whatever the
// file's size.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace meltro {

class LineReader {
public:
    // Reads from `file`, which stays the caller's.
    explicit LineReader(std::FILE* file);

    // The next piece of the input as fgets would read it into a buffer of
    // limit + 1 bytes: at most `limit` characters, up to and including the
    // first line end.  A longer line therefore comes in several pieces.
    //
    // A CR LF line end, as files made on Windows have, is read as one "\n"
    // (and counts as one character against the limit), so that a record
    // looks the same whichever system wrote it; a CR elsewhere is data.
    // NUL bytes are kept in the piece.  False, with an empty piece, at the
    // end of the input or when reading fails (see failed()).
    bool read_piece(std::string& piece, std::size_t limit);

    // Bytes of the file consumed so far, the current piece and its line end
    // included: the file's read position.
    std::int64_t consumed() const { return consumed_; }

    // True when a read from the file failed (as opposed to its end).
    bool failed() const { return failed_; }

private:
    bool fill();

    std::FILE* file_;
    std::vector<char> block_;
    std::size_t position_ = 0;
    std::size_t end_ = 0;
    std::int64_t consumed_ = 0;
    bool at_end_ = false;
    bool failed_ = false;
};

}  // namespace meltro
