// meltro: the command-line front end of the Meltro datum transformation
// library.  Everything but reading the arguments lives in commands.cpp.
#include <iostream>
#include <string>
#include <vector>

#include "commands.h"
#include "progress.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(true);
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    meltro::cli::ProgressDisplay display = meltro::cli::ProgressDisplay::for_standard_error();
    const int status = meltro::cli::run_tool(arguments, std::cout, std::cerr, display);
    std::cout.flush();
    return std::cout.fail() ? 2 : status;
}
