/*
 * Works out the hidden names an unfinished output may have and deletes files by that same rule, so
 * no list of them need be kept.
 */
#include "partial_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace meltro::common {

std::string output_target(const std::string& path) {
    struct stat link {};
    // lstat looks at the link itself, where stat would follow it and never report one.
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return path;
    std::string target(resolved);
    std::free(resolved);
    return target;
}

std::string partial_output_name(const std::string& target, long process, unsigned attempt) {
    // The folder keeps its slash: "out/a.gsb" for process 42, attempt 0, gives
    // "out/.a.gsb.42.0.partial".
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".%ld.%u.partial", process, attempt);
    return folder + "." + name + suffix;
}

int remove_partial_outputs(const std::string& path, long process) {
    const std::string target = output_target(path);
    int removed = 0;
    // Goes on past names that do not exist, since an earlier attempt's file may be gone.
    for (unsigned attempt = 0; attempt < kPartialOutputNames; ++attempt)
        if (::unlink(partial_output_name(target, process, attempt).c_str()) == 0) ++removed;
    return removed;
}

}  // namespace meltro::common
