// The formatted text and CSV record readers, in memory, and every writer
// behind them.  The first byte chooses the input's settings, the rest is up
// to four records:
//   bit 0    input HP notation        bits 1-2  input angle format (3: 2)
//   bit 3    map grid input           bit 4     GDA94 input (else AGD66)
//   bits 5-7 which two of the ten writers (each family's separated d m s,
//            packed d.mmss, separated d m, packed d.mm, decimal degrees)
// For each record:
// - a record is written or reported, never neither: a reader that takes
//   it writes one line; one that refuses it writes nothing and leaves a
//   status, but a point outside the grid (13), still written;
// - read on the same datum, a record the reader takes is written by each
//   chosen writer, and that line, read back by its own family's reader in
//   its own format, gives the same latitude and longitude at the writer's
//   precision: no 60 written, no sign or digit lost;
// - the record taken to the other datum through the real national grid
//   (opened once) and the 7-parameter set gives a status, never a crash.
#pragma once

#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "filetran/csv_file.h"
#include "filetran/file_types.h"
#include "filetran/formatted_text_file.h"
#include "filetran/point_file_run.h"
#include "filetran/text_sink.h"
#include "grid/grid_open.h"
#include "grid/grid_state.h"
#include "grid/grid_work.h"
#include "meltro.h"

namespace meltro::fuzz {

struct StringSink final : TextSink {
    void write(std::string_view text) override { this->text.append(text); }
    std::string text;
};

using RecordReader = int (*)(PointFileRun&, std::string_view);

struct Family {
    FileType type;
    RecordReader read;
};
inline const Family kText{FileType::FormattedText, read_formatted_text_record};
inline const Family kCsv{FileType::Csv, read_csv_record};

// A writer: the family and the angles it writes.
struct Writer {
    const Family* family;
    std::int32_t angle_format;  // 0 d m s, 1 d m, 2 decimal degrees
    std::int32_t hp;            // packed
    // Half a unit in the last written place, in degrees, with room for the
    // conversions' last bits.
    double precision;
};

inline const std::array<Writer, 10> kWriters{{
    {&kText, 0, 0, 0.5e-5 / 3600 * 1.01},  // spaced seconds to 5 decimals
    {&kText, 0, 1, 0.5e-5 / 3600 * 1.01},  // d.mmss, 9 decimals: 1e-5 seconds
    {&kText, 1, 0, 0.5e-7 / 60 * 1.01},    // spaced minutes to 7 decimals
    {&kText, 1, 1, 0.5e-7 / 60 * 1.01},    // d.mm, 9 decimals: 1e-7 minutes
    {&kText, 2, 0, 0.5e-9 * 1.01},         // "%16.9f"
    {&kCsv, 0, 0, 0.5e-5 / 3600 * 1.01},   // "%10.5lf" seconds
    {&kCsv, 0, 1, 0.5e-8 / 3600 * 1.01},   // d.mmss, 12 decimals: 1e-8 seconds
    {&kCsv, 1, 0, 0.5e-9 / 60 * 1.01},     // "%13.9lf" minutes
    {&kCsv, 1, 1, 0.5e-10 / 60 * 1.01},    // d.mm, 12 decimals: 1e-10 minutes
    {&kCsv, 2, 0, 0.5e-12 * 1.01},         // "%16.12f"
}};

inline const std::string kGrid = std::string(MELTRO_SHARED_GRIDS_DIR) + "/A66_National_13_09_01.gsb";

// The real national grid, opened once for the process.
inline GridState& national_grid() {
    static GridState* state = [] {
        auto* opened = new GridState();
        if (::access(kGrid.c_str(), R_OK) != 0 ||
            !leaves_grid_open(open_grid(*opened, kGrid.c_str(), "gsb", PathComparison::Exact))) {
            std::fprintf(stderr, "The real grid %s is missing or unreadable: the shared grids folder must sit beside "
                                 "the project.\n", kGrid.c_str());
            std::abort();
        }
        return opened;
    }();
    return *state;
}

struct Outcome {
    int taken = 0;  // what the reader returned
    std::int32_t status = 0;
    std::string written;
    double latitude = 0, longitude = 0;  // as the point left the pipeline, before the writer
};

// One record through a reader, written by `writer` (or as decimal degrees
// in a CSV line when none), on `output_datum`.
inline Outcome run_record(const Family& reader, const FileTranRecord& settings, std::string_view line,
                          const Writer* writer, std::int32_t output_datum) {
    FileTranRecord record = settings;
    record.output_datum = output_datum;
    record.output_zone = 0;
    record.output_angle_format = writer != nullptr ? writer->angle_format : 2;
    record.output_hp = writer != nullptr ? writer->hp : 0;
    StringSink sink;
    GridState& grid = national_grid();
    GridWork work{};
    PointFileRun run(own_cursor(grid, work), record, sink, writer != nullptr ? writer->family->type : FileType::Csv);
    run.point.datum = record.input_datum;
    Outcome outcome;
    outcome.taken = reader.read(run, line);
    outcome.status = record.status;
    outcome.written = std::move(sink.text);
    return outcome;
}

// Reads the line's first CSV fields after the identifier as decimal
// degrees.
inline bool decimal_degrees_of(const std::string& csv_line, double& latitude, double& longitude) {
    // An identifier with a comma or a quote is written in quotes.
    std::size_t from = 0;
    if (!csv_line.empty() && csv_line[0] == '"') {
        from = 1;
        while ((from = csv_line.find('"', from)) != std::string::npos && from + 1 < csv_line.size() &&
               csv_line[from + 1] == '"')
            from += 2;
        if (from == std::string::npos) return false;
    }
    const std::size_t first = csv_line.find(',', from);
    if (first == std::string::npos) return false;
    char* end = nullptr;
    latitude = std::strtod(csv_line.c_str() + first + 1, &end);
    if (end == nullptr || *end != ',') return false;
    longitude = std::strtod(end + 1, &end);
    return end != nullptr && *end == ',';
}

inline void check_records(const Family& reader, const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    const std::uint8_t settings = data[0];
    FileTranRecord record{};
    record.input_hp = settings & 1;
    record.input_angle_format = std::min((settings >> 1) & 3, 2);
    record.input_coordinate_type = (settings >> 3) & 1;
    record.input_datum = (settings & 0x10) != 0 ? MELTRO_GDA94 : MELTRO_AGD;
    record.parameters = DatumParameters{-117.808, -51.536, 137.784, -0.303, -0.446, -0.234, -0.290};
    const std::size_t pair = (settings >> 5) & 7;
    const Writer* chosen[2] = {&kWriters[pair], &kWriters[pair + 2]};
    const std::int32_t other_datum = record.input_datum == MELTRO_AGD ? MELTRO_GDA94 : MELTRO_AGD;

    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    for (int n = 0; n < 4 && !rest.empty(); ++n) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end == std::string_view::npos ? rest.size() : end + 1);
        rest.remove_prefix(line.size());

        const Outcome plain = run_record(reader, record, line, nullptr, record.input_datum);
        const bool written = !plain.written.empty();
        const bool reported = plain.taken == 0;
        if (plain.taken != 0 && (plain.status != ST_OK || !written)) std::abort();   // taken, not written
        if (reported && (plain.status == ST_OK || (written && plain.status != ST_OUTSIDE_GRID))) std::abort();
        if (plain.taken == 0) continue;

        double latitude = 0, longitude = 0;
        if (!decimal_degrees_of(plain.written, latitude, longitude)) std::abort();
        for (const Writer* writer : chosen) {
            const Outcome out = run_record(reader, record, line, writer, record.input_datum);
            if (out.taken == 0 || out.written.empty()) std::abort();  // the same record refused
            // Read back by its own family, in the format it was written in.
            FileTranRecord back{};
            back.input_hp = writer->hp;
            back.input_angle_format = writer->angle_format;
            back.input_datum = record.input_datum;
            back.parameters = record.parameters;
            const Outcome again = run_record(*writer->family, back, out.written, nullptr, record.input_datum);
            double back_latitude = 0, back_longitude = 0;
            if (again.taken == 0 || !decimal_degrees_of(again.written, back_latitude, back_longitude)) {
                std::fprintf(stderr, "Written, then refused on reading back (status %d):\n%s", again.status,
                             out.written.c_str());
                std::abort();
            }
            // The decimal degrees line itself carries 12 decimals.
            const double allowed = writer->precision + 1e-12;
            if (!(std::fabs(back_latitude - latitude) <= allowed) || !(std::fabs(back_longitude - longitude) <= allowed)) {
                std::fprintf(stderr, "Read back as %.12f %.12f, written from %.12f %.12f:\n%s", back_latitude,
                             back_longitude, latitude, longitude, out.written.c_str());
                std::abort();
            }
        }
        run_record(reader, record, line, chosen[0], other_datum);
    }
}

}  // namespace meltro::fuzz
