#include "filetran/res_file.h"

#include <array>
#include <cmath>
#include <string>

#include "filetran/number_scan.h"
#include "filetran/point_files.h"
#include "filetran/point_writers.h"
#include "filetran/record_columns.h"
#include "filetran/record_pipeline.h"
#include "geodesy/angles.h"
#include "geodesy/map_grid.h"
#include "meltro_zone.h"
#include "text/printf_format.h"

namespace meltro {
namespace {

// Shortest record, line end not counted: it reaches the column before the
// kind.  A record that ends there has no kind, which no reading supports.
constexpr std::size_t kShortestRecord = 39;

constexpr std::size_t kIdentifierFirst = 7, kIdentifierLast = 16;
constexpr std::size_t kLongFieldFirst = 17, kLongFieldLast = 39;
constexpr std::size_t kKind = 40;
constexpr std::size_t kPositionFirst = 41, kPositionLast = 70;
constexpr std::size_t kShortFieldFirst = 71, kShortFieldLast = 79;
// Geographic positions: latitude degrees and minutes, its seconds; column
// 55 stands between latitude and longitude; longitude degrees and
// minutes, its seconds.
constexpr std::size_t kLatitudeFirst = 41, kLatitudeLast = 45;
constexpr std::size_t kLatitudeSecondsFirst = 46, kLatitudeSecondsLast = 54;
constexpr std::size_t kLongitudeFirst = 56, kLongitudeLast = 61;
constexpr std::size_t kLongitudeSecondsFirst = 62, kLongitudeSecondsLast = 70;

// Kind, zone or latitude, and longitude fill columns 40 to 70.
constexpr std::size_t kWrittenWidth = kPositionLast - kKind + 1;

bool is_geographic_kind(char kind) { return kind == ' ' || kind == 'S' || kind == 'N'; }
bool is_grid_kind(char kind) { return kind == 'A' || kind == 'U'; }

// Zone, easting and northing, and nothing else in their columns.
int read_grid_position(std::string_view text, TransformPoint& p) {
    std::array<double, 3> n{};
    if (const int found = position_status(scan_only_numbers(columns(text, kPositionFirst, kPositionLast), n));
        found != ST_OK)
        return found;
    if (!meltro_is_zone(n[0])) return ST_NOT_NUMERIC;
    p.coordinate3 = n[0];
    p.coordinate1 = n[1];
    p.coordinate2 = n[2];
    grid_to_geographic(p);
    return ST_OK;
}

int read_geographic_position(std::string_view text, char kind, TransformPoint& p) {
    std::string scanned;
    for (const auto& [first, last] : {std::pair{kLatitudeFirst, kLatitudeLast},
                                     std::pair{kLatitudeSecondsFirst, kLatitudeSecondsLast},
                                     std::pair{kLongitudeFirst, kLongitudeLast},
                                     std::pair{kLongitudeSecondsFirst, kLongitudeSecondsLast}}) {
        scanned.append(columns(text, first, last));
        scanned += ' ';
    }
    std::array<double, 6> n{};
    if (const int found = position_status(scan_only_numbers(scanned, n)); found != ST_OK) return found;
    // The kind gives the hemisphere: degrees are unsigned.
    if (std::signbit(n[0]) || std::signbit(n[3])) return ST_NOT_NUMERIC;
    if (!is_sexagesimal(n[1], n[2]) || !is_sexagesimal(n[4], n[5])) return ST_NOT_NUMERIC;
    const double latitude = packed_dms_to_degrees(n[0] + n[1] / 100.0 + n[2] / 10000.0);
    p.coordinate1 = kind == 'N' ? latitude : -latitude;
    p.coordinate2 = packed_dms_to_degrees(n[3] + n[4] / 100.0 + n[5] / 10000.0);
    return ST_OK;
}

// Degrees, minutes and seconds of an angle of `degrees` (not negative),
// the seconds rounded to the microsecond that the file holds, so that a
// value never prints as 60 seconds or 60 minutes.
struct Sexagesimal {
    double degrees, minutes, seconds;
};

Sexagesimal sexagesimal(double degrees) {
    constexpr double kMicrosecondsPerDegree = 3600.0e6, kMicrosecondsPerMinute = 60.0e6;
    // Whole numbers below 2^53 from here on: each step is exact.
    const double total = std::round(degrees * kMicrosecondsPerDegree);
    const double whole_degrees = std::floor(total / kMicrosecondsPerDegree);
    const double rest = total - whole_degrees * kMicrosecondsPerDegree;
    const double minutes = std::floor(rest / kMicrosecondsPerMinute);
    return {whole_degrees, minutes, (rest - minutes * kMicrosecondsPerMinute) / 1.0e6};
}

// The station's new position over columns 40 to 70 of its line: on the map
// grid, the kind "A" (MGA, of GDA94 or GDA2020: the kinds the format has
// name no datum beyond that) or "U" (AGD), the zone, easting and northing;
// geographic, "S" or "N" and the latitude and longitude in the columns the
// reader reads them from.  The rest of the line is kept; a line that ends
// before column 70 is made up with spaces and ended after it.
void write_res_point(PointFileRun& run, std::string_view line) {
    static const PrintfFormat grid_format("%s%2.0f  %13.3f%13.3f");
    static const PrintfFormat geographic_format("%s%2.0f %2.0f%9.6f %3.0f %2.0f%9.6f");
    const FileTranRecord& r = run.record;
    TransformPoint& p = run.point;

    std::string position;
    if (r.output_zone > 0) {
        p.coordinate3 = r.output_zone;
        p.datum = r.output_datum;
        geographic_to_grid(p);
        grid_format.append(position,
                           {r.output_datum != MELTRO_AGD ? "A" : "U", p.coordinate3, p.coordinate1, p.coordinate2});
    } else {
        const Sexagesimal latitude = sexagesimal(std::fabs(p.coordinate1));
        const Sexagesimal longitude = sexagesimal(std::fabs(p.coordinate2));
        const double longitude_degrees = p.coordinate2 < 0.0 ? -longitude.degrees : longitude.degrees;
        geographic_format.append(position, {p.coordinate1 < 0.0 ? "S" : "N", latitude.degrees, latitude.minutes,
                                            latitude.seconds, longitude_degrees, longitude.minutes,
                                            longitude.seconds});
    }

    const RecordLine record = split_line_end(line);
    std::string& written = run.line;
    written.assign(record.text);
    if (written.size() < kPositionLast) written.resize(kPositionLast, ' ');
    put_columns(written, kKind, kWrittenWidth, position);
    if (record.text.size() <= kPositionLast) {
        written += '\n';
    } else {
        written.append(record.end);
    }
    run.sink.write(written);
}

}  // namespace

int read_res_record(PointFileRun& run, std::string_view line) {
    FileTranRecord& r = run.record;
    TransformPoint& p = run.point;
    r.status = ST_OK;
    const std::string_view text = split_line_end(line).text;
    if (text.size() < kShortestRecord) return r.status = ST_NO_DATA, 0;

    const char kind = text.size() >= kKind ? text[kKind - 1] : '\n';
    if (is_geographic_kind(kind)) {
        if (r.input_coordinate_type != 0) return r.status = ST_RES_MISMATCH, 0;
    } else if (is_grid_kind(kind)) {
        if (r.input_coordinate_type == 0) return r.status = ST_RES_MISMATCH, 0;
    } else {
        return r.status = ST_RES_UNSUPPORTED, 0;
    }

    p.datum = r.input_datum;
    const int read = is_grid_kind(kind) ? read_grid_position(text, p) : read_geographic_position(text, kind, p);
    if (read != ST_OK) return r.status = read, 0;

    if (transform_point_with_grid_only(run.cursor, run.parameters, r, p) != ST_OK) return 0;

    const std::string_view identifier = columns(text, kIdentifierFirst, kIdentifierLast);
    const std::string_view short_field = columns(text, kShortFieldFirst, kShortFieldLast);
    const std::string_view long_field = columns(text, kLongFieldFirst, kLongFieldLast);
    switch (run.output_type) {
        case FileType::FormattedText: {
            // The identifier right-aligned, unlike the CSV reader's.
            static const PrintfFormat layout_format("%11s%32s%9s%7s%26s");
            std::string layout;
            layout_format.append(layout, {identifier, "", short_field, "", long_field});
            write_formatted_text_point(run, layout);
            break;
        }
        case FileType::Csv:
            write_csv_point(run, identifier, short_field, long_field);
            break;
        case FileType::Res:
            write_res_point(run, line);
            break;
        default:
            break;  // no writer: the station is transformed and counted all the same
    }
    ++r.points_transformed;
    ++r.points_transformed_grid;
    return 1;
}

}  // namespace meltro
