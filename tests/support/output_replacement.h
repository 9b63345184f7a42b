// The one way every output takes the place of the file at its path, checked
// alike against each entry point that writes one: the library's grid export,
// the tool's grid export and extraction, its points files, the desktop
// program's export.
//
// Each case runs the entry point in a child process with its own umask and
// file size limit, as a user's shell would start it:
//   - a new output gets the permissions the umask leaves (0644, 0600);
//   - an output it replaces keeps its permissions (0600, 0640);
//   - a symbolic link is written through: it stays a link to the new file;
//   - a write-protected output is refused and kept;
//   - a folder that takes no new file gives no output, not one in place;
//   - a disk that fills part way, and a process killed part way, report no
//     success and leave the earlier output as it was and nothing beside it.
#pragma once

#include <functional>
#include <string>

namespace meltro::test {

struct OutputEntryPoint {
    std::string name;
    // The name of the output in its folder (its extension picks the layout).
    std::string output_name;
    // Writes the output at `path`; true when the entry point reports
    // success.  Runs in a child process: it must not use the test framework.
    std::function<bool(const std::string& path)> write;
};

// Runs every case of the table against `entry`, reporting failures to the
// calling test.
void expect_shared_replacement_policy(const OutputEntryPoint& entry);

}  // namespace meltro::test
