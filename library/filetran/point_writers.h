// The writers of transformed points: one line of a formatted text file or
// of a CSV file.  The readers of every point-file family use them.
#pragma once

#include <string_view>

#include "filetran/point_file_run.h"

namespace meltro {

// Formatted text columns, counted from 1 as a surveyor counts them.
namespace text_columns {
inline constexpr std::size_t kIdentifier = 1, kIdentifierWidth = 11;
inline constexpr std::size_t kFirstCoordinate = 12, kCoordinateWidth = 16;
inline constexpr std::size_t kSecondCoordinate = 28;
inline constexpr std::size_t kShortField = 44, kShortFieldWidth = 9;
inline constexpr std::size_t kZone = 53, kZoneWidth = 3;
inline constexpr std::size_t kDatumLabel = 56, kDatumLabelWidth = 4;
inline constexpr std::size_t kLongField = 60, kLongFieldWidth = 26;
inline constexpr std::size_t kAccuracies = 86;
}  // namespace text_columns

// Writes the point as a formatted text line.  `layout` is the line as the
// reader laid it out: identifier, short and long fields in their columns
// (columns 1 to 85; anything beyond is not carried).  The writer puts the
// coordinates, zone, datum label and accuracies into their columns.
void write_formatted_text_point(PointFileRun& run, std::string_view layout);

// Writes the point as a CSV line with the three carried texts.
void write_csv_point(PointFileRun& run, std::string_view identifier, std::string_view short_field,
                     std::string_view long_field);

}  // namespace meltro
