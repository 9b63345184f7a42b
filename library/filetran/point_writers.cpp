#include "filetran/point_writers.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "filetran/csv_file.h"
#include "filetran/point_files.h"
#include "filetran/record_columns.h"
#include "geodesy/angles.h"
#include "geodesy/map_grid.h"
#include "no_accuracy.h"
#include "text/printf_format.h"

namespace meltro {
namespace {

using common::kNoAccuracy;
// Decimals of the separated CSV angles: "%10.5lf" seconds, "%13.9lf" minutes.
constexpr int kSecondDecimals = 5;
constexpr int kDecimalMinuteDecimals = 9;

// The datum label of a record: four characters, " G94" in a formatted text
// line and "G94 " in a CSV one.
const char* text_datum_label(std::int32_t datum) {
    if (datum == MELTRO_GDA94) return " G94";
    return datum == MELTRO_GDA2020 ? " G20" : " AGD";
}

const char* csv_datum_label(std::int32_t datum) {
    if (datum == MELTRO_GDA94) return "G94 ";
    return datum == MELTRO_GDA2020 ? "G20 " : "AGD ";
}

// Any output zone but 0 asks for map grid coordinates.
bool is_grid_output(const FileTranRecord& r) { return r.output_zone != 0; }

// Degrees, minutes and seconds (or degrees and decimal minutes) as separate
// fields, rather than one packed number.
bool is_separated_output(const FileTranRecord& r) {
    return (r.output_angle_format == 0 || r.output_angle_format == 1) && r.output_hp == 0 &&
           r.output_zone == 0;
}

// Degrees, minutes and seconds (or decimal minutes) as one packed number.
bool is_packed_output(const FileTranRecord& r) {
    return (r.output_angle_format == 0 || r.output_angle_format == 1) && r.output_hp != 0 &&
           r.output_zone == 0;
}

// Geographic numbers: "%16.9f" in a formatted text line, "%16.12f" in a CSV
// line.
constexpr int kTextAngleDecimals = 9;
constexpr int kCsvAngleWidth = 16, kCsvAngleDecimals = 12;

bool has_accuracies(const TransformPoint& p) {
    return p.latitude_accuracy != kNoAccuracy && p.longitude_accuracy != kNoAccuracy;
}

// The whole part of a non-negative value, as an int; a value no int holds
// gives INT_MIN, as the processor's own conversion does.
int whole_degrees(double value) {
    if (!(value > -2147483649.0 && value < 2147483648.0)) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// The output datum, the zone of the point (the forced output zone, or the
// zone of its longitude) and, for grid output, easting and northing; for
// geographic output the angles in the output angle format.
void prepare_output_coordinates(PointFileRun& run) {
    const FileTranRecord& r = run.record;
    TransformPoint& p = run.point;
    p.datum = r.output_datum;
    if (r.output_zone > 0) {
        TransformPoint projected = p;
        projected.coordinate3 = r.output_zone;
        geographic_to_grid(projected);
        p = projected;
        return;
    }
    // Geographic output still names its zone; only the projection's zone
    // choice is needed for it.
    p.coordinate3 = map_grid_zone(r.output_zone, p.coordinate2);
    if (r.output_angle_format == 0) {
        p.coordinate1 = degrees_to_packed_dms(p.coordinate1);
        p.coordinate2 = degrees_to_packed_dms(p.coordinate2);
    } else if (r.output_angle_format == 1) {
        p.coordinate1 = degrees_to_packed_dmin(p.coordinate1);
        p.coordinate2 = degrees_to_packed_dmin(p.coordinate2);
    }
}

// Accuracies as latitude then longitude; on the map grid as easting
// (longitude) then northing (latitude).
std::pair<double, double> accuracies_in_output_order(const FileTranRecord& r, const TransformPoint& p) {
    if (is_grid_output(r)) return {p.longitude_accuracy, p.latitude_accuracy};
    return {p.latitude_accuracy, p.longitude_accuracy};
}

}  // namespace

void write_formatted_text_point(PointFileRun& run, std::string_view layout) {
    using namespace text_columns;
    const FileTranRecord& r = run.record;
    TransformPoint& p = run.point;
    std::string& line = run.line;

    // Columns 1 to 85 of the layout; what lies beyond is replaced by the
    // accuracies, which end the line.
    line.assign(layout.substr(0, kAccuracies - 1));
    line.resize(kAccuracies - 1, ' ');

    put_columns(line, kDatumLabel, kDatumLabelWidth, text_datum_label(r.output_datum));
    prepare_output_coordinates(run);
    static const PrintfFormat zone_format("%3.0f");
    static const PrintfFormat numbers_format("%16.*f%16.*f");
    static const PrintfFormat angles_format("%16s%16s");
    static const PrintfFormat accuracies_format("%7.2lf%7.2lf\n");

    std::string& field = run.field;
    field.clear();
    zone_format.append(field, {p.coordinate3});
    put_columns(line, kZone, kZoneWidth, field);

    field.clear();
    if (is_packed_output(r)) {
        const bool minutes_only = r.output_angle_format == 1;
        append_packed_angle(field, p.coordinate1, kCoordinateWidth, kTextAngleDecimals, minutes_only);
        append_packed_angle(field, p.coordinate2, kCoordinateWidth, kTextAngleDecimals, minutes_only);
    } else if (!is_separated_output(r)) {
        const int decimals = r.output_zone != 0 ? 3 : kTextAngleDecimals;
        numbers_format.append(field, {decimals, p.coordinate1, decimals, p.coordinate2});
    } else {
        const bool minutes_only = r.output_angle_format == 1;
        angles_format.append(field, {spaced_angle_text(p.coordinate1, minutes_only),
                                     spaced_angle_text(p.coordinate2, minutes_only)});
    }
    put_columns(line, kFirstCoordinate, 2 * kCoordinateWidth, field);

    if (!has_accuracies(p)) {
        line.append("    --     --\n");
    } else {
        const auto [first, second] = accuracies_in_output_order(r, p);
        accuracies_format.append(line, {first, second});
    }
    run.sink.write(line);
}

void write_csv_point(PointFileRun& run, std::string_view carried_identifier, std::string_view carried_short_field,
                     std::string_view carried_long_field) {
    // A carried text that holds a comma or a quote is written in quotes, so
    // that the line reads back field for field.
    const std::string_view identifier = csv_field_text(carried_identifier, run.quoted[0]);
    const std::string_view short_field = csv_field_text(carried_short_field, run.quoted[1]);
    const std::string_view long_field = csv_field_text(carried_long_field, run.quoted[2]);
    const FileTranRecord& r = run.record;
    TransformPoint& p = run.point;
    std::string& line = run.line;
    line.clear();

    static const PrintfFormat separated_dms_format("%-11s,%4d,%3d,%10.5lf,%4d,%3d,%10.5lf,%9s,%3.0f,%4s,%26s");
    static const PrintfFormat separated_dmin_format("%-11s,%4d,%13.9lf,%4d,%13.9lf,%9s,%3.0f,%4s,%26s");
    static const PrintfFormat grid_format("%-11s,%13.3f,%14.3f,%9s,%3.0f,%4s,%26s");
    static const PrintfFormat geographic_format("%-11s,%16.12f,%16.12f,%9s,%3.0f,%4s,%26s");
    static const PrintfFormat packed_format("%-11s,%s,%s,%9s,%3.0f,%4s,%26s");
    static const PrintfFormat accuracies_format(",%7.2lf,%7.2lf\n");

    const char* const datum_label = csv_datum_label(r.output_datum);
    prepare_output_coordinates(run);

    if (is_separated_output(r)) {
        // Degrees (signed), whole minutes and seconds, or the minutes with
        // their decimals, of the packed value, as they are written.
        struct Parts {
            int degrees;
            int minutes;
            double seconds;
            double decimal_minutes;
        };
        const bool minutes_only = r.output_angle_format == 1;
        auto parts = [minutes_only](double v) {
            const double a = std::fabs(v);
            double whole = std::trunc(a);
            double fraction = (a - whole) * 100.0;
            double minutes = std::trunc(fraction + 0.0001);
            double seconds = (fraction - minutes) * 100.0;
            if (minutes_only) carry_for_writing(whole, fraction, kDecimalMinuteDecimals);
            else carry_for_writing(whole, minutes, seconds, kSecondDecimals);
            const int degrees = whole_degrees(whole);
            return Parts{v < 0.0 ? -degrees : degrees, whole_degrees(minutes), seconds, fraction};
        };
        const Parts latitude = parts(p.coordinate1);
        const Parts longitude = parts(p.coordinate2);
        if (!minutes_only) {
            separated_dms_format.append(line, {identifier, latitude.degrees, latitude.minutes, latitude.seconds,
                                               longitude.degrees, longitude.minutes, longitude.seconds, short_field,
                                               p.coordinate3, datum_label, long_field});
        } else {
            separated_dmin_format.append(line, {identifier, latitude.degrees, latitude.decimal_minutes,
                                                longitude.degrees, longitude.decimal_minutes, short_field,
                                                p.coordinate3, datum_label, long_field});
        }
    } else if (is_grid_output(r)) {
        grid_format.append(line, {identifier, p.coordinate1, p.coordinate2, short_field, p.coordinate3, datum_label,
                       long_field});
    } else if (is_packed_output(r)) {
        std::string& field = run.field;
        field.clear();
        const bool minutes_only = r.output_angle_format == 1;
        append_packed_angle(field, p.coordinate1, kCsvAngleWidth, kCsvAngleDecimals, minutes_only);
        const std::size_t latitude_length = field.size();
        append_packed_angle(field, p.coordinate2, kCsvAngleWidth, kCsvAngleDecimals, minutes_only);
        const std::string_view angles(field);
        packed_format.append(line, {identifier, angles.substr(0, latitude_length), angles.substr(latitude_length),
                                    short_field, p.coordinate3, datum_label, long_field});
    } else {
        geographic_format.append(line, {identifier, p.coordinate1, p.coordinate2, short_field, p.coordinate3, datum_label,
                       long_field});
    }

    if (!has_accuracies(p)) {
        line.append(",    -- ,    --\n");
    } else {
        const auto [first, second] = accuracies_in_output_order(r, p);
        accuracies_format.append(line, {first, second});
    }
    run.sink.write(line);
}

}  // namespace meltro
