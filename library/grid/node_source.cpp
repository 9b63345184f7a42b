#include "grid/node_source.h"

#include "grid/grid_file.h"
#include "grid/ntv2_layout.h"

namespace meltro {
namespace {

// Binary layouts: four little-endian 32-bit floats, 16 bytes a node, the
// nodes of a sub-grid from its node_offset on.
class BinaryNodes final : public NodeSource {
public:
    explicit BinaryNodes(GridFile& file) : NodeSource(ST_BINARY_SHIFTS), file_(file) {}

    bool read(const SubGridRecord& s, const std::int64_t (&numbers)[4], float (&values)[4][4]) const override {
        for (int node = 0; node < 4; ++node) {
            unsigned char bytes[ntv2::kNodeRecordSize];
            const std::int64_t offset = s.node_offset + (numbers[node] - 1) * ntv2::kNodeRecordSize;
            if (!file_.read_exact(offset, bytes, sizeof bytes)) return false;
            for (int i = 0; i < 4; ++i) values[node][i] = ntv2::little_endian_float(bytes + 4 * i);
        }
        return true;
    }

private:
    GridFile& file_;
};

// The ASCII layout: one line of four numbers a node, every line of the
// length measured when the grid was opened, the nodes of a sub-grid from
// its node_position on.
class AsciiNodes final : public NodeSource {
public:
    explicit AsciiNodes(GridFile& file) : NodeSource(ST_ASCII_SHIFTS), file_(file) {}

    bool read(const SubGridRecord& s, const std::int64_t (&numbers)[4], float (&values)[4][4]) const override {
        for (int node = 0; node < 4; ++node) {
            const std::int64_t position = s.node_position + (numbers[node] - 1) * file_.node_line_size;
            if (!ntv2::parse_node_line(file_.read_line(position, ntv2::kLineLimit), values[node])) return false;
        }
        return true;
    }

private:
    GridFile& file_;
};

}  // namespace

std::unique_ptr<const NodeSource> node_source(GridFile& file) {
    if (is_binary(file.layout)) return std::make_unique<BinaryNodes>(file);
    return std::make_unique<AsciiNodes>(file);
}

}  // namespace meltro
