/*
 * Guards the log before a run and appends to it during the run. start() calls check_log and then
 * writes the first text, and either step throws on failure. After that append() only sets failed_,
 * which stays set, and failure_text() words the message. Without a path, start() and append() do
 * nothing.
 */
#include "transformation_log.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "failure_reason.h"
#include "run_failure.h"

namespace meltro::cli {
namespace fs = std::filesystem;
namespace {

[[noreturn]] void fail(const std::string& log, const std::string& reason) {
    throw RunFailure("the log file " + log + " cannot be opened for appending: " + reason +
                     "; nothing was transformed");
}

[[noreturn]] void fail_writing(const std::string& log, const std::optional<std::string>& reason) {
    throw RunFailure(with_reason("the log file " + log + " cannot be written", reason) + "; nothing was transformed");
}

}  // namespace

void check_log(const std::string& log) {
    std::error_code error;
    const fs::path path(log);
    // Tested before exists(), which is also true for a folder, so that the message names the real
    // cause.
    if (fs::is_directory(path, error)) fail(log, "it is a folder");
    if (fs::exists(path, error)) {
        std::FILE* file = std::fopen(log.c_str(), "a");
        if (file == nullptr) fail(log, std::strerror(errno));
        std::fclose(file);
        // A device that opens but takes nothing (/dev/full) loses every
        // report all the same.
        if (!fs::is_regular_file(path, error))
            if (auto reason = writing_failure(log, Writing::kAppending)) fail_writing(log, reason);
        return;
    }
    // A bare name such as "run.log" has an empty parent path; the current folder stands in for it.
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    if (!fs::is_directory(folder, error)) fail(log, "the folder " + folder.string() + " does not exist");
    // Creating a file takes both write and search permission on its folder. The new log itself is
    // not created here.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) fail(log, std::strerror(errno));
}

void TransformationLog::start(const std::string& text) {
    if (!path_) return;
    // Opening problems are reported here with their own reason; the write below can still fail,
    // for example on a full disk.
    check_log(*path_);
    if (MELTRO_PrintLogFile(path_->c_str(), "a", text.c_str()) == 0)
        fail_writing(*path_, writing_failure(*path_, Writing::kAppending));
}

void TransformationLog::append(const std::string& text) {
    if (path_ && MELTRO_PrintLogFile(path_->c_str(), "a", text.c_str()) == 0) failed_ = true;
}

std::string TransformationLog::failure_text() const {
    MessagePaths paths;
    paths.log = path_.value_or("");
    return run_failure_text(ST_LOG_NOT_WRITTEN, paths);
}

}  // namespace meltro::cli
