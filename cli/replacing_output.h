// An output that replaces a file only when it is complete: written under a
// temporary name in the output's folder, then moved into place.  A run
// that fails or stops leaves an earlier file as it was and nothing half
// written beside it.
#pragma once

#include <string>

namespace meltro::cli {

class ReplacingOutput {
public:
    // Reserves the temporary file beside `output`.
    explicit ReplacingOutput(std::string output);
    // Removes the temporary file unless it was committed.
    ~ReplacingOutput();
    ReplacingOutput(const ReplacingOutput&) = delete;
    ReplacingOutput& operator=(const ReplacingOutput&) = delete;

    // False when the output's folder takes no new file: the output cannot
    // be written.
    bool reserved() const { return reserved_; }
    // Where the content is to be written meanwhile.
    const std::string& temporary_path() const { return temporary_; }

    // Gives the temporary file the output's name (and an earlier output's
    // permissions); throws RunFailure when it cannot.
    void commit();

private:
    std::string output_;
    std::string temporary_;
    bool reserved_ = false;
    bool committed_ = false;
};

}  // namespace meltro::cli
