#include "transformation_log.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "run_failure.h"

namespace meltro::cli {
namespace fs = std::filesystem;
namespace {

[[noreturn]] void fail(const std::string& log, const std::string& reason) {
    throw RunFailure("the log file " + log + " cannot be opened for appending: " + reason +
                     "; nothing was transformed");
}

}  // namespace

void check_log(const std::string& log) {
    std::error_code error;
    const fs::path path(log);
    if (fs::is_directory(path, error)) fail(log, "it is a folder");
    if (fs::exists(path, error)) {
        std::FILE* file = std::fopen(log.c_str(), "a");
        if (file == nullptr) fail(log, std::strerror(errno));
        std::fclose(file);
        return;
    }
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    if (!fs::is_directory(folder, error)) fail(log, "the folder " + folder.string() + " does not exist");
    if (::access(folder.c_str(), W_OK | X_OK) != 0) fail(log, std::strerror(errno));
}

void start_log(const std::string& log, const std::string& text) {
    check_log(log);
    if (MELTRO_PrintLogFile(log.c_str(), "a", text.c_str()) == 0) fail(log, "it could not be written");
}

}  // namespace meltro::cli
