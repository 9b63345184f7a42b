#include "filetran/kif_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "filetran/datum_change.h"
#include "filetran/input_progress.h"
#include "filetran/local_time_text.h"
#include "filetran/number_scan.h"
#include "filetran/point_files.h"
#include "filetran/record_columns.h"
#include "filetran/record_pipeline.h"
#include "geodesy/map_grid.h"
#include "text/printf_format.h"

namespace meltro {
namespace {

// Longest line read, line end included: the header's, then the records'.
constexpr std::size_t kHeaderLineLimit = 600;
constexpr std::size_t kRecordLineLimit = 149;

// Lines 1 to 8 are copied; the first 30 characters of line 9 state the
// coordinate system.
constexpr int kCopiedHeaderLines = 8;
constexpr std::size_t kStatementWidth = 30;

// The coordinate-system record names the system in characters 4 to 8
// ("AMG84", "MGA94", "MGA20", "AGD84", "GDA94", "GDA20"), older files by a
// letter in character 9 ("A" map grid, "G" geographic, both AGD); a map
// grid file's zone follows from column 10.
constexpr std::size_t kSystemNameFirst = 4, kSystemNameLast = 8;
constexpr std::size_t kSystemLetter = 9;
constexpr std::size_t kZoneColumn = 10;

// A pair is two numbers in 30 columns.  Coordinate-system, section and
// point records hold theirs from column 19 (and 49); line and
// cross-reference records from column 9 and 49, their second pair read
// from column 50 and only in a line of 77 characters or more (line end not
// counted).
constexpr std::size_t kPairWidth = 30;
constexpr std::size_t kFirstPair = 19, kFirstPairLast = 48;
constexpr std::size_t kSecondPair = 49;
constexpr std::size_t kLineFirstPair = 9, kLineFirstPairLast = 38;
constexpr std::size_t kLineSecondPairRead = 50;
constexpr std::size_t kLineWithSecondPair = 77;

// The coordinate-system record is kept to 100 characters; the first 78 of
// it, and of a section header, are written back with the extents.
constexpr std::size_t kSavedRecordLength = 100;
constexpr std::size_t kRewrittenLength = 78;

constexpr const char* kConversionDateFormat = "%d/%m/%Y";

enum class KifRecord {
    CoordinateSystem,  // "  "
    SectionHeader,     // "SX"
    Point,             // "P ", "SH", "OP"
    Line,              // "OC", "PC"
    CrossReference,    // "XM"
    End,               // "*E"
    Other,             // copied as it stands
};

KifRecord record_type(std::string_view text) {
    const std::string_view type = text.substr(0, 2);
    if (type == "  ") return KifRecord::CoordinateSystem;
    if (type == "SX") return KifRecord::SectionHeader;
    if (type == "P " || type == "SH" || type == "OP") return KifRecord::Point;
    if (type == "OC" || type == "PC") return KifRecord::Line;
    if (type == "XM") return KifRecord::CrossReference;
    if (type == "*E") return KifRecord::End;
    return KifRecord::Other;
}

// "MGA94", "GDA94", "MGA20", "GDA20", "AMG84" or "AGD84": five characters,
// as the coordinate-system record and the statement of line 9 hold them.
const char* system_name(std::int32_t datum, bool map_grid) {
    if (datum == MELTRO_GDA94) return map_grid ? "MGA94" : "GDA94";
    if (datum == MELTRO_GDA2020) return map_grid ? "MGA20" : "GDA20";
    return map_grid ? "AMG84" : "AGD84";
}

const char* datum_name(std::int32_t datum) { return system_name(datum, false); }

// The coordinate system the coordinate-system record names, against the
// caller's input settings: 0, 19 when it names none the engine knows, 18
// when it is not the caller's.  GDA94 and GDA2020 differ by centimetres,
// which a label cannot be trusted to tell: either label is the caller's
// when the caller says GDA94 or GDA2020, and the caller's datum is used.
int check_coordinate_system(std::string_view text, const FileTranRecord& r) {
    const std::string_view name = columns(text, kSystemNameFirst, kSystemNameLast);
    const std::string_view letter = columns(text, kSystemLetter, kSystemLetter);
    bool geocentric = false;  // GDA94 or GDA2020, not AGD
    bool map_grid = false;
    if (letter == "A" || name == "AMG84") {
        map_grid = true;
    } else if (name == "MGA94" || name == "MGA20") {
        geocentric = true;
        map_grid = true;
    } else if (letter == "G" || name == "AGD84") {
    } else if (name == "GDA94" || name == "GDA20") {
        geocentric = true;
    } else {
        return ST_KIF_UNKNOWN;
    }
    if ((r.input_datum != MELTRO_AGD) != geocentric || (r.input_coordinate_type != 0) != map_grid)
        return ST_KIF_MISMATCH;
    return ST_OK;
}

// The coordinates of a record: each pair's two numbers as read, and the
// column its transformed pair is written to.
struct KifPair {
    double first = 0.0, second = 0.0;
    std::size_t column = 0;
};

struct KifPairs {
    std::array<KifPair, 2> pairs;
    std::size_t count = 0;

    bool add(std::string_view text, std::size_t column) {
        std::array<double, 2> n{};
        if (scan_numbers(text, n) != n.size()) return false;
        pairs[count++] = {n[0], n[1], column};
        return true;
    }
};

// The extents of the file or of a section, in output terms: x is the
// easting or the latitude positive south, y the northing or the longitude.
struct Extents {
    double largest_x, largest_y, smallest_x, smallest_y;

    void widen(double x, double y) {
        largest_x = std::max(largest_x, x);
        largest_y = std::max(largest_y, y);
        smallest_x = std::min(smallest_x, x);
        smallest_y = std::min(smallest_y, y);
    }
    void widen(const Extents& e) {
        largest_x = std::max(largest_x, e.largest_x);
        largest_y = std::max(largest_y, e.largest_y);
        smallest_x = std::min(smallest_x, e.smallest_x);
        smallest_y = std::min(smallest_y, e.smallest_y);
    }
};

// Extents before their first point.  Geographic ones start from 0, 90 and
// 180 degrees; map grid ones for the file and the first section from the
// smallest and (near enough) the largest numbers a double holds, for later
// sections from 0 and 10,000 km.
Extents initial_extents(bool grid_output, bool later_section) {
    if (!grid_output) return {0.0, 0.0, 90.0, 180.0};
    if (later_section) return {0.0, 0.0, 10000000.0, 10000000.0};
    return {2.225e-308, 2.225e-308, 1.797e308, 1.797e308};
}

// The records of one KIF file from its coordinate-system record on, and
// what they leave to be written back: the extents of the file and of the
// current section, the coordinate-system record and the latest section
// header, with their places in the output.
class KifRecords {
public:
    KifRecords(PointFileRun& run, OutputFile& output)
        : run_(run),
          output_(output),
          grid_output_(run.record.output_zone != 0),
          file_(initial_extents(grid_output_, false)),
          section_(initial_extents(grid_output_, false)) {}

    // Transforms one line's pairs and writes the line.  False when it fails,
    // with the status in the record.
    bool handle(std::string_view line);

    // After the last line: the file's extents into the coordinate-system
    // record, over its place in the output.
    void write_file_extents();

private:
    int read_pairs(KifRecord type, std::string_view text, KifPairs& pairs);
    // The output pair of an input pair; `zone` receives the map grid zone
    // the point was projected in (grid output).
    bool transform(const KifPair& pair, double& first, double& second, int& zone);
    void put_pair(std::string& line, std::size_t column, double first, double second) const;
    void put_extents(std::string& record, const Extents& extents) const;
    void write_section_extents();

    PointFileRun& run_;
    OutputFile& output_;
    const bool grid_output_;
    Extents file_;
    Extents section_;
    bool first_record_ = true;
    std::string written_;
    // The coordinate-system record with its new system name, and where line
    // 10 begins in the output when it is that record (-1 otherwise).
    std::string coordinate_record_;
    std::int64_t coordinate_record_place_ = -1;
    // The latest section header as read, and where it begins in the output
    // (-1 before the first).
    std::string section_header_;
    std::int64_t section_header_place_ = -1;
};

int KifRecords::read_pairs(KifRecord type, std::string_view text, KifPairs& pairs) {
    FileTranRecord& r = run_.record;
    switch (type) {
        case KifRecord::CoordinateSystem:
        case KifRecord::SectionHeader: {
            // The first such record of a map grid file gives the zone, which
            // the record's coordinate type keeps from then on.
            std::string_view numbers = columns_from(text, kFirstPair);
            if (r.input_coordinate_type == 1) {
                const std::string_view from_zone = columns_from(text, kZoneColumn);
                std::size_t used = 0;
                const int zone = read_whole_number(from_zone, used);
                if (used == 0) return ST_NOT_EXTRACTED;
                r.input_coordinate_type = zone;
                numbers = from_zone.substr(used);
            }
            std::array<double, 4> n{};
            if (scan_numbers(numbers, n) != n.size()) return ST_NOT_EXTRACTED;
            pairs.pairs[0] = {n[0], n[1], kFirstPair};
            pairs.pairs[1] = {n[2], n[3], kSecondPair};
            pairs.count = 2;
            return ST_OK;
        }
        case KifRecord::Point:
            return pairs.add(columns(text, kFirstPair, kFirstPairLast), kFirstPair) ? ST_OK : ST_NOT_EXTRACTED;
        case KifRecord::Line:
        case KifRecord::CrossReference: {
            // A cross-reference may leave either pair blank: no point there.
            const bool optional = type == KifRecord::CrossReference;
            const std::string_view first = columns(text, kLineFirstPair, kLineFirstPairLast);
            if (!(optional && is_blank(first)) && !pairs.add(first, kLineFirstPair)) return ST_NOT_EXTRACTED;
            if (text.size() < kLineWithSecondPair) return ST_OK;
            const std::string_view second = columns_from(text, kLineSecondPairRead);
            if (!(optional && is_blank(second)) && !pairs.add(second, kSecondPair)) return ST_NOT_EXTRACTED;
            return ST_OK;
        }
        case KifRecord::End:
        case KifRecord::Other:
            return ST_OK;
    }
    return ST_OK;
}

// One pair through the grid: map grid pairs in the file's zone, geographic
// ones longitude and latitude positive south.  `first` and `second` become
// the output pair: easting and northing in the output zone (or the zone of
// the longitude), or longitude and latitude positive south.
bool KifRecords::transform(const KifPair& pair, double& first, double& second, int& zone) {
    FileTranRecord& r = run_.record;
    TransformPoint& p = run_.point;
    p.datum = r.input_datum;
    if (r.input_coordinate_type != 0) {
        p.coordinate1 = pair.first;
        p.coordinate2 = pair.second;
        p.coordinate3 = r.input_coordinate_type;
        grid_to_geographic(p);
    } else {
        p.coordinate1 = -pair.second;
        p.coordinate2 = pair.first;
    }
    if (transform_point_with_grid_only(run_.cursor, run_.parameters, r, p) != ST_OK) return false;
    ++r.points_transformed;
    ++r.points_transformed_grid;

    if (grid_output_) {
        TransformPoint projected = p;
        projected.coordinate3 = r.output_zone;
        projected.datum = r.output_datum;
        geographic_to_grid(projected);
        first = projected.coordinate1;
        second = projected.coordinate2;
        // A zone is a small whole number; one from a wild position (a
        // corrupt pair) is no zone, and the caller's value stands.
        const double projected_zone = projected.coordinate3;
        zone = std::fabs(projected_zone) < 1000.0 ? static_cast<int>(projected_zone) : r.output_zone;
    } else {
        first = p.coordinate2;
        second = -p.coordinate1;
    }
    return true;
}

void KifRecords::put_pair(std::string& line, std::size_t column, double first, double second) const {
    static const PrintfFormat grid_pair("%15.3f%15.3f");
    static const PrintfFormat geographic_pair("%15.10f%15.10f");
    std::string text;
    (grid_output_ ? grid_pair : geographic_pair).append(text, {first, second});
    put_columns(line, column, kPairWidth, text);
}

// The south-west corner, then the north-east corner.
void KifRecords::put_extents(std::string& record, const Extents& e) const {
    if (grid_output_) {
        put_pair(record, kFirstPair, e.smallest_x, e.smallest_y);
        put_pair(record, kSecondPair, e.largest_x, e.largest_y);
    } else {
        put_pair(record, kFirstPair, e.smallest_y, e.largest_x);
        put_pair(record, kSecondPair, e.largest_y, e.smallest_x);
    }
}

// The current section's extents over its header, which keeps its own
// first 18 characters.  Its line in the output holds at least the 78
// columns written back, its pairs having been written there.
void KifRecords::write_section_extents() {
    std::string header = section_header_;
    put_extents(header, section_);
    output_.overwrite(section_header_place_, std::string_view(header).substr(0, kRewrittenLength));
}

bool KifRecords::handle(std::string_view line) {
    FileTranRecord& r = run_.record;
    // Each record starts afresh: an obsolete grid's -2, kept from the
    // grid's opening, is no failure of the first.
    r.status = ST_OK;
    const RecordLine record = split_line_end(line);
    const KifRecord type = record_type(record.text);
    const bool first_record = std::exchange(first_record_, false);

    KifPairs pairs;
    if (const int read = read_pairs(type, record.text, pairs); read != ST_OK) return r.status = read, false;

    written_.assign(record.text);
    for (std::size_t i = 0; i < pairs.count; ++i) {
        double first = 0.0, second = 0.0;
        int zone = 0;
        if (!transform(pairs.pairs[i], first, second, zone)) return false;
        if (type == KifRecord::CoordinateSystem && i == 0) {
            static const PrintfFormat grid_system("%s %d");
            static const PrintfFormat geographic_system("%s   ");
            std::string system;
            const char* const name = system_name(r.output_datum, grid_output_);
            // The zone the file's points are in: the zone asked for, or,
            // when each point takes its own, that of the record's first
            // point (a caller's "own zone" value such as 1 is no zone).
            if (grid_output_) grid_system.append(system, {name, zone});
            else geographic_system.append(system, {name});
            put_columns(written_, kSystemNameFirst, system.size(), system);
            coordinate_record_ = written_.substr(0, kSavedRecordLength);
        }
        put_pair(written_, pairs.pairs[i].column, first, second);
        if (type == KifRecord::Line) {
            if (grid_output_) section_.widen(first, second);
            else section_.widen(second, first);
        }
    }

    const std::int64_t place = output_.position();
    written_.append(record.end);
    output_.write(written_);
    if (first_record && type == KifRecord::CoordinateSystem) coordinate_record_place_ = place;

    if (type == KifRecord::SectionHeader) {
        if (section_header_place_ >= 0) {
            file_.widen(section_);
            write_section_extents();
            section_ = initial_extents(grid_output_, true);
        }
        section_header_.assign(record.text);
        section_header_place_ = place;
    } else if (type == KifRecord::End) {
        if (section_header_place_ >= 0) write_section_extents();
        file_.widen(section_);
    }
    return true;
}

void KifRecords::write_file_extents() {
    // A file whose line 10 is no coordinate-system record has no place for
    // them.
    if (coordinate_record_place_ < 0 || coordinate_record_.empty()) return;
    put_extents(coordinate_record_, file_);
    output_.overwrite(coordinate_record_place_, std::string_view(coordinate_record_).substr(0, kRewrittenLength));
}

// A note that follows the last line must start a line of its own.
void end_last_line(OutputFile& output) {
    if (!output.at_line_start()) output.write("\n");
}

// True when `piece`, read with `limit`, is only the start of its line.
bool line_goes_on(const std::string& piece, std::size_t limit) {
    return piece.size() == limit && piece.back() != '\n';
}

// The rest of a line that goes on beyond its first piece is copied as it
// stands, however long: a KIF line is one record, and nothing of it is
// lost.
void copy_rest_of_line(LineReader& lines, OutputFile& output) {
    if (lines.pass_rest_of_line([&](std::string_view text) { output.write(text); })) output.write("\n");
}

}  // namespace

int transform_kif_file(PointFileJob& job, LineReader& lines, std::int64_t input_length, RunLog& log,
                       std::string_view grid_path) {
    FileTranRecord& r = job.run.record;
    OutputFile& output = job.output;
    const std::string input_system = system_name(r.input_datum, r.input_coordinate_type != 0);
    const std::string output_system = system_name(r.output_datum, r.output_zone != 0);
    const std::string date = local_time_text(kConversionDateFormat);

    std::string line;
    for (int i = 0; i < kCopiedHeaderLines && lines.read_piece(line, kHeaderLineLimit); ++i) {
        output.write(line);
        if (line_goes_on(line, kHeaderLineLimit)) copy_rest_of_line(lines, output);
    }

    static const PrintfFormat statement_format("  DATA IN %.3s ON %s        ");
    std::string statement;
    statement_format.append(statement, {output_system, datum_name(r.output_datum)});
    const bool has_statement = lines.read_piece(line, kHeaderLineLimit);
    if (has_statement && line.size() > kStatementWidth) {
        statement.append(line, kStatementWidth);
    } else {
        statement += '\n';
    }
    output.write(statement);
    if (has_statement && line_goes_on(line, kHeaderLineLimit)) copy_rest_of_line(lines, output);

    if (!lines.read_piece(line, kRecordLineLimit)) return log.report(ST_KIF_UNKNOWN), 0;

    if (line.front() == '*') {
        // An extract without data: copied whole, with a note that it was
        // converted all the same.
        static const PrintfFormat note_format("* Converted by Meltro Ver 2.10 on %s from %s to %s\n");
        log.report(ST_DCDB_EMPTY);
        do {
            publish_progress(job.grid, lines.consumed(), input_length);
            output.write(line);
            if (line_goes_on(line, kRecordLineLimit)) copy_rest_of_line(lines, output);
        } while (lines.read_piece(line, kRecordLineLimit));
        end_last_line(output);
        std::string note;
        note_format.append(note, {date, input_system, output_system});
        output.write(note);
        return 0;
    }

    if (const int system = check_coordinate_system(split_line_end(line).text, r); system != ST_OK)
        return log.report(system), 0;

    KifRecords records(job.run, output);
    do {
        publish_progress(job.grid, lines.consumed(), input_length);
        // The record's columns lie within its first piece; the rest of a
        // longer line follows its transformed start unchanged.
        if (!records.handle(line)) {
            if (line_goes_on(line, kRecordLineLimit) && lines.pass_rest_of_line()) line += '\n';
            return log.report_record(line.c_str()), 0;
        }
        if (line_goes_on(line, kRecordLineLimit)) copy_rest_of_line(lines, output);
    } while (lines.read_piece(line, kRecordLineLimit));
    records.write_file_extents();

    static const PrintfFormat note_format(
        "* Converted by Meltro Ver 2.10 on %s from %s to %s using the\n* following grid:\n* %s\n");
    static const PrintfFormat similarity_note_format("* Converted by Meltro Ver 2.10 on %s from %s to %s\n");
    end_last_line(output);
    std::string note;
    // Between GDA94 and GDA2020 without a GDA94 to GDA2020 grid the
    // similarity did the work, and the note names no grid.
    if (is_gda2020_step_alone(r) && !is_gda2020_grid(job.grid))
        similarity_note_format.append(note, {date, input_system, output_system});
    else
        note_format.append(note, {date, input_system, output_system, grid_path});
    output.write(note);
    return 1;
}

}  // namespace meltro
