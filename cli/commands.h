// The tool as a whole: reads the command line, runs the command, turns every
// failure into a message and an exit status.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "progress.h"

namespace meltro::cli {

// Runs the tool with the arguments after the program name; returns the exit
// status.  Results go to `out`, messages to `err`.
int run_tool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
             ProgressDisplay& display);

}  // namespace meltro::cli
