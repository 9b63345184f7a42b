// meltro: the command-line front end of the Meltro datum transformation
// library.  Everything but reading the arguments lives in commands.cpp.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "commands.h"
#include "failure_reason.h"
#include "progress.h"
#include "tool_lines.h"

int main(int argc, char** argv) {
    // A file that grows past the size limit of the session (ulimit -f) is a
    // write that fails, reported with its reason like a full disk, not a
    // signal that ends the tool with a half-written output.
    std::signal(SIGXFSZ, SIG_IGN);
    std::ios::sync_with_stdio(true);
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    meltro::cli::ProgressDisplay display = meltro::cli::ProgressDisplay::for_standard_error();
    const int status = meltro::cli::run_tool(arguments, std::cout, std::cerr, display);
    std::cout.flush();
    if (std::cout.fail()) {
        std::cerr << meltro::cli::tool_lines(meltro::cli::with_reason(
            "standard output could not be written", meltro::cli::descriptor_writing_failure(STDOUT_FILENO)));
        return 2;
    }
    return status;
}
