// Where an output is kept until it is complete (see replacing_file.h).
// Mostly the file written has no name at all and vanishes with the
// process; where the file system cannot make such a file, and for the
// moment before the move, it has a hidden name beside the output.  A
// program that ends an engine's process early (the desktop program's
// Cancel) removes what that name left behind.
#pragma once

#include <string>

namespace meltro::common {

// Names tried for one output before the engine gives up.
inline constexpr unsigned kPartialOutputNames = 100;

// The file an output path names: a symbolic link is followed, so that the
// link still names the new output.  A link to nothing is written through,
// and so is a path that cannot be looked at.
std::string output_target(const std::string& path);

// The hidden name, in the folder of `target`, under which the process
// `process` writes the output `target` on its `attempt`-th try (from 0):
// ".<name>.<process>.<attempt>.partial".
std::string partial_output_name(const std::string& target, long process, unsigned attempt);

// Removes every partial output the process `process` may have left beside
// the output `path` names; how many there were.
int remove_partial_outputs(const std::string& path, long process);

}  // namespace meltro::common
