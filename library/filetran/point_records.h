// The record loop of the points files read line by line (formatted text,
// CSV, man and RES): each line is handed to its family's reader, and each
// failure is reported in the log.
//
// Lines are read in batches.  When a file is longer than one batch, the
// machine has more than one processor and the grid can be read by several
// threads at once, helper threads join the engine's thread: each reads a
// batch in its turn and transforms it, and the batches' lines and log
// entries are written in the order the batches were read.  A record's result
// depends on nothing but the record (the search from the last point's
// sub-grid always gives the full search's answer), so the output, the log,
// the counts and the record's last status are byte for byte those of one
// thread.
#pragma once

#include <cstddef>
#include <cstdint>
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

// Sets the number of threads a long file is shared among, for the
// engine's tests, whatever the processors (0 gives the choice back to
// them: one thread for each processor the process may run on, at most
// four).
void force_record_threads(std::size_t threads);

// For the engine's tests: from the `from`-th helper thread of a run on
// (counted from 0), helpers fail to start, as when the system has no
// thread left (or, `for_memory`, no memory) to give; SIZE_MAX lets them
// start again.
void fail_record_helper_starts(std::size_t from, bool for_memory = false);

// Reads every record of `lines` (an input of `length` bytes, for the
// progress), transforms and writes it through `run` and reports each
// failure in `log`.  The caller checks lines.failed() afterwards.
void read_point_records(PointFileRun& run, LineReader& lines, std::int64_t length, const RecordFamily& family,
                        RunLog& log);

}  // namespace meltro
