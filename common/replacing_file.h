// How every output of the system takes the place of the file at its path:
// points files, transformation outputs, exported and extracted grids.
//
// The new content is written beside the output and takes the output's path
// only when it is complete (and, where it replaces a file, flushed to
// disk): a run that fails, fills the disk or is killed half way leaves an
// earlier output as it was, and no half-written file under its name.  The file written meanwhile has no name
// at all where the file system can make such a file (it vanishes with the
// process); elsewhere, and for the moment before the move, it has the
// hidden name of `partial_output_name`.
//
// The output path is taken as the user means it:
//   - a symbolic link is written through, so the link names the new output;
//   - a file it replaces keeps its permissions; a new file gets those the
//     process's umask leaves of a file's usual 0666;
//   - a write-protected output is refused, as writing into it would be;
//   - an output that is no regular file (a pipe, a terminal, a device) is
//     written where it is, as it cannot be replaced.
#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace meltro::common {

class ReplacingFile {
public:
    // The output `path` opened for writing; null when no output can be
    // made there, with `error` set to the reason (an errno value: EACCES
    // for a write-protected output).
    static std::unique_ptr<ReplacingFile> open(const std::string& path, int& error);
    // An output never committed is discarded.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // Where the content is written (fully buffered).
    std::FILE* file() const { return file_; }
    // True when the output is written where it is, not replaced.
    bool direct() const { return target_.empty(); }

    // Completes the output: what is buffered written, the file flushed to
    // disk when it replaces one, and given the output's path.  False when any write failed or the
    // path could not be given, with `error()` saying why; the earlier file
    // is then as it was.
    bool commit();
    int error() const { return error_; }

private:
    ReplacingFile(std::FILE* file, std::string target, std::string temporary, bool unnamed);
    bool give_hidden_name();

    std::FILE* file_;
    // The file the output path names (a link followed); empty when written
    // directly.
    std::string target_;
    // The hidden name of the file written meanwhile, once it has one.
    std::string temporary_;
    bool unnamed_;
    // True when the output takes the place of an existing file.
    bool replacing_ = false;
    int error_ = 0;
};

}  // namespace meltro::common
