// The transformation log of one run of the file engine: each report
// composes the library's message for a status code and appends it (or
// writes it, in mode "w") as the log writer would.  In mode "a" the log is
// opened once, at the first report, and kept open until the run ends: a
// file whose every record fails would otherwise open and close the log a
// million times.  The log is complete on disk when the run returns.
#pragma once

#include <cstdio>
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

    // A failed log write does not stop the run; complete() tells of it.
    void write(const char* text);

    // Puts what is pending on disk and closes the log: false when any
    // report of the run could not be written in full (a full disk, a log
    // that could not be opened), so that the run says the log is
    // incomplete rather than point to it.
    bool complete();

    ~RunLog();
    RunLog(const RunLog&) = delete;
    RunLog& operator=(const RunLog&) = delete;

private:
    FileTranRecord& record_;
    StatusMessage messages_;
    std::string path_;
    std::string mode_;
    std::FILE* appending_ = nullptr;
    bool open_failed_ = false;
    bool write_failed_ = false;
};

}  // namespace meltro
