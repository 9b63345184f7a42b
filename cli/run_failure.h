// The exit status of the tool, and the failure of a whole run.
#pragma once

#include <stdexcept>
#include <string>

namespace meltro::cli {

enum ExitStatus : int {
    kAllTransformed = 0,  // every point was transformed
    kSomeFailed = 1,      // some records or files failed; the log names them
    kRunFailed = 2,       // the run failed as a whole, or the command line was wrong
};

// A run that cannot go on; the message is shown on standard error.
class RunFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace meltro::cli
