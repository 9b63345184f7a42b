/*
 * Opens the points file for reading and gathers the output in memory, so that many short records
 * cost few writes. Text leaves the block for the stream when the next text would not fit, before
 * an overwrite and at commit. A failed write is not reported where it happens: it sets a flag that
 * is never cleared, so a caller learns of it only from the result of commit().
 */
#include "filetran/point_files.h"

#include <algorithm>
#include <cstring>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "same_file.h"


namespace meltro {
namespace {

constexpr std::size_t kOutputBlock = 64 * 1024;

}  // namespace

std::unique_ptr<InputFile> InputFile::open(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return nullptr;
    struct stat status {};
    // A folder opens for reading here but holds no points.
    if (::fstat(fileno(file), &status) != 0 || S_ISDIR(status.st_mode)) {
        // No InputFile owns the stream yet, so it must be closed here.
        std::fclose(file);
        return nullptr;
    }
    return std::unique_ptr<InputFile>(new InputFile(file, static_cast<std::int64_t>(status.st_size)));
}

InputFile::InputFile(std::FILE* file, std::int64_t length) : file_(file), length_(length) {}

InputFile::~InputFile() { std::fclose(file_); }

bool InputFile::is_same_file_as(const std::string& path) const {
    return common::names_open_file(path, ::fileno(file_));
}

std::unique_ptr<OutputFile> OutputFile::create(const std::string& path) {
    int error = 0;
    std::unique_ptr<common::ReplacingFile> file = common::ReplacingFile::open(path, error);
    if (!file) return nullptr;
    // Fetched before the move below, which leaves `file` empty.
    std::FILE* stream = file->file();
    return std::unique_ptr<OutputFile>(new OutputFile(std::move(file), stream));
}

// The null first argument marks a stream that is the caller's: commit() then only flushes it.
std::unique_ptr<OutputFile> OutputFile::over(std::FILE* stream) {
    return std::unique_ptr<OutputFile>(new OutputFile(nullptr, stream));
}

OutputFile::OutputFile(std::unique_ptr<common::ReplacingFile> file, std::FILE* stream)
    : output_(std::move(file)), file_(stream) {
    pending_.reserve(kOutputBlock);
}

OutputFile::~OutputFile() {
    // What reached a pipe, or the caller's stream, so far goes on to it.
    if (!output_ || output_->direct()) flush();
}

void OutputFile::write(std::string_view text) {
    if (text.empty()) return;
    written_ += static_cast<std::int64_t>(text.size());
    at_line_start_ = text.back() == '\n';
    // Keeps the order of the bytes and the block within its reserve: with 60,000 bytes pending, a
    // text of 10,000 would make 70,000, over 65,536, so the 60,000 go out first.
    if (pending_.size() + text.size() > kOutputBlock) flush();
    if (text.size() >= kOutputBlock) {
        if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) failed_ = true;
        return;
    }
    pending_.insert(pending_.end(), text.begin(), text.end());
}

void OutputFile::overwrite(std::int64_t position, std::string_view text) {
    if (position < 0 || position >= written_) return;
    // With 100 bytes written, 8 characters at position 95 are cut to 5.
    text = text.substr(0, static_cast<std::size_t>(std::min<std::int64_t>(written_ - position,
                                                                         static_cast<std::int64_t>(text.size()))));
    // The bytes to be replaced may still be pending, and the stream must hold them before the
    // seek.
    flush();
    if (::fseeko(file_, static_cast<off_t>(position), SEEK_SET) != 0 ||
        std::fwrite(text.data(), 1, text.size(), file_) != text.size() || ::fseeko(file_, 0, SEEK_END) != 0)
        failed_ = true;  // a file that cannot be rewritten in place (a pipe) is not a complete output
}

void OutputFile::flush() {
    if (pending_.empty()) return;
    if (std::fwrite(pending_.data(), 1, pending_.size(), file_) != pending_.size()) failed_ = true;
    pending_.clear();
}

bool OutputFile::commit() {
    flush();
    // A write that failed on the way leaves no complete output; the
    // destructor drops it.
    if (!output_) return !failed_ && std::fflush(file_) == 0;
    return !failed_ && output_->commit();
}

}  // namespace meltro
