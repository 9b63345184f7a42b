// Grid export: a binary grid written out in the ASCII layout, and an ASCII
// grid written out in the binary layout with 16-byte records.  The source is
// opened through the grid state and streamed node by node, so any grid
// converts in constant memory.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "geodesy/c_number_locale.h"
#include "geodesy/constants.h"
#include "grid/grid_file.h"
#include "grid/grid_open.h"
#include "grid/grid_state.h"
#include "grid/ntv2_layout.h"
#include "meltro.h"
#include "ntv2_records.h"
#include "replacing_file.h"

namespace meltro {
namespace {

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

// --- The records, in the layout of the source's opposite --------------------

common::ntv2::Text8 text8(const char (&field)[9]) {
    common::ntv2::Text8 text;
    std::memcpy(text.data(), field, text.size());
    return text;
}

common::ntv2::Overview overview_of(const GridFileRecord& g) {
    common::ntv2::Overview o;
    o.num_orec = g.NUM_OREC;
    o.num_srec = g.NUM_SREC;
    o.num_file = g.NUM_FILE;
    o.gs_type = text8(g.GS_TYPE);
    o.version = text8(g.VERSION);
    o.system_f = text8(g.SYSTEM_F);
    o.system_t = text8(g.SYSTEM_T);
    o.major_f = g.MAJOR_F;
    o.minor_f = g.MINOR_F;
    o.major_t = g.MAJOR_T;
    o.minor_t = g.MINOR_T;
    o.radians = ntv2::is_radians(g.GS_TYPE);
    return o;
}

common::ntv2::SubGridRecords records_of(const SubGridRecord& s, bool radians) {
    common::ntv2::SubGridRecords r;
    r.name = text8(s.SUB_NAME);
    r.parent = text8(s.PARENT);
    r.created = text8(s.CREATED);
    r.updated = text8(s.UPDATED);
    r.limits = {in_source_units(s.S_LAT, radians),   in_source_units(s.N_LAT, radians),
                in_source_units(s.E_LONG, radians),  in_source_units(s.W_LONG, radians),
                in_source_units(s.LAT_INC, radians), in_source_units(s.LONG_INC, radians)};
    r.gs_count = s.GS_COUNT;
    r.radians = radians;
    return r;
}

void put(std::FILE* out, const std::string& bytes) { std::fwrite(bytes.data(), 1, bytes.size(), out); }

// A binary grid written out in the ASCII layout: its 16-byte node records
// read one by one.
int export_to_ascii(GridState& state, std::FILE* out) {
    const GridFileRecord& g = *state.grid;
    const common::ntv2::Overview overview = overview_of(g);
    // A header value no ASCII line can hold is no value a grid has; a
    // sub-grid the six decimals would make another lattice is refused as
    // the reader would refuse it.
    const std::optional<std::string> header = common::ntv2::ascii_overview(overview);
    if (!header) return ST_GRID_ERROR;
    put(out, *header);
    GridFile& source = *state.grid_file;
    const std::int64_t length = source.length();
    std::string line;
    for (const SubGridRecord& s : state.sub_grids) {
        const std::optional<std::string> sub_grid = common::ntv2::ascii_sub_grid(records_of(s, overview.radians));
        if (!sub_grid) return ST_GRID_ERROR;
        put(out, *sub_grid);
        std::int64_t position = s.node_offset;
        // The source cannot be positioned at the sub-grid's first node.
        if (position < 0) return ST_INPUT_NOT_OPENED;
        for (std::int32_t node = 0; node < s.GS_COUNT; ++node) {
            unsigned char bytes[ntv2::kNodeRecordSize];
            if (!source.read_exact(position, bytes, sizeof bytes)) return ST_BINARY_SHIFTS;
            position += ntv2::kNodeRecordSize;
            common::ntv2::NodeValues values;
            for (int i = 0; i < 4; ++i) values[static_cast<std::size_t>(i)] = ntv2::little_endian_float(bytes + 4 * i);
            // A value no ASCII node line can hold is no shift a grid has.
            if (!common::ntv2::ascii_node(values, line)) return ST_BINARY_SHIFTS;
            put(out, line);
            set_progress(state, position, length);
        }
    }
    state.progress.store(0.0, std::memory_order_relaxed);
    put(out, common::ntv2::ascii_end());
    return ST_OK;
}

// An ASCII grid written out in the binary layout, with 16-byte records: its
// node lines read one by one.
int export_to_binary(GridState& state, std::FILE* out) {
    const GridFileRecord& g = *state.grid;
    const common::ntv2::Overview overview = overview_of(g);
    put(out, common::ntv2::binary_overview(overview));
    GridFile& source = *state.grid_file;
    const std::int64_t length = source.length();
    for (const SubGridRecord& s : state.sub_grids) {
        put(out, common::ntv2::binary_sub_grid(records_of(s, overview.radians)));
        std::int64_t position = s.node_position;
        // The source cannot be positioned at the sub-grid's first node.
        if (position < 0) return ST_INPUT_NOT_OPENED;
        for (std::int32_t node = 0; node < s.GS_COUNT; ++node) {
            const std::string line = source.read_line(position, ntv2::kLineLimit);
            position += static_cast<std::int64_t>(line.size());
            float values[4];
            if (!ntv2::parse_node_line(line, values)) return ST_ASCII_SHIFTS;
            put(out, common::ntv2::binary_node({values[0], values[1], values[2], values[3]}));
            set_progress(state, position, length);
        }
    }
    state.progress.store(0.0, std::memory_order_relaxed);
    put(out, common::ntv2::binary_end());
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
