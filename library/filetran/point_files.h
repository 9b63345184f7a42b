// The input and output files of one points-file transformation, opened and
// closed within the call.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "filetran/text_sink.h"
#include "replacing_file.h"

namespace meltro {

// The points file being read.
class InputFile {
public:
    // Null when the path cannot be opened for reading or names a folder.
    static std::unique_ptr<InputFile> open(const std::string& path);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    std::FILE* stream() const { return file_; }
    // Length in bytes when opened.
    std::int64_t length() const { return length_; }
    // True when `path` names this very file: the same path, or another
    // path (a link, another spelling) to the same file on disk.
    bool is_same_file_as(const std::string& path) const;

private:
    InputFile(std::FILE* file, std::int64_t length);

    std::FILE* file_;
    std::int64_t length_;
};

// The transformed file being written.  Records are collected in a block
// and written a block at a time.  Positions are byte offsets in the file
// on disk: lines are written as they are, with no translation of line ends.
// It replaces the file at its path as every output does (see
// common/replacing_file.h): only when the run commits it, complete.
class OutputFile final : public TextSink {
public:
    // Null when the file cannot be created.
    static std::unique_ptr<OutputFile> create(const std::string& path);
    // Writes to `stream`, which stays the caller's and is never replaced
    // or named: a check holds the output in memory (open_memstream).
    static std::unique_ptr<OutputFile> over(std::FILE* stream);
    // An output never committed is discarded.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(std::string_view text) override;
    // Bytes written so far: the position at which the next write begins.
    std::int64_t position() const { return written_; }
    // True when nothing has been written yet or the last text ended a line.
    bool at_line_start() const { return at_line_start_; }
    // Writes `text` over what was written from `position` on, for a record
    // whose values are known only later.  The file's length does not
    // change: text that would reach past the end of what was written is
    // cut there.  Later writes go on at the end.
    void overwrite(std::int64_t position, std::string_view text);
    // Writes what is pending and gives the file the output's name; false
    // when any write failed (a full disk, for one) or the name could not be
    // given, and the output is then left as it was.
    bool commit();

private:
    OutputFile(std::unique_ptr<common::ReplacingFile> file, std::FILE* stream);
    void flush();

    std::unique_ptr<common::ReplacingFile> output_;
    std::FILE* file_;
    std::vector<char> pending_;
    std::int64_t written_ = 0;
    bool at_line_start_ = true;
    bool failed_ = false;
};

}  // namespace meltro
