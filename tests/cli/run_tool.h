// Runs the built `meltro` as a user does: a separate process with its own
// arguments (no shell in between), its output and messages captured.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace meltro::test {

struct ToolRun {
    int exit_status = -1;  // the exit status, or -1 when the process did not exit normally
    std::string out;       // standard output
    std::string err;       // standard error (from the terminal, when it was one)
};

struct ToolSettings {
    // The working folder of the process; the test's when none.
    std::optional<std::filesystem::path> folder;
    // Standard error on a pseudo-terminal of this many columns instead of a
    // pipe: the tool then believes a person is watching.
    bool error_on_terminal = false;
    int terminal_columns = 100;
    // What standard input carries, through a pipe; /dev/null when none.
    std::optional<std::string> standard_input;
    // A file (or device, such as /dev/full) opened for writing as standard
    // output instead of the pipe that `out` is read from.
    std::optional<std::filesystem::path> standard_output;
    // The largest file the process may write, in bytes (ulimit -f): a
    // write beyond it fails as on a full disk.
    std::optional<std::uint64_t> file_size_limit;
};

ToolRun run_meltro(const std::vector<std::string>& arguments, const ToolSettings& settings = {});

// The lines of a run's standard error that are not the tool's own lines
// ("meltro: ..."), but for the pointer to the help after a usage error.
std::vector<std::string> foreign_lines(const std::string& err);

// The path of the built tool.
std::string meltro_binary();

}  // namespace meltro::test
