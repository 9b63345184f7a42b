// RES files ("res"): the results of a survey adjustment, one station's
// adjusted position a line, in fixed columns:
//   7-16   station identifier         17-39  long carried field
//   40     kind: " " or "S" geographic, southern latitude; "N" geographic,
//          northern latitude; "A" (MGA: GDA94, GDA2020) or "U" (AGD) map grid
//   41-70  map grid: zone, easting, northing in free format
//          geographic: latitude degrees and minutes 41-45, seconds 46-54;
//          longitude degrees and minutes 56-61, seconds 62-70
//   71-79  short carried field
// Latitudes are unsigned; the kind gives the hemisphere.  The position is
// transformed through the grid alone.
#pragma once

#include <string_view>

#include "filetran/point_file_run.h"

namespace meltro {

// Reads one line (line end included, as read from the file), transforms its
// station and writes it in the output type: the same RES line with its new
// position, a formatted text or a CSV record; any other type writes
// nothing.  Returns 1 when the station was transformed; otherwise 0 with
// the status in the record: 8 (a line too short), 21 (a kind the caller's
// coordinate type does not read), 22 (a kind the engine does not know), 11
// (no readable position) or the grid's failure (13 to 16, 2).
int read_res_record(PointFileRun& run, std::string_view line);

}  // namespace meltro
