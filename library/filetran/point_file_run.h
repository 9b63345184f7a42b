// What the readers and writers of one points-file transformation share:
// the open grid, the caller's file transformation record (settings in,
// counts and status out), the point being transformed and the output.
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

struct PointFileRun {
    PointFileRun(GridState& grid_state, FileTranRecord& file_record, OutputFile& output_file, FileType type)
        : grid(grid_state), work(grid_state.grid ? working_values(*grid_state.grid) : GridWork{}),
          cursor(own_cursor(grid_state, work)), record(file_record),
          parameters(file_record.parameters), output(output_file), sink(output_file), output_type(type) {}

    // The run of one thread of the record loop: its own grid cursor,
    // record and sink.
    PointFileRun(GridState& grid_state, GridCursor grid_cursor, FileTranRecord& file_record,
                 OutputFile& output_file, TextSink& line_sink, FileType type)
        : grid(grid_state), cursor(grid_cursor), record(file_record), parameters(file_record.parameters),
          output(output_file), sink(line_sink), output_type(type) {}

    GridState& grid;
    // The working values of the engine's own thread, shown in the grid
    // record when the run ends (unused by a lane, whose cursor has its own).
    GridWork work;
    // Where this run's points meet the grid.
    GridCursor cursor;
    FileTranRecord& record;
    // The record's 7-parameter set, made ready once for every point.
    RunParameters parameters;
    // The output file, for what is written outside the records (the
    // header, the rewritten lines of a cadastral file).
    OutputFile& output;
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

}  // namespace meltro
