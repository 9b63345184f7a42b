// CSV point files ("csv"): fields separated by commas, one point a line.
// The fields depend on how the coordinates are given:
//   separated DMS   identifier, lat d, m, s, long d, m, s, short field,
//                   zone, datum label, long field
//   separated DMin  identifier, lat d, m, long d, m, short field, zone,
//                   datum label, long field
//   two numbers     identifier, latitude or easting, longitude or
//                   northing, short field, zone, datum label, long field
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "filetran/point_file_run.h"

namespace meltro {

// Where the splitter puts one field: a text (at most kCsvTextLimit
// characters are kept), a whole number or a number.
using CsvTarget = std::variant<std::string*, int*, double*>;

inline constexpr std::size_t kCsvTextLimit = 99;

// Cuts `line` into fields at every "," up to its first line end (or its
// end) and converts field i into targets[i]: texts copied, whole numbers as
// atoi and numbers as atof convert them (an empty field gives 0).  Returns
// the number of fields converted, the smaller of the line's field count and
// the number of targets; the other targets keep their values.  A line that
// starts with its line end has one empty field.
std::size_t split_csv_fields(std::string_view line, std::span<const CsvTarget> targets);

// Reads one line (line end included), transforms its point and writes it in
// the output type.  Returns 1 when the point ended with status 0; otherwise
// 0 with the status in the record (a point outside the grid, 13, has still
// been transformed and written).
int read_csv_record(PointFileRun& run, std::string_view line);

}  // namespace meltro
