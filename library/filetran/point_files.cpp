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

#include "partial_output.h"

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

namespace {

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Opens a new file under a temporary name beside `target`; -1 when none
// can be created.
int open_named_temporary(const std::string& target, std::string& name) {
    for (unsigned attempt = 0; attempt < common::kPartialOutputNames; ++attempt) {
        name = common::partial_output_name(target, static_cast<long>(::getpid()), attempt);
        const int descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST) return descriptor;
    }
    return -1;
}

}  // namespace

std::unique_ptr<OutputFile> OutputFile::create(const std::string& path) {
    const std::string target = common::output_target(path);
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    // A write-protected output stays protected: moving a new file over it
    // would go round the protection that writing into it meets.
    if (exists && S_ISREG(existing.st_mode) && ::access(target.c_str(), W_OK) != 0) return nullptr;
    if (!exists || S_ISREG(existing.st_mode)) {
        std::string temporary;
        bool unnamed = false;
        // An unnamed file in the output's folder vanishes by itself when the
        // run is killed; where the file system has none, a hidden name.
        int descriptor = ::open(folder_of(target).c_str(), O_WRONLY | O_TMPFILE | O_CLOEXEC, 0666);
        if (descriptor >= 0) unnamed = true;
        else descriptor = open_named_temporary(target, temporary);
        if (descriptor >= 0) {
            // The new output keeps the permissions of the one it replaces.
            if (exists) (void)::fchmod(descriptor, existing.st_mode & 07777);
            std::FILE* file = ::fdopen(descriptor, "wb");
            if (file != nullptr) {
                std::unique_ptr<OutputFile> output(new OutputFile(file, target, temporary));
                output->unnamed_ = unnamed;
                return output;
            }
            ::close(descriptor);
            if (!temporary.empty()) ::unlink(temporary.c_str());
        }
        // A folder where no new file can be made: writing the output in
        // place would lose the earlier one to a run that fails or is
        // killed half way, so there is no output.
        return nullptr;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return nullptr;
    return std::unique_ptr<OutputFile>(new OutputFile(file, {}, {}));
}

OutputFile::OutputFile(std::FILE* file, std::string target, std::string temporary)
    : file_(file), target_(std::move(target)), temporary_(std::move(temporary)) {
    pending_.reserve(kOutputBlock);
}

OutputFile::~OutputFile() {
    if (file_ != nullptr) {
        if (target_.empty()) flush();  // what reached a pipe so far goes on to it
        std::fclose(file_);
    }
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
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

bool OutputFile::commit() {
    if (target_.empty()) return close();  // written directly
    flush();
    if (std::fflush(file_) != 0) failed_ = true;
    if (!failed_ && unnamed_) {
        // The unnamed file gets a hidden name of its own first: a file can
        // only be given a name that no file has.
        const std::string descriptor_path = "/proc/self/fd/" + std::to_string(::fileno(file_));
        for (unsigned attempt = 0; attempt < common::kPartialOutputNames; ++attempt) {
            std::string name = common::partial_output_name(target_, static_cast<long>(::getpid()), attempt);
            if (::linkat(AT_FDCWD, descriptor_path.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                temporary_ = std::move(name);
                break;
            }
            if (errno != EEXIST) break;
        }
        if (temporary_.empty()) failed_ = true;
    }
    if (!close()) return false;  // the destructor removes the temporary file
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) return false;
    temporary_.clear();
    return true;
}

}  // namespace meltro
