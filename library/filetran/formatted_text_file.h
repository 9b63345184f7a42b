// Formatted text point files ("txt", "dat", "prn"): fixed columns, one
// point a line -
//   1-11 station identifier        44-52 short carried field
//   12-27 latitude or easting      53-55 zone (grid input)
//   28-43 longitude or northing    56-59 datum label (not read)
//   60-85 long carried field
// A geographic angle is one number (packed or decimal degrees) or separate
// degrees, minutes (and seconds) numbers.
#pragma once

#include <string_view>

#include "filetran/point_file_run.h"

namespace meltro {

// Reads one line (line end included, as read from the file), transforms its
// point and writes it in the output type.  Returns 1 when the point ended
// with status 0; otherwise 0 with the status in the record (a point outside
// the grid, 13, has still been transformed and written).
int read_formatted_text_record(PointFileRun& run, std::string_view line);

}  // namespace meltro
