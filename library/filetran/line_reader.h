// The input of a points file, read as lines of at most a given number of
// characters.  It keeps one block of the file in memory, whatever the
// file's size.  A UTF-8 byte order mark at the start of the file is passed
// over: it belongs to no line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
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

    // Reads past the rest of the line whose first piece read_piece gave,
    // handing its characters (the line end excepted) to `sink` in pieces,
    // when a sink is given.  True when the line ended with a line end,
    // false when the input ended first.  Memory stays bounded whatever the
    // line's length.
    bool pass_rest_of_line(const std::function<void(std::string_view)>& sink = {});

    // The next line as one record: its first `keep` characters, then its
    // line end when it has one.  The characters between are read past and
    // not kept, so a long line is never taken for several records; `cut`,
    // when given, tells whether there were any.  False at the end of the
    // input.
    bool read_record(std::string& line, std::size_t keep, bool* cut = nullptr);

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
