// The transformation log of one command, appended to through the library's
// log writer (which replaces the first "<< Date >>" of a text with the date
// and time).
#pragma once

#include <optional>
#include <string>

#include "meltro.h"

namespace meltro::cli {

class TransformationLog {
public:
    // No log: nothing is written (meltro point and grid export without
    // --log).
    TransformationLog() = default;
    explicit TransformationLog(std::optional<std::string> path) : path_(std::move(path)) {}

    const std::optional<std::string>& path() const { return path_; }

    // Appends the first text of a run; throws RunFailure, naming the log
    // and the reason, when the log cannot be opened for appending or the
    // text cannot be written: nothing has been transformed yet, and the
    // failures of the run would be lost.
    void start(const std::string& text);

    // Appends `text`.  A text that cannot be written does not stop the run
    // (its output is still wanted) but is remembered: the command then ends
    // with failure_text() and exit status 2, rather than point to a log
    // that lacks reports.
    void append(const std::string& text);

    // The file engine could not write all of its entries (status 23).
    void note_engine_failure() { failed_ = true; }

    bool failed() const { return failed_; }

    // "could not write the whole transformation log: <path>", and the
    // reason the tool finds for it ("No space left on device").
    std::string failure_text() const;

private:
    std::optional<std::string> path_;
    bool failed_ = false;
};

// Checks, before anything is written, that the log can be opened for
// appending: an existing log is opened (and closed, unchanged), and a
// device given a write of no bytes; a new one needs a folder the tool may
// write in.  Throws RunFailure naming the log
// and the reason when it cannot: the failures of a run would otherwise be
// lost.
void check_log(const std::string& log);

}  // namespace meltro::cli
