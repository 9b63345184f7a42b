#include "filetran/man_file.h"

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
#include "text/printf_format.h"

namespace meltro {
namespace {

// Shortest record, line end not counted, and fewest fields, that can hold
// a position.
constexpr std::size_t kShortestRecord = 39;
constexpr std::size_t kFieldsToPosition = 38;
// Fields 37 and 38, with the comma between them, are read from at most
// this many characters.
constexpr std::size_t kPositionTextLimit = 100;

constexpr std::size_t kLongCarriedField = 13, kShortCarriedField = 24;
constexpr std::size_t kLatitudeField = 37, kLongitudeField = 38;
// Man output replaces fields 37 to 42 and carries the record on from here.
constexpr std::size_t kCarriedOnField = 43;

constexpr std::size_t kIdentifierLength = 6, kLongFieldLength = 26;
// Man records write seconds with "%.4f".
constexpr int kManSecondDecimals = 4;
constexpr std::size_t kTextShortFieldLength = 8, kCsvShortFieldLength = 9;
// Where the carried texts go in a formatted text line, which the man reader
// lays out a little differently from the formatted text reader.
constexpr std::size_t kTextLineWidth = 121;
constexpr std::size_t kTextShortFieldColumn = 45;

// Where the fields of a record start, as offsets into its text (the line
// without its line end), as far as field 43.
class ManFields {
public:
    explicit ManFields(std::string_view text) : text_size_(text.size()) {
        for (std::size_t i = 0; i < text.size() && count_ < starts_.size(); ++i)
            if (text[i] == ',') starts_[count_++] = i + 1;
    }

    bool has(std::size_t field) const { return field <= count_; }
    std::size_t start(std::size_t field) const { return starts_[field - 1]; }
    // Where the field ends: at the comma after it, or at the end of the text.
    std::size_t end(std::size_t field) const { return has(field + 1) ? start(field + 1) - 1 : text_size_; }

private:
    std::array<std::size_t, kCarriedOnField> starts_{};
    std::size_t count_ = 1;
    std::size_t text_size_;
};

// Characters from the start of a field, as many as asked for: a shorter
// field lends the commas and fields after it, as far as the text goes.
std::string_view carried(std::string_view text, const ManFields& fields, std::size_t field, std::size_t count) {
    return text.substr(fields.start(field), count);
}

// Latitude and longitude of fields 37 and 38, each as degrees, minutes and
// seconds and nothing else; the file's latitudes are positive south.
int read_position(std::string_view text, const ManFields& fields, TransformPoint& p) {
    const std::size_t from = fields.start(kLatitudeField);
    const std::size_t to = fields.end(kLongitudeField);
    if (to - from > kPositionTextLimit) return ST_NOT_EXTRACTED;
    std::array<char, kPositionTextLimit> position{};
    const std::string_view source = text.substr(from, to - from);
    for (std::size_t i = 0; i < source.size(); ++i) position[i] = source[i] == ',' ? ' ' : source[i];

    std::array<double, 6> n{};
    if (const int found = position_status(scan_only_numbers(std::string_view(position.data(), source.size()), n));
        found != ST_OK)
        return found;
    // The file carries the hemisphere by convention (latitudes positive
    // south): a signed degree is not of this layout, and "-27 30 0" read as
    // it stands would put the mark in the other hemisphere.
    if (std::signbit(n[0]) || std::signbit(n[3])) return ST_NOT_NUMERIC;
    if (!is_sexagesimal(n[1], n[2]) || !is_sexagesimal(n[4], n[5])) return ST_NOT_NUMERIC;
    p.coordinate1 = -record_dms_to_degrees(n[0] + n[1] / 100.0 + n[2] / 10000.0);
    p.coordinate2 = record_dms_to_degrees(n[3] + n[4] / 100.0 + n[5] / 10000.0);
    return ST_OK;
}

// A packed angle as a man record writes it, degrees, minutes and seconds:
// "27 30 15.5000".  A part with one digit fewer than it can have is made
// up by a space after the text, so that the text keeps its width; the
// degrees of a longitude have no such space.
std::string man_angle_text(double packed, bool pad_degrees) {
    static const PrintfFormat angle_format("%.0f %.0f %.4f");
    double degrees = std::floor(packed);
    const double f = (packed - degrees) * 100.0;
    double minutes = std::floor(f + 0.0001);
    double seconds = (f - minutes) * 100.0;
    // Never "59 60.0000": the carry works on magnitudes, which a packed
    // value of a northern latitude (negative here) is not.
    if (packed >= 0.0) carry_for_writing(degrees, minutes, seconds, kManSecondDecimals);
    std::string text;
    angle_format.append(text, {degrees, minutes, seconds});
    if (pad_degrees && degrees < 10.0) text += ' ';
    if (minutes < 10.0) text += ' ';
    if (seconds < 9.99995) text += ' ';
    return text;
}

// The record with its position fields, 37 to 42, replaced by the
// transformed mark: latitude (positive south) and longitude, easting,
// northing and zone on the map grid of the output datum (in the zone of the
// longitude), and the datum's name.  Fields 1 to 36 and 43 on are carried
// as they stand; a record of fewer than 43 fields keeps its line end.
void write_man_point(PointFileRun& run, std::string_view line, const ManFields& fields) {
    // The record's layout ends with the fields carried on, line end and
    // all: nothing follows them on the line.
    static const PrintfFormat record_format("%s%s,%s,%11.3f,%11.3f,%6.0f,%s               ,%s");
    const FileTranRecord& r = run.record;
    TransformPoint& p = run.point;

    const std::string latitude = man_angle_text(-degrees_to_packed_dms(p.coordinate1), true);
    const std::string longitude = man_angle_text(degrees_to_packed_dms(p.coordinate2), false);

    p.datum = r.output_datum;
    p.coordinate3 = 1.0;  // no zone of 47 to 58: the zone of the longitude
    geographic_to_grid(p);

    const RecordLine record = split_line_end(line);
    const std::string_view before = line.substr(0, fields.start(kLatitudeField));
    const std::string_view carried_on =
        fields.has(kCarriedOnField) ? line.substr(fields.start(kCarriedOnField)) : record.end;
    const char* const datum_name = r.output_datum == MELTRO_GDA2020 ? "GDA2020"
                                   : r.output_datum == MELTRO_GDA94 ? "GDA94"
                                                                    : "AGD84";

    run.line.clear();
    record_format.append(run.line, {before, latitude, longitude, p.coordinate1, p.coordinate2, p.coordinate3,
                                    datum_name, carried_on});
    run.sink.write(run.line);
}

}  // namespace

int read_man_record(PointFileRun& run, std::string_view line) {
    FileTranRecord& r = run.record;
    TransformPoint& p = run.point;
    r.status = ST_OK;
    const std::string_view text = split_line_end(line).text;
    if (text.size() < kShortestRecord) return r.status = ST_NO_DATA, 0;
    const ManFields fields(text);
    if (!fields.has(kFieldsToPosition)) return r.status = ST_NOT_EXTRACTED, 0;
    if (const int read = read_position(text, fields, p); read != ST_OK) return r.status = read, 0;

    if (transform_point_with_grid_only(run.cursor, run.parameters, r, p) != ST_OK) return 0;

    const std::string_view identifier = text.substr(0, kIdentifierLength);
    const std::string_view long_field = carried(text, fields, kLongCarriedField, kLongFieldLength);
    switch (run.output_type) {
        case FileType::FormattedText: {
            std::string layout(kTextLineWidth, ' ');
            put_columns(layout, text_columns::kIdentifier, kIdentifierLength, identifier);
            put_columns(layout, kTextShortFieldColumn, kTextShortFieldLength,
                        carried(text, fields, kShortCarriedField, kTextShortFieldLength));
            put_columns(layout, text_columns::kLongField, text_columns::kLongFieldWidth, long_field);
            write_formatted_text_point(run, layout);
            break;
        }
        case FileType::Csv: {
            static const PrintfFormat identifier_format("%-11s");
            std::string padded_identifier;
            identifier_format.append(padded_identifier, {identifier});
            write_csv_point(run, padded_identifier, carried(text, fields, kShortCarriedField, kCsvShortFieldLength),
                            long_field);
            break;
        }
        case FileType::Man:
            write_man_point(run, line, fields);
            break;
        default:
            break;  // no writer: the mark is transformed and counted all the same
    }
    ++r.points_transformed;
    ++r.points_transformed_grid;
    return 1;
}

}  // namespace meltro
