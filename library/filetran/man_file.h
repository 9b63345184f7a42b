// Man files ("man"): comma-separated exports of a survey-control database,
// one mark a line, field n being the text after the (n - 1)th comma.  The
// engine uses a few of the many fields:
//   characters 1-6   the station identifier (text and CSV output)
//   field 13         the long carried field (its first 26 characters)
//   field 24         the short carried field (its first 8 or 9 characters)
//   field 37         latitude: degrees, minutes, seconds, positive south
//   field 38         longitude: degrees, minutes, seconds, positive east
//   fields 39-42     easting, northing, zone and datum name (man output)
// The position is transformed through the grid alone.
#pragma once

#include <string_view>

#include "filetran/point_file_run.h"

namespace meltro {

// Reads one line (line end included, as read from the file), transforms its
// mark and writes it in the output type: a man record, a formatted text or
// a CSV record; any other type writes nothing.  Returns 1 when the mark was
// transformed; otherwise 0 with the status in the record: 8 (a line too
// short), 11 (no readable position) or the grid's failure (13 to 16, 2).
int read_man_record(PointFileRun& run, std::string_view line);

}  // namespace meltro
