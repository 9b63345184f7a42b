#include "grid/grid_index.h"

#include <climits>
#include <cstring>
#include <strings.h>
#include <vector>

#include "geodesy/constants.h"
#include "grid/grid_file.h"
#include "grid/sub_grid_search.h"
#include "ntv2_headers.h"

namespace meltro {
namespace {

// The reader converts a radian grid's headers with the factor the
// interpolation and the export convert its shifts and limits with.
static_assert(common::kSecondsPerRadian == kSecondsPerRadian);

// The grid file as the shared NTv2 reader reads it: from the bytes held in
// memory where the grid is held, else through the page cache.
class HeldGridBytes final : public common::GridFileBytes {
public:
    explicit HeldGridBytes(GridFile& file) : file_(file) {}
    std::int64_t length() const override { return file_.length(); }
    std::size_t read_at(std::int64_t position, void* out, std::size_t size) override {
        return file_.read_at(position, out, size);
    }
    std::string read_line(std::int64_t position, std::size_t limit) override {
        return file_.read_line(position, limit);
    }
    const char* bytes(std::int64_t position, std::size_t wanted, std::vector<char>& buffer,
                      std::size_t& got) override {
        if (const unsigned char* held = file_.held_bytes(position, wanted)) {
            got = wanted;
            return reinterpret_cast<const char*>(held);
        }
        return GridFileBytes::bytes(position, wanted, buffer, got);
    }

private:
    GridFile& file_;
};

void copy_bounded(char* target, std::size_t capacity, const char* text) {
    std::strncpy(target, text, capacity - 1);
    target[capacity - 1] = '\0';
}

void copy_text(char (&field)[9], const common::Ntv2Text& text) {
    std::memcpy(field, text.data(), text.size());
    field[8] = '\0';
}

// A sub-grid as the record holds it: limits and spacings in arc-seconds,
// and where its nodes start in the file of its layout.
SubGridRecord sub_grid_record(const common::Ntv2SubGrid& s, GridLayout layout) {
    SubGridRecord r{};
    copy_text(r.SUB_NAME, s.name);
    copy_text(r.PARENT, s.parent);
    copy_text(r.CREATED, s.created);
    copy_text(r.UPDATED, s.updated);
    r.S_LAT = s.seconds[common::kSouth];
    r.N_LAT = s.seconds[common::kNorth];
    r.E_LONG = s.seconds[common::kEast];
    r.W_LONG = s.seconds[common::kWest];
    r.LAT_INC = s.seconds[common::kLatitudeSpacing];
    r.LONG_INC = s.seconds[common::kLongitudeSpacing];
    r.GS_COUNT = s.gs_count;
    if (layout == GridLayout::Ascii) r.node_position = s.node_start;
    else r.node_offset = static_cast<std::int32_t>(s.node_start);
    return r;
}

// The status of a grid whose headers the reader refused: nodes cut off are
// a fault of the shifts, anything else of the grid.
int status_of(const common::Ntv2Reading& reading, GridLayout layout) {
    switch (reading.fault) {
        case common::Ntv2Fault::kNone: return ST_OK;
        case common::Ntv2Fault::kNodesCutOff: return layout == GridLayout::Ascii ? ST_ASCII_SHIFTS : ST_BINARY_SHIFTS;
        default: return ST_GRID_ERROR;
    }
}

int read_headers(GridState& state, GridFile& file) {
    GridFileRecord& g = *state.grid;
    HeldGridBytes bytes(file);
    common::Ntv2Headers headers;
    const common::Ntv2Reading reading = common::read_ntv2_headers(bytes, file.layout == GridLayout::Ascii, headers);
    if (headers.layout == common::Ntv2Layout::ObsoleteBinary) file.layout = GridLayout::BinaryObsolete;

    // The record shows what was read, also of a grid refused.
    g.NUM_OREC = headers.num_orec;
    g.NUM_SREC = headers.num_srec;
    g.NUM_FILE = headers.num_file;
    copy_text(g.GS_TYPE, headers.gs_type);
    copy_text(g.VERSION, headers.version);
    copy_text(g.SYSTEM_F, headers.system_f);
    copy_text(g.SYSTEM_T, headers.system_t);
    g.MAJOR_F = headers.major_f;
    g.MINOR_F = headers.minor_f;
    g.MAJOR_T = headers.major_t;
    g.MINOR_T = headers.minor_t;
    for (const common::Ntv2SubGrid& s : headers.sub_grids) {
        // A binary node offset is held in 32 bits.
        if (file.layout != GridLayout::Ascii && s.node_start > INT32_MAX) return ST_GRID_NOT_OPENED;
        state.sub_grids.push_back(sub_grid_record(s, file.layout));
    }
    if (reading && headers.node_line_size > 0) file.node_line_size = headers.node_line_size;
    return status_of(reading, file.layout);
}

}  // namespace

namespace {

// The build, with the file opened by `open_file` once the name and type
// are known to be usable.
template <class OpenFile>
int build(GridState& state, const char* path, const char* type, OpenFile open_file) {
    state.grid = std::make_unique<GridFileRecord>();
    state.sub_grids.clear();
    state.nesting = {};
    state.last_sub_grid_path.clear();
    state.grid_file.reset();
    GridFileRecord& g = *state.grid;
    const char* name = path != nullptr ? path : "";
    copy_bounded(g.file_name, sizeof g.file_name, name);
    copy_bounded(g.file_type, sizeof g.file_type, type != nullptr ? type : "");

    // A binary file is taken for the current layout until its first
    // integer record shows the obsolete one.
    GridLayout layout;
    if (type != nullptr && strcasecmp(type, "asc") == 0) layout = GridLayout::Ascii;
    else if (type != nullptr && strcasecmp(type, "gsb") == 0) layout = GridLayout::BinaryPadded;
    else return ST_GRID_TYPE;

    // A path longer than the record can hold cannot be kept open under its name.
    if (std::strlen(name) >= sizeof g.file_name) return ST_GRID_NOT_OPENED;
    state.grid_file = open_file(name);
    if (!state.grid_file) return ST_GRID_NOT_OPENED;
    state.grid_file->layout = layout;

    const int result = read_headers(state, *state.grid_file);
    g.sub_grids = state.sub_grids.data();
    if (result == ST_OK) state.nesting = nesting_of(state.sub_grids);
    return result;
}

}  // namespace

int build_grid_index(GridState& state, const char* path, const char* type) {
    return build(state, path, type,
                 [&state](const char* name) { return GridFile::open(name, state.paths == GridPaths::Quick); });
}

int build_grid_index(GridState& state, std::unique_ptr<GridFile> file, const char* name, const char* type) {
    return build(state, name, type, [&file](const char*) { return std::move(file); });
}

}  // namespace meltro
