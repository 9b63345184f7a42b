// Whether two paths name one file: the same path, another spelling of it
// ("sub/../a"), a symbolic link to it or a hard link.  Outputs are checked
// by it against their inputs, the grid and the log, since writing one over
// another destroys what is being read or recorded.
#pragma once

#include <filesystem>
#include <string>

namespace meltro::common {

// True when `a` and `b` name one file.  A path that names nothing yet (an
// output to be written) is another file than one that exists; two paths
// that both name nothing are the same when they resolve to the same path.
// An empty path names no file.
bool same_file(const std::string& a, const std::string& b);

// The absolute form of a path with its links and "." and ".." resolved as
// far as it exists: the parts that do not exist yet are kept as written.
std::filesystem::path resolved_path(const std::filesystem::path& path);

// True when `path` names the file open as `descriptor`.
bool names_open_file(const std::string& path, int descriptor);

}  // namespace meltro::common
