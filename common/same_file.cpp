#include "same_file.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

namespace meltro::common {
namespace fs = std::filesystem;

fs::path resolved_path(const fs::path& path) {
    std::error_code error;
    fs::path result = fs::weakly_canonical(fs::absolute(path, error), error);
    if (error) return fs::absolute(path, error).lexically_normal();
    return result;
}

bool same_file(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    std::error_code a_error, b_error;
    const bool a_exists = fs::exists(a, a_error);
    const bool b_exists = fs::exists(b, b_error);
    if (!a_error && !b_error) {
        if (a_exists && b_exists) {
            std::error_code error;
            const bool equivalent = fs::equivalent(a, b, error);
            if (!error) return equivalent;
        } else if (a_exists != b_exists) {
            // A file that is there and one that is not are two files (the
            // usual case of an output not yet written): no need to resolve
            // the paths part by part.
            return false;
        }
    }
    return resolved_path(a) == resolved_path(b);
}

bool names_open_file(const std::string& path, int descriptor) {
    struct stat open_file {}, named {};
    if (::fstat(descriptor, &open_file) != 0 || ::stat(path.c_str(), &named) != 0) return false;
    return open_file.st_dev == named.st_dev && open_file.st_ino == named.st_ino;
}

}  // namespace meltro::common
