// Grid export: a binary grid written out in the ASCII layout, and an ASCII
// grid written out in the binary layout with 16-byte records.  The source is
// opened through the grid state and streamed node by node, so any grid
// converts in constant memory.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "geodesy/c_number_locale.h"
#include "geodesy/constants.h"
#include "geodesy/grid_state.h"
#include "grid/grid_file.h"
#include "grid/grid_open.h"
#include "grid/ntv2_layout.h"
#include "meltro.h"
#include "replacing_file.h"

namespace meltro {
namespace {

// Every ASCII grid line ends with CR LF, whatever the platform, because
// readers locate node lines by their 42-byte length.
constexpr const char* kLineEnd = "\r\n";

void set_progress(GridState& state, std::int64_t position, std::int64_t length) {
    const double percent = length > 0 ? static_cast<double>(position) / static_cast<double>(length) * 100.0 : 0.0;
    state.progress.store(percent, std::memory_order_relaxed);
}

// Limits and spacings are held in arc-seconds; a radian grid is written back
// in radians so the copy keeps the source's units.
double in_source_units(double seconds, bool radians) { return radians ? seconds / kSecondsPerRadian : seconds; }

// The first part of every export: open the source, refuse to overwrite it,
// create the output.  Returns the status to report, and the output when it
// can go on.  The output replaces an earlier file only once it is complete,
// so an export that fails or is stopped leaves that file as it was.
int begin_export(GridState& state, const char* grid_file, const char* file_type, const char* output_file,
                 std::unique_ptr<common::ReplacingFile>& output) {
    state.progress.store(0.0, std::memory_order_relaxed);
    // An obsolete binary grid accepted earlier (ST_OBSOLETE_GRID) is as good
    // a source as any.
    const int opened = open_grid(state, grid_file, file_type, PathComparison::IgnoreCase);
    if (!leaves_grid_open(opened)) return opened;
    if (output_file == nullptr) return ST_OUTPUT_NOT_CREATED;
    // Creating the output over the source would destroy the grid being read.
    if (state.grid_file->same_file_as(output_file)) return ST_OUTPUT_NOT_CREATED;
    int error = 0;
    output = common::ReplacingFile::open(output_file, error);
    if (!output) return ST_OUTPUT_NOT_CREATED;
    return ST_OK;
}

// --- ASCII output -----------------------------------------------------------

void write_line(std::FILE* out, const char* format, const char* keyword, auto value) {
    std::fprintf(out, format, keyword, value);
    std::fputs(kLineEnd, out);
}

int export_to_ascii(GridState& state, std::FILE* out) {
    const GridFileRecord& g = *state.grid;
    const bool radians = ntv2::is_radians(g.GS_TYPE);
    write_line(out, "%8s%3d", "NUM_OREC", g.NUM_OREC);
    write_line(out, "%8s%3d", "NUM_SREC", g.NUM_SREC);
    write_line(out, "%8s%3d", "NUM_FILE", g.NUM_FILE);
    write_line(out, "%8s%-8s", "GS_TYPE ", g.GS_TYPE);
    write_line(out, "%8s%-8s", "VERSION ", g.VERSION);
    write_line(out, "%8s%-8s", "SYSTEM_F", g.SYSTEM_F);
    write_line(out, "%8s%-8s", "SYSTEM_T", g.SYSTEM_T);
    write_line(out, "%8s%12.3f", "MAJOR_F ", g.MAJOR_F);
    write_line(out, "%8s%12.3f", "MINOR_F ", g.MINOR_F);
    write_line(out, "%8s%12.3f", "MAJOR_T ", g.MAJOR_T);
    write_line(out, "%8s%12.3f", "MINOR_T ", g.MINOR_T);

    GridFile& source = *state.grid_file;
    const std::int64_t length = source.length();
    for (const SubGridRecord& s : state.sub_grids) {
        write_line(out, "%8s%-8s", "SUB_NAME", s.SUB_NAME);
        write_line(out, "%8s%-8s", "PARENT  ", s.PARENT);
        write_line(out, "%8s%-8s", "CREATED ", s.CREATED);
        write_line(out, "%8s%-8s", "UPDATED ", s.UPDATED);
        write_line(out, "%8s%15.6f", "S_LAT   ", in_source_units(s.S_LAT, radians));
        write_line(out, "%8s%15.6f", "N_LAT   ", in_source_units(s.N_LAT, radians));
        write_line(out, "%8s%15.6f", "E_LONG  ", in_source_units(s.E_LONG, radians));
        write_line(out, "%8s%15.6f", "W_LONG  ", in_source_units(s.W_LONG, radians));
        write_line(out, "%8s%15.6f", "LAT_INC ", in_source_units(s.LAT_INC, radians));
        write_line(out, "%8s%15.6f", "LONG_INC", in_source_units(s.LONG_INC, radians));
        write_line(out, "%8s%6ld", "GS_COUNT", static_cast<long>(s.GS_COUNT));

        // The source cannot be positioned at the sub-grid's first node.
        std::int64_t position = s.node_offset;
        if (position < 0) return ST_INPUT_NOT_OPENED;
        int status = ST_OK;
        for (std::int32_t node = 0; node < s.GS_COUNT; ++node) {
            // Each value is read and written on its own; one that cannot be
            // read is not written.
            for (int i = 0; i < 4; ++i) {
                unsigned char bytes[4];
                if (!source.read_exact(position, bytes, sizeof bytes)) {
                    status = ST_BINARY_SHIFTS;
                    continue;
                }
                position += 4;
                std::fprintf(out, "%10.6f", static_cast<double>(ntv2::little_endian_float(bytes)));
                if (i == 3) std::fputs(kLineEnd, out);
            }
            set_progress(state, position, length);
            if (status != ST_OK) return status;
        }
    }
    state.progress.store(0.0, std::memory_order_relaxed);
    // The end value is written with the three-digit exponent "3.33e+032"
    // that grid readers have always been given, whatever this platform's
    // printf does with exponents.
    std::fputs("END      3.33e+032", out);
    std::fputs(kLineEnd, out);
    return ST_OK;
}

// --- Binary output ----------------------------------------------------------

class BinaryWriter {
public:
    explicit BinaryWriter(std::FILE* out) : out_(out) {}

    void text(const char* keyword, const char* value) {
        char record[16];
        std::memcpy(record, keyword, 8);
        std::memcpy(record + 8, value, 8);
        std::fwrite(record, 1, sizeof record, out_);
    }
    void integer(const char* keyword, std::int32_t value) {
        unsigned char record[16] = {};
        std::memcpy(record, keyword, 8);
        ntv2::put_little_endian(record + 8, static_cast<std::uint32_t>(value), 4);
        std::fwrite(record, 1, sizeof record, out_);
    }
    void real(const char* keyword, double value) {
        unsigned char record[16];
        std::memcpy(record, keyword, 8);
        ntv2::put_little_endian(record + 8, std::bit_cast<std::uint64_t>(value), 8);
        std::fwrite(record, 1, sizeof record, out_);
    }
    void node(const float (&values)[4]) {
        unsigned char record[16];
        for (int i = 0; i < 4; ++i) ntv2::put_little_endian(record + 4 * i, std::bit_cast<std::uint32_t>(values[i]), 4);
        std::fwrite(record, 1, sizeof record, out_);
    }

private:
    std::FILE* out_;
};

int export_to_binary(GridState& state, std::FILE* out) {
    const GridFileRecord& g = *state.grid;
    const bool radians = ntv2::is_radians(g.GS_TYPE);
    BinaryWriter write(out);
    write.integer("NUM_OREC", g.NUM_OREC);
    write.integer("NUM_SREC", g.NUM_SREC);
    write.integer("NUM_FILE", g.NUM_FILE);
    write.text("GS_TYPE ", g.GS_TYPE);
    write.text("VERSION ", g.VERSION);
    write.text("SYSTEM_F", g.SYSTEM_F);
    write.text("SYSTEM_T", g.SYSTEM_T);
    write.real("MAJOR_F ", g.MAJOR_F);
    write.real("MINOR_F ", g.MINOR_F);
    write.real("MAJOR_T ", g.MAJOR_T);
    write.real("MINOR_T ", g.MINOR_T);

    GridFile& source = *state.grid_file;
    const std::int64_t length = source.length();
    for (const SubGridRecord& s : state.sub_grids) {
        write.text("SUB_NAME", s.SUB_NAME);
        write.text("PARENT  ", s.PARENT);
        write.text("CREATED ", s.CREATED);
        write.text("UPDATED ", s.UPDATED);
        write.real("S_LAT   ", in_source_units(s.S_LAT, radians));
        write.real("N_LAT   ", in_source_units(s.N_LAT, radians));
        write.real("E_LONG  ", in_source_units(s.E_LONG, radians));
        write.real("W_LONG  ", in_source_units(s.W_LONG, radians));
        write.real("LAT_INC ", in_source_units(s.LAT_INC, radians));
        write.real("LONG_INC", in_source_units(s.LONG_INC, radians));
        write.integer("GS_COUNT", s.GS_COUNT);

        // The source cannot be positioned at the sub-grid's first node line.
        std::int64_t position = s.node_position;
        if (position < 0) return ST_INPUT_NOT_OPENED;
        for (std::int32_t node = 0; node < s.GS_COUNT; ++node) {
            const std::string line = source.read_line(position, ntv2::kLineLimit);
            position += static_cast<std::int64_t>(line.size());
            float values[4];
            if (!ntv2::parse_node_line(line, values)) return ST_ASCII_SHIFTS;
            write.node(values);
            set_progress(state, position, length);
        }
    }
    state.progress.store(0.0, std::memory_order_relaxed);
    write.real("END     ", ntv2::kEndValue);
    return ST_OK;
}

using Exporter = int (*)(GridState&, std::FILE*);

void run_export(Exporter exporter, const char* grid_file, const char* file_type, const char* output_file,
                int32_t* status) {
    GridState& state = grid_state();
    const CNumberLocale decimal_point;
    int result = ST_GRID_NOT_OPENED;
    try {
        std::unique_ptr<common::ReplacingFile> output;
        result = begin_export(state, grid_file, file_type, output_file, output);
        if (result == ST_OK && output) {
            result = exporter(state, output->file());
            // A grid cut short by a full disk must not be reported as written.
            if (result == ST_OK && !output->commit()) result = ST_OUTPUT_NOT_CREATED;
        }
    } catch (...) {
        result = ST_OUTPUT_NOT_CREATED;
    }
    if (status != nullptr) *status = result;
}

}  // namespace
}  // namespace meltro

extern "C" {

MELTRO_API void MELTRO_ExportToAscii(const char* grid_file, const char* file_type, const char* output_file,
                                     int32_t* status) {
    meltro::run_export(meltro::export_to_ascii, grid_file, file_type, output_file, status);
}

MELTRO_API void MELTRO_ExportToBinary(const char* grid_file, const char* file_type, const char* output_file,
                                      int32_t* status) {
    meltro::run_export(meltro::export_to_binary, grid_file, file_type, output_file, status);
}

}  // extern "C"
