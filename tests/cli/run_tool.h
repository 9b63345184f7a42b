// Runs the built `meltro` as a user does: a separate process with its own
// arguments (no shell in between), its output and messages captured.
#pragma once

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
};

ToolRun run_meltro(const std::vector<std::string>& arguments, const ToolSettings& settings = {});

// The path of the built tool.
std::string meltro_binary();

}  // namespace meltro::test
