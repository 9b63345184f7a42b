// What the readers and writers of one points-file transformation share:
// the open grid, the caller's file transformation record (settings in,
// counts and status out), the point being transformed and the output.
#pragma once

#include <string>

#include "filetran/file_types.h"
#include "geodesy/grid_state.h"
#include "meltro.h"

namespace meltro {

class OutputFile;

struct PointFileRun {
    PointFileRun(GridState& grid_state, FileTranRecord& file_record, OutputFile& output_file, FileType type)
        : grid(grid_state), record(file_record), output(output_file), output_type(type) {}

    GridState& grid;
    FileTranRecord& record;
    OutputFile& output;
    FileType output_type;
    // The engine's point, reused for every record: a reader fills every
    // field the pipeline and its writer read.
    TransformPoint point{};
    // Working texts of the writers, kept to spare allocations per record.
    std::string line;
    std::string field;
};

}  // namespace meltro
