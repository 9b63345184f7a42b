// The transformation log of one run of the file engine: each report
// composes the library's message for a status code and appends it (or
// writes it, in mode "w") through the log writer.
#pragma once

#include <string>
#include <string_view>

#include "filetran/status_message.h"
#include "meltro.h"

namespace meltro {

class RunLog {
public:
    // The paths of the messages are the run's: `grid_path` and the
    // record's input and output; the log is the record's, in its mode.
    RunLog(FileTranRecord& record, std::string_view grid_path);

    // Sets the record's status to `code` and logs its message; `line` is
    // the record that caused it, or null.
    void report(int code, const char* line = nullptr);

    // Logs the message of the record's status for `line`.
    void report_record(const char* line);

    // A failed log write does not stop the run.
    void write(const char* text);

private:
    FileTranRecord& record_;
    StatusMessage messages_;
    std::string path_;
    std::string mode_;
};

}  // namespace meltro
