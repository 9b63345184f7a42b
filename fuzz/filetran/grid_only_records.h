// The man and RES record readers in memory, through the real national grid
// (opened once) and every output type the family writes.  The first byte
// chooses the settings, the rest is up to four records:
//   bit 0    map grid input           bit 1     GDA94 input (else AGD66)
//   bit 2    the same datum out       bits 3-4  output zone: geographic,
//            own, 56, 55              bits 5-6  the output type
// A record is written or reported, never both, never neither: a reader
// that takes it writes one line and leaves status 0; one that refuses it
// (a short line, no position, a point the grid cannot move) writes nothing
// and leaves the status.
#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "record_round_trip.h"

namespace meltro::fuzz {

inline void check_grid_only_records(RecordReader read, const std::array<FileType, 4>& output_types,
                                    const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    const std::uint8_t settings = data[0];
    FileTranRecord record{};
    record.input_hp = 1;
    record.input_angle_format = 2;
    record.output_hp = 1;
    record.output_angle_format = 2;
    record.input_coordinate_type = settings & 1;
    record.input_datum = (settings & 2) != 0 ? MELTRO_GDA94 : MELTRO_AGD;
    const std::int32_t other = record.input_datum == MELTRO_AGD ? MELTRO_GDA94 : MELTRO_AGD;
    record.output_datum = (settings & 4) != 0 ? record.input_datum : other;
    constexpr std::array<std::int32_t, 4> zones{0, 1, 56, 55};
    record.output_zone = zones[(settings >> 3) & 3];
    const FileType output_type = output_types[(settings >> 5) & 3];

    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    for (int n = 0; n < 4 && !rest.empty(); ++n) {
        const std::size_t end = rest.find('\n');
        const std::string_view line = rest.substr(0, end == std::string_view::npos ? rest.size() : end + 1);
        rest.remove_prefix(line.size());

        FileTranRecord r = record;
        StringSink sink;
        GridWork work{};
        PointFileRun run(own_cursor(national_grid(), work), r, sink, output_type);
        run.point.datum = r.input_datum;
        const int taken = read(run, line);
        if (taken != 0 && (r.status != ST_OK || sink.text.empty())) std::abort();  // taken, not written
        if (taken == 0 && (r.status == ST_OK || !sink.text.empty())) std::abort();  // refused, yet written
    }
}

}  // namespace meltro::fuzz
