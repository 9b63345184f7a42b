#include "filetran/point_files.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>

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
        std::fclose(file);
        return nullptr;
    }
    return std::unique_ptr<InputFile>(new InputFile(file, static_cast<std::int64_t>(status.st_size),
                                                    static_cast<std::uint64_t>(status.st_dev),
                                                    static_cast<std::uint64_t>(status.st_ino)));
}

InputFile::InputFile(std::FILE* file, std::int64_t length, std::uint64_t device, std::uint64_t inode)
    : file_(file), length_(length), device_(device), inode_(inode) {}

InputFile::~InputFile() { std::fclose(file_); }

bool InputFile::is_same_file_as(const std::string& path) const {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return false;  // not there yet: another file
    return static_cast<std::uint64_t>(status.st_dev) == device_ &&
           static_cast<std::uint64_t>(status.st_ino) == inode_;
}

std::unique_ptr<OutputFile> OutputFile::create(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return nullptr;
    return std::unique_ptr<OutputFile>(new OutputFile(file));
}

OutputFile::OutputFile(std::FILE* file) : file_(file) { pending_.reserve(kOutputBlock); }

OutputFile::~OutputFile() {
    if (file_ != nullptr) close();
}

void OutputFile::write(std::string_view text) {
    if (text.empty()) return;
    written_ += static_cast<std::int64_t>(text.size());
    at_line_start_ = text.back() == '\n';
    if (pending_.size() + text.size() > kOutputBlock) flush();
    if (text.size() >= kOutputBlock) {
        if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) failed_ = true;
        return;
    }
    pending_.insert(pending_.end(), text.begin(), text.end());
}

void OutputFile::overwrite(std::int64_t position, std::string_view text) {
    if (position < 0 || position >= written_) return;
    text = text.substr(0, static_cast<std::size_t>(std::min<std::int64_t>(written_ - position,
                                                                         static_cast<std::int64_t>(text.size()))));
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

bool OutputFile::close() {
    flush();
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}

}  // namespace meltro
