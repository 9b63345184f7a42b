// What `meltro file` will read and write, decided and checked before
// anything is written: the files or standard streams, their types, the log,
// the grids and the 7-parameter set.
#pragma once

#include <string>

#include "arguments.h"
#include "file_command.h"

namespace meltro::cli {

// The types of the input and output of a file run (its two operands):
// named with --type and --output-type, or else the extensions; output to "-"
// is of the input's type unless named.  The `_typed` forms are as typed (an extension keeps
// its letter case), as the refusals of a pair of types show them.
struct FileTypes {
    std::string input;
    std::string output;
    std::string input_typed;
    std::string output_typed;
};

FileTypes choose_file_types(const Invocation& invocation);

struct FilePlan {
    // The operands as typed; "-" for standard input or output.
    std::string input;
    std::string output;
    bool from_stdin = false;
    bool to_stdout = false;
    // As the summary and the log name them.
    std::string input_shown;
    std::string output_shown;
    // What the library opens: the files, or pipes in place of "-".
    std::string input_path;
    std::string output_path;
    // The options, the types, the log, the grids and the 7-parameter set.
    FileRunSetup setup;
};

// The plan of a file run, checked in the order of the desktop program's
// points file dialog, then the log and the grids.  Throws UsageError, and
// RunFailure for a grid that cannot serve (choose_run_grids).
FilePlan plan_file_run(const Invocation& invocation);

// The checks on the disk once the plan stands: paths the engine's record
// holds, an output folder that is there, a log that can be written.  Throws
// RunFailure; nothing has been written yet.
void check_file_run_can_start(const FilePlan& plan);

}  // namespace meltro::cli
