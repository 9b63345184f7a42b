// The transformation of one points file, as MELTRO_FileTran runs it, with
// the record loop's threads and batches given by the caller: the library's
// own choice for MELTRO_FileTran, the engine's tests theirs.
#pragma once

#include <cstdint>

#include "filetran/point_records.h"
#include "grid/grid_state.h"
#include "meltro.h"

namespace meltro {

// The record loop of a run of MELTRO_FileTran: a file longer than a batch
// (4,096 records, or half a megabyte of lines) is shared among one thread
// for each processor the process may run on, four at most.
RecordLoopOptions record_loop_options();

// Transforms the points file that `record` names through the grid, as
// MELTRO_FileTran does: 1 when read to its end, 0 when it failed as a
// whole, with the failure reported.  A failure that stops the run (out of
// memory, on any of its threads) is reported as the input not read to its
// end.
std::int32_t transform_points_file(GridState& state, const char* grid_file, const char* grid_type,
                                   FileTranRecord& record, const RecordLoopOptions& loop);

}  // namespace meltro
