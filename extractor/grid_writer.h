// Writing an extraction: the kept blocks of the source's sub-grids as a new
// grid in the binary layout (16-byte records) or the ASCII layout, in the
// source's order, with NUM_FILE, GS_COUNT and the limits rewritten and the
// rest of the headers kept.  The grid is written to a temporary file beside
// the output and moved into place only when complete, so a failed or
// stopped run leaves no partial grid behind.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "extraction_plan.h"
#include "source_grid.h"

namespace meltro::extract {

// The layout named by the output's extension (".gsb" or ".asc", any case);
// throws GridError for any other.
OutputLayout output_layout_of(const std::string& path);

// Size in bytes of the grid the plan would write: exact, since a node value
// that does not fit the ten characters of its ASCII field is refused, never
// written wider.
std::int64_t output_size(const GridHeaders& headers, const ExtractionPlan& plan, OutputLayout layout);

// Told the share written so far (0 to 100); returns false to stop the run.
using ProgressReport = std::function<bool(double percent)>;

// Writes the grid the plan describes to `out`, a stream of the caller's.
// Throws GridError when a node cannot be read or written in the layout, or
// the run was stopped.
void write_grid(SourceGrid& source, const ExtractionPlan& plan, std::FILE* out, OutputLayout layout,
                const ProgressReport& progress = {});

// The grid written to `output` as every output is written.  Throws
// GridError when the plan is empty, the output is the source itself,
// the output cannot be created or written, a node cannot be read, or the
// run was stopped; nothing is then left at `output`, and an earlier file
// there is untouched.
void write_extraction(SourceGrid& source, const ExtractionPlan& plan, const std::string& output, OutputLayout layout,
                      const ProgressReport& progress = {});

}  // namespace meltro::extract
