#include "replacing_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "partial_output.h"

namespace meltro::common {
namespace {

// A file's usual permissions before the umask.
constexpr mode_t kNewFileMode = 0666;

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A new file under a hidden name beside `target`; -1 when none can be made.
int open_named_temporary(const std::string& target, std::string& name) {
    for (unsigned attempt = 0; attempt < kPartialOutputNames; ++attempt) {
        name = partial_output_name(target, static_cast<long>(::getpid()), attempt);
        // O_EXCL: never an existing file, nor a link planted under the name.
        const int descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
        if (descriptor >= 0 || errno != EEXIST) return descriptor;
    }
    errno = EEXIST;
    return -1;
}

std::FILE* buffered(int descriptor) {
    std::FILE* file = ::fdopen(descriptor, "wb");
    if (file != nullptr) std::setvbuf(file, nullptr, _IOFBF, 1 << 16);
    return file;
}

}  // namespace

std::unique_ptr<ReplacingFile> ReplacingFile::open(const std::string& path, int& error) {
    if (path.empty()) {
        error = ENOENT;
        return nullptr;
    }
    const std::string target = output_target(path);
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        // A device or a pipe cannot be replaced; it is written where it is.
        // (A folder fails to open for writing, with the reason.)
        std::FILE* file = std::fopen(target.c_str(), "wb");
        if (file == nullptr) {
            error = errno;
            return nullptr;
        }
        return std::unique_ptr<ReplacingFile>(new ReplacingFile(file, {}, {}, false));
    }
    // A write-protected output stays protected: moving a new file over it
    // would go round the protection that writing into it meets.
    if (exists && ::access(target.c_str(), W_OK) != 0) {
        error = EACCES;
        return nullptr;
    }
    std::string temporary;
    bool unnamed = true;
    int descriptor = ::open(folder_of(target).c_str(), O_WRONLY | O_TMPFILE | O_CLOEXEC, kNewFileMode);
    if (descriptor < 0) {
        unnamed = false;
        descriptor = open_named_temporary(target, temporary);
    }
    // A folder where no new file can be made gives no output: writing in
    // place would lose the earlier file to a run that fails half way.
    if (descriptor < 0) {
        error = errno;
        return nullptr;
    }
    if (exists) (void)::fchmod(descriptor, existing.st_mode & 07777);
    std::FILE* file = buffered(descriptor);
    if (file == nullptr) {
        error = errno;
        ::close(descriptor);
        if (!temporary.empty()) ::unlink(temporary.c_str());
        return nullptr;
    }
    std::unique_ptr<ReplacingFile> output(new ReplacingFile(file, target, std::move(temporary), unnamed));
    output->replacing_ = exists;
    return output;
}

ReplacingFile::ReplacingFile(std::FILE* file, std::string target, std::string temporary, bool unnamed)
    : file_(file), target_(std::move(target)), temporary_(std::move(temporary)), unnamed_(unnamed) {}

ReplacingFile::~ReplacingFile() {
    // A direct output keeps what reached it; a replacement never committed
    // is dropped (an unnamed file goes with its descriptor).
    if (file_ != nullptr) std::fclose(file_);
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

// An unnamed file is given a hidden name of its own first: rename can only
// move a file that has a name.
bool ReplacingFile::give_hidden_name() {
    const std::string descriptor_path = "/proc/self/fd/" + std::to_string(::fileno(file_));
    for (unsigned attempt = 0; attempt < kPartialOutputNames; ++attempt) {
        std::string name = partial_output_name(target_, static_cast<long>(::getpid()), attempt);
        if (::linkat(AT_FDCWD, descriptor_path.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            temporary_ = std::move(name);
            return true;
        }
        if (errno != EEXIST) return false;
    }
    errno = EEXIST;
    return false;
}

bool ReplacingFile::commit() {
    if (file_ == nullptr) return false;
    bool written = std::fflush(file_) == 0 && std::ferror(file_) == 0;
    if (!written) error_ = errno != 0 ? errno : EIO;
    if (direct()) {
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        if (written && !closed) error_ = errno;
        return written && closed;
    }
    // On disk before it takes the place of an earlier file: a power cut
    // after the move must not leave an empty or partial file where a good
    // one was.  A new file is left to the system's writeback, as a power
    // cut cannot cost it an earlier file and a folder of small outputs
    // would wait on the disk for each.
    if (written && replacing_ && ::fsync(::fileno(file_)) != 0) {
        written = false;
        error_ = errno;
    }
    if (written && unnamed_ && !give_hidden_name()) {
        written = false;
        error_ = errno;
    }
    const bool closed = std::fclose(file_) == 0;
    file_ = nullptr;
    if (written && !closed) error_ = errno;
    if (!written || !closed) return false;  // the destructor removes the hidden name
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        error_ = errno;
        return false;
    }
    temporary_.clear();
    return true;
}

}  // namespace meltro::common
