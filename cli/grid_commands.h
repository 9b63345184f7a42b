// meltro grid info, meltro grid export and meltro grid extract: what a
// distortion grid holds, its conversion between the binary (.gsb) and ASCII
// (.asc) layouts, and a small grid cut out of it for one region.
#pragma once

#include <iosfwd>

#include "arguments.h"
#include "meltro.h"
#include "progress.h"

namespace meltro::cli {

// The report of `grid info` for a grid the library has opened; `status` is
// 0, or -2 for the obsolete 12-byte binary layout.
void print_grid_info(std::ostream& out, const GridFileRecord& record, int32_t status);

int run_grid_info(const Invocation& invocation, std::ostream& out, std::ostream& err);
int run_grid_export(const Invocation& invocation, std::ostream& out, std::ostream& err, ProgressDisplay& display);
int run_grid_extract(const Invocation& invocation, std::ostream& out, std::ostream& err, ProgressDisplay& display);

}  // namespace meltro::cli
