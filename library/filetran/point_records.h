// The record loop of the points files read line by line (formatted text,
// CSV, man and RES): each line is handed to its family's reader, and each
// failure is reported in the log.
//
// Lines are read in batches.  When a file is longer than one batch, the
// driver gives it more than one thread and the grid can be read by several
// threads at once, helper threads join the engine's thread: each reads a
// batch in its turn and transforms it, and the batches' lines and log
// entries are written in the order the batches were read.  A record's result
// depends on nothing but the record (the search from the last point's
// sub-grid always gives the full search's answer), so the output, the log,
// the counts and the record's last status are byte for byte those of one
// thread, and so is what a run that fails half-way leaves written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "filetran/line_reader.h"
#include "filetran/point_file_run.h"
#include "filetran/run_log.h"

namespace meltro {

// How the loop reads the records of one family of points files.
struct RecordFamily {
    int (*read)(PointFileRun&, std::string_view);
    // Longest line, line end included, that a record keeps of its line: the
    // rest of a longer line is read past, never taken for another record.
    // CSV lines are instead cut down field by field (read_csv_line).
    std::size_t line_limit;
    bool csv_fields;
    // Man and RES records are written back as the line they came from, with
    // new position fields: their whole line is the record, and a line
    // longer than line_limit, which could not be written whole, is refused
    // (11) rather than written without its tail.
    bool copies_whole_line;
    // Formatted text and CSV records are read as text up to a NUL byte (as
    // the log shows them); a blank line fails without a log entry; a point
    // outside the grid, transformed with the 7-parameter set, gets the NOTE
    // line after its report.  The other families report every failure and
    // keep every byte of their lines, which their writers copy.
    bool transforms_outside_grid;
    // Formatted text and CSV files may start with the header that the
    // engine writes: its lines are passed over.
    bool passes_output_header;
};

extern const RecordFamily kFormattedTextRecords;
extern const RecordFamily kCsvRecords;
extern const RecordFamily kManRecords;
extern const RecordFamily kResRecords;

// What the engine's tests put in the loop's way: each step of a run is
// announced to the probe first, which may throw there as the system would
// (no thread or no memory left to give, a failed allocation half-way).
enum class LoopStep {
    StartingHelper,  // on the engine's thread, before helper `number` starts
    HelperRunning,   // on helper `number`, before it takes its first batch
    Reading,         // before batch `number` is read, by whichever thread
    Transforming,    // before batch `number` is transformed
    Writing,         // before batch `number` is written, by whichever thread
};

class RecordLoopProbe {
public:
    virtual void at(LoopStep step, std::uint64_t number, bool on_helper) = 0;

protected:
    ~RecordLoopProbe() = default;
};

// How the loop shares one file among threads, given by the driver.
struct RecordLoopOptions {
    // The threads a file longer than one batch is shared among, the
    // engine's own included (1: the engine's thread alone).  Asked only of
    // such a file, so that a folder of short files costs no call per file.
    std::function<std::size_t()> threads;
    // A batch ends at this many records, or as soon as its lines reach
    // batch_bytes (a batch of long man records ends sooner).
    std::size_t batch_records = 0;
    std::size_t batch_bytes = 0;
    // Null but in the engine's tests.
    RecordLoopProbe* probe = nullptr;
};

// Reads every record of `lines` (an input of `length` bytes, for the
// progress), transforms and writes it through `job` and reports each
// failure in `log`.  The caller checks lines.failed() afterwards.  A
// failure that stops the run (out of memory, on any of its threads) is
// thrown once every thread has ended, with the records before the batch
// it struck written and logged, as one thread would have left them.
void read_point_records(PointFileJob& job, LineReader& lines, std::int64_t length, const RecordFamily& family,
                        RunLog& log, const RecordLoopOptions& options);

}  // namespace meltro
