// What the readers and writers of one points-file transformation share:
// one thread's run of the records, and the job of the engine's thread
// around it.
#pragma once

#include <array>
#include <string>

#include "filetran/datum_change.h"
#include "filetran/file_types.h"
#include "filetran/point_files.h"
#include "filetran/text_sink.h"
#include "grid/grid_state.h"
#include "meltro.h"

namespace meltro {

// What the readers and writers of one thread's records share: where its
// points meet the grid (the grid read only, and what its last point left),
// its file transformation record (settings in, counts and status out), the
// point being transformed and where the records' lines go.  A thread of
// the record loop has one of its own, which reaches neither the output
// file nor the state of the grid.
struct PointFileRun {
    PointFileRun(GridCursor grid_cursor, FileTranRecord& file_record, TextSink& line_sink, FileType type)
        : cursor(grid_cursor), record(file_record), parameters(file_record.parameters), sink(line_sink),
          output_type(type) {}

    // Where this run's points meet the grid.
    GridCursor cursor;
    FileTranRecord& record;
    // The record's 7-parameter set, made ready once for every point.
    RunParameters parameters;
    // Where the point writers put each record's line.
    TextSink& sink;
    FileType output_type;
    // The engine's point, reused for every record: a reader fills every
    // field the pipeline and its writer read.
    TransformPoint point{};
    // Set by a reader whose record was written with a carried text cut to
    // fit (its station name, short or long field); the record loop reports
    // it and clears it.
    bool text_cut = false;
    // Working texts of the writers, kept to spare allocations per record.
    std::string line;
    std::string field;
    std::array<std::string, 3> quoted;
    // The texts of a CSV record's quoted fields, one for each field a
    // record layout reads.
    std::array<std::string, 11> csv_texts;
};

// One points-file transformation on the engine's thread: the open grid, the
// output file, the working values of the points it transforms itself, and
// its run of the records, which writes straight to the output.
struct PointFileJob {
    PointFileJob(GridState& grid_state, FileTranRecord& file_record, OutputFile& output_file, FileType type)
        : grid(grid_state), output(output_file),
          work(grid_state.grid ? working_values(*grid_state.grid) : GridWork{}),
          run(own_cursor(grid_state, work), file_record, output_file, type) {}
    PointFileJob(const PointFileJob&) = delete;
    PointFileJob& operator=(const PointFileJob&) = delete;

    GridState& grid;
    // For what is written outside the records (the header, the rewritten
    // lines of a cadastral file) and the records' lines in their order.
    OutputFile& output;
    // Shown in the grid record when the run ends.
    GridWork work;
    PointFileRun run;
};

}  // namespace meltro
