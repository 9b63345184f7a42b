#include "filetran/formatted_text_file.h"

#include <array>
#include <cmath>

#include "filetran/number_scan.h"
#include "filetran/point_writers.h"
#include "filetran/record_columns.h"
#include "filetran/record_pipeline.h"
#include "geodesy/angles.h"
#include "meltro_zone.h"

namespace meltro {
namespace {

using namespace text_columns;

// The columns a record is read from; a shorter line is padded with spaces.
constexpr std::size_t kWorkLineWidth = 120;
// Shortest lines, line end not counted: up to 9 characters hold no data,
// up to 28 are too short to reach the second coordinate.
constexpr std::size_t kNoDataLength = 9;
constexpr std::size_t kShortLength = 28;

// Characters that cannot belong to a number: control characters, "!" to
// ",", "/", and ":" to DEL.  Space, "-", "." and the digits pass, and so
// do bytes from 128 up (the number scan stops at them).
bool is_foreign_to_numbers(unsigned char c) {
    return (c >= 1 && c <= 31) || (c >= 33 && c <= 44) || c == 47 || (c >= 58 && c <= 127);
}

// A packed angle from separate degrees, minutes and seconds; negative
// degrees make the whole angle negative, "-0" among them (half a degree
// south is "-0 30 00").
double packed_angle(double degrees, double minutes, double seconds) {
    return std::signbit(degrees) ? degrees - minutes / 100.0 - seconds / 10000.0
                                 : degrees + minutes / 100.0 + seconds / 10000.0;
}

// The coordinate numbers into the point, in the input's angle layout: as
// many numbers as the layout reads and no more (d m s read as one packed
// number would take the degrees and minutes of the latitude for the point).
// 11 when numbers are missing, 10 when there are more.
int scan_coordinates(const FileTranRecord& r, std::string_view text, TransformPoint& p) {
    if (r.input_coordinate_type == 0 && r.input_hp == 0 && r.input_angle_format == 0) {
        std::array<double, 6> n{};
        if (const int found = position_status(scan_only_numbers(text, n)); found != ST_OK) return found;
        if (!is_sexagesimal(n[1], n[2]) || !is_sexagesimal(n[4], n[5])) return ST_NOT_NUMERIC;
        p.coordinate1 = packed_angle(n[0], n[1], n[2]);
        p.coordinate2 = packed_angle(n[3], n[4], n[5]);
    } else if (r.input_coordinate_type == 0 && r.input_hp == 0 && r.input_angle_format == 1) {
        std::array<double, 4> n{};
        if (const int found = position_status(scan_only_numbers(text, n)); found != ST_OK) return found;
        if (!is_sexagesimal(n[1], 0.0) || !is_sexagesimal(n[3], 0.0)) return ST_NOT_NUMERIC;
        p.coordinate1 = packed_angle(n[0], n[1], 0.0);
        p.coordinate2 = packed_angle(n[2], n[3], 0.0);
    } else {
        std::array<double, 2> n{};
        if (const int found = position_status(scan_only_numbers(text, n)); found != ST_OK) return found;
        p.coordinate1 = n[0];
        p.coordinate2 = n[1];
    }
    return ST_OK;
}

}  // namespace

int read_formatted_text_record(PointFileRun& run, std::string_view line) {
    FileTranRecord& r = run.record;
    TransformPoint& p = run.point;
    r.status = ST_OK;

    // The record without its line end, over a line of spaces.  A last line
    // without a line end is read whole, as the same line with one.
    const std::string_view text = split_line_end(line).text;
    if (text.size() <= kNoDataLength) return r.status = ST_NO_DATA, 0;
    if (text.size() <= kShortLength) return r.status = ST_RECORD_SHORT, 0;

    std::array<char, kWorkLineWidth> work;
    work.fill(' ');
    const std::string_view record = text.substr(0, std::min(text.size(), kWorkLineWidth));
    record.copy(work.data(), record.size());
    const std::string_view columns(work.data(), work.size());
    auto field = [&](std::size_t column, std::size_t width) { return columns.substr(column - 1, width); };

    std::array<char, 2 * kCoordinateWidth + 1> coordinates;
    field(kFirstCoordinate, kCoordinateWidth).copy(coordinates.data(), kCoordinateWidth);
    coordinates[kCoordinateWidth] = ' ';
    field(kSecondCoordinate, kCoordinateWidth).copy(coordinates.data() + kCoordinateWidth + 1, kCoordinateWidth);
    const std::string_view coordinate_text(coordinates.data(), coordinates.size());
    for (const char c : coordinate_text)
        if (is_foreign_to_numbers(static_cast<unsigned char>(c))) return r.status = ST_NOT_NUMERIC, 0;

    if (r.input_coordinate_type == 1) {
        // Blank, unreadable, fractional or beyond 60: no zone of the map grid.
        const double zone = decimal_value(field(kZone, kZoneWidth));
        if (!meltro_is_zone(zone)) return r.status = ST_ZONE_INVALID, 0;
        p.coordinate3 = zone;
    }
    if (const int scanned = scan_coordinates(r, coordinate_text, p); scanned != ST_OK)
        return r.status = scanned, 0;

    const int result = transform_record_point(run.cursor, run.parameters, r, p);
    if (result != ST_OK && result != ST_OUTSIDE_GRID) return 0;

    if (run.output_type == FileType::FormattedText) {
        write_formatted_text_point(run, columns);
    } else if (run.output_type == FileType::Csv) {
        write_csv_point(run, field(kIdentifier, kIdentifierWidth), field(kShortField, kShortFieldWidth),
                        field(kLongField, kLongFieldWidth));
    }
    ++r.points_transformed;
    if (result == ST_OUTSIDE_GRID) return 0;
    ++r.points_transformed_grid;
    return 1;
}

}  // namespace meltro
