// KIF cadastral interchange files ("kif"): extracts of a digital cadastral
// database (DCDB).  Eight header lines; a coordinate system statement
// (line 9); the coordinate-system record (line 10, type "  "), which names
// the file's coordinate system and its extents; then records of several
// types, each named by its first two characters, holding coordinate pairs
// in fixed columns - section headers "SX" with their sections' extents,
// points "P ", "SH", "OP", lines "OC", "PC" and cross-references "XM" - up
// to the end record "*E".  Geographic pairs are longitude and latitude
// positive south; grid pairs easting and northing in the file's zone.
//
// A KIF file becomes a KIF file: every line is copied with its pairs
// transformed, the header states the new coordinate system, the extents of
// the file and of each section are rewritten in place, and a line records
// the conversion.  It is all or nothing: the first record that fails ends
// the run.
#pragma once

#include <cstdint>
#include <string_view>

#include "filetran/line_reader.h"
#include "filetran/point_file_run.h"
#include "filetran/run_log.h"

namespace meltro {

// Transforms the KIF file read by `lines` (of `input_length` bytes) into
// the run's output, whatever the output type, through the grid alone.
// Returns 1 when every record was transformed.  Otherwise 0, with the
// status in the record and its message logged: 19 or 18 when the file's
// coordinate system is unknown or not the caller's, 20 when the extract
// holds no data (copied whole, with a note of the conversion), 11 when a
// pair cannot be read, or the grid's failure for a point (13 to 16, 2).
// A grid input's zone, read from the first coordinate-system or section
// record, is left in the record's input coordinate type.
int transform_kif_file(PointFileJob& job, LineReader& lines, std::int64_t input_length, RunLog& log,
                       std::string_view grid_path);

}  // namespace meltro
