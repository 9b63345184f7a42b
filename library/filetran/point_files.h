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
    InputFile(std::FILE* file, std::int64_t length, std::uint64_t device, std::uint64_t inode);

    std::FILE* file_;
    std::int64_t length_;
    std::uint64_t device_;
    std::uint64_t inode_;
};

// The transformed file being written.  Records are collected in a block
// and written a block at a time.  Positions are byte offsets in the file
// on disk: lines are written as they are, with no translation of line ends.
//
// A regular file (or a new one) is written under a temporary name in its
// folder and takes the output's name only when the run commits it: a run
// that fails, is killed or fills the disk leaves neither a half-written
// file under that name nor a previous output destroyed.  A folder where no
// such file can be made gives no output.  An output that is not a regular
// file (a pipe, a terminal, a device) is written directly.
class OutputFile final : public TextSink {
public:
    // Null when the file cannot be created.
    static std::unique_ptr<OutputFile> create(const std::string& path);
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
    // Writes what is pending, closes the file and gives it the output's
    // name; false when any write failed (a full disk, for one) or the name
    // could not be given, and the output is then left as it was.
    bool commit();

private:
    OutputFile(std::FILE* file, std::string target, std::string temporary);
    void flush();
    bool close();

    std::FILE* file_;
    // The output's path (a link followed to the file it names) and the
    // temporary file's; empty when the output is written directly.  An
    // unnamed temporary file has the name "/proc/self/fd/N" until it is
    // committed.
    std::string target_;
    std::string temporary_;
    bool unnamed_ = false;
    std::vector<char> pending_;
    std::int64_t written_ = 0;
    bool at_line_start_ = true;
    bool failed_ = false;
};

}  // namespace meltro
