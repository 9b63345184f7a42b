#include "failure_reason.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "meltro.h"
#include "stream_relay.h"

namespace meltro::cli {
namespace {

std::string reason_of(int error) { return std::strerror(error); }

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool is_standard_stream(const std::string& path) {
    return path == kStandardInputPath || path == kStandardOutputPath;
}

// The reason no file can be written in `folder`: one byte written at
// `offset` of a scratch file there (where the next byte of an appended file
// would go), and put on disk, meets a full disk or a file-size limit as the
// real write did.  The scratch file is unnamed where the file system allows
// (nothing is left behind if the tool is killed), and removed at once.
std::optional<std::string> folder_writing_failure(const std::string& folder, off_t offset) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) return reason_of(errno);
    if (!S_ISDIR(status.st_mode)) return reason_of(ENOTDIR);
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return reason_of(errno);
    std::string named;
    int descriptor = ::open(folder.c_str(), O_WRONLY | O_TMPFILE | O_CLOEXEC, 0600);
    if (descriptor < 0 && (errno == EOPNOTSUPP || errno == EISDIR)) {
        named = (folder == "/" ? std::string() : folder) + "/.meltro-scratch-XXXXXX";
        descriptor = ::mkstemp(named.data());
        if (descriptor < 0) named.clear();
    }
    if (descriptor < 0) return reason_of(errno);
    std::optional<std::string> reason;
    if (::pwrite(descriptor, "\n", 1, offset) != 1 || ::fsync(descriptor) != 0) reason = reason_of(errno);
    ::close(descriptor);
    if (!named.empty()) ::unlink(named.c_str());
    return reason;
}

}  // namespace

std::optional<std::string> reading_failure(const std::string& path) {
    // Not blocked by a pipe without a writer, nor made the controlling
    // terminal.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) return reason_of(errno);
    std::optional<std::string> reason;
    char byte = 0;
    if (::read(descriptor, &byte, 1) < 0 && errno != EAGAIN) reason = reason_of(errno);  // a folder, a bad disk
    ::close(descriptor);
    return reason;
}

std::optional<std::string> writing_failure(const std::string& path, Writing writing) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        if (errno != ENOENT) return reason_of(errno);  // a folder on the way is a file, or may not be searched
        return folder_writing_failure(folder_of(path), 0);
    }
    if (S_ISDIR(status.st_mode)) return reason_of(EISDIR);
    if (!S_ISREG(status.st_mode)) {
        // A device or a pipe, written directly: opened for writing and
        // given a write of no bytes.
        const int descriptor = ::open(path.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (descriptor < 0) return reason_of(errno);
        const std::optional<std::string> reason = descriptor_writing_failure(descriptor);
        ::close(descriptor);
        return reason;
    }
    if (::access(path.c_str(), W_OK) != 0) return reason_of(errno);
    return folder_writing_failure(folder_of(path), writing == Writing::kAppending ? status.st_size : 0);
}

std::optional<std::string> descriptor_writing_failure(int descriptor) {
    if (::write(descriptor, "", 0) < 0) return reason_of(errno);
    return std::nullopt;
}

std::string with_reason(std::string text, const std::optional<std::string>& reason) {
    if (!reason) return text;
    return text.append(": ").append(*reason);
}

std::string run_failure_text(int status, const MessagePaths& paths) {
    const std::string text = tool_message(status_text(status, paths));
    auto reading = [](const std::string& path) -> std::optional<std::string> {
        if (path.empty() || is_standard_stream(path)) return std::nullopt;
        return reading_failure(path);
    };
    auto writing = [](const std::string& path, Writing how) -> std::optional<std::string> {
        if (path.empty() || is_standard_stream(path)) return std::nullopt;
        return writing_failure(path, how);
    };
    switch (status) {
        case ST_GRID_NOT_OPENED:
            return with_reason(text, reading(paths.grid));
        case ST_INPUT_NOT_OPENED:
            return with_reason(text, reading(paths.input));
        case ST_OUTPUT_NOT_CREATED:
            return with_reason(text, writing(paths.output, Writing::kReplacing));
        case ST_LOG_NOT_WRITTEN:
            return with_reason(text, writing(paths.log, Writing::kAppending));
        default:
            return text;
    }
}

}  // namespace meltro::cli
