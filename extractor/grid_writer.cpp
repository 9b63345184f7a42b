/*
 * Turns a plan into a grid file: an overview header, then for each planned sub-grid its header and
 * node rows, then an end record or line. write_extraction refuses an empty plan or the source as
 * output, streams the grid into a temporary file through write_grid, and gives it its name with
 * keep_as as the last step. output_size builds the same header texts without writing them, so a
 * change to what write_grid emits must be made there too. Node rows are read from the SourceGrid
 * one at a time, which moves that object's stream.
 */
#include "grid_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

#include "c_numbers.h"
#include "ntv2_records.h"
#include "replacing_file.h"
#include "same_file.h"

namespace meltro::extract {
namespace {

constexpr std::int64_t kNodeLineSize = 42;  // four "%10.6f" fields, CR, LF
constexpr std::int64_t kRecordSize = 16;

common::ntv2::Overview overview_of(const GridHeaders& g, std::size_t sub_grids) {
    common::ntv2::Overview o;
    o.num_orec = g.num_orec;
    o.num_srec = g.num_srec;
    // The plan's count, not the source's: the output holds only the sub-grids kept.
    o.num_file = static_cast<std::int32_t>(sub_grids);
    o.gs_type = g.gs_type;
    o.version = g.version;
    o.system_f = g.system_f;
    o.system_t = g.system_t;
    o.major_f = g.major_f;
    o.minor_f = g.minor_f;
    o.major_t = g.major_t;
    o.minor_t = g.minor_t;
    o.radians = g.radians();
    return o;
}

// A cropped sub-grid's header: the source's texts, the crop's limits.
common::ntv2::SubGridRecords records_of(const GridHeaders& g, const SubGridCrop& crop) {
    // The index is not checked, so the plan must have been made from these headers.
    const SubGridHeader& s = g.sub_grids[crop.source];
    common::ntv2::SubGridRecords r;
    r.name = s.name;
    r.parent = s.parent;
    r.created = s.created;
    r.updated = s.updated;
    r.limits = crop.raw;
    r.gs_count = crop.gs_count();
    r.radians = g.radians();
    return r;
}

// A header the ASCII layout cannot hold: a value whose line would be
// longer than a reader reads, or limits that six decimals would make
// another lattice.
[[noreturn]] void too_wide(const std::string& what) {
    throw GridError(what + " cannot be written in the ASCII layout (six decimals, lines of " +
                    std::to_string(common::kNtv2LineLimit) +
                    " characters) without becoming another grid; write the region as a binary grid (.gsb).");
}

// The binary text always exists; the ASCII one comes back empty when a value does not fit, and
// that ends the run in too_wide, which never returns.
std::string overview_text(const GridHeaders& g, std::size_t sub_grids, bool ascii, const std::string& path) {
    const common::ntv2::Overview o = overview_of(g, sub_grids);
    if (!ascii) return common::ntv2::binary_overview(o);
    std::optional<std::string> text = common::ntv2::ascii_overview(o);
    if (!text) too_wide("The overview header of " + path);
    return std::move(*text);
}

std::string sub_grid_text(const GridHeaders& g, const SubGridCrop& crop, bool ascii, const std::string& path) {
    const common::ntv2::SubGridRecords r = records_of(g, crop);
    if (!ascii) return common::ntv2::binary_sub_grid(r);
    std::optional<std::string> text = common::ntv2::ascii_sub_grid(r);
    if (!text) too_wide("Sub-grid " + trimmed(r.name) + " of " + path);
    return std::move(*text);
}

std::string end_text(bool ascii) { return ascii ? common::ntv2::ascii_end() : common::ntv2::binary_end(); }

// The extracted grid, written beside the output and moved into place when
// complete as every output is: a stopped or failed extraction replaces
// nothing.
class ExtractedGrid {
public:
    explicit ExtractedGrid(const std::string& output) {
        int error = 0;
        file_ = common::ReplacingFile::open(output, error);
        if (!file_)
            throw GridError("The output file " + output + " cannot be created: " + std::strerror(error) + ".");
    }
    std::FILE* file() { return file_->file(); }

    // Completes the file under the name `output`.
    void keep_as(const std::string& output) {
        // Flushing first brings out errors still waiting in the stream's buffer; ferror then also
        // catches any earlier fwrite that failed, since write_grid does not look at each result.
        const bool written = std::fflush(file()) == 0 && std::ferror(file()) == 0;
        // commit is reached only after a full write, so a short file never takes the output's
        // name.
        if (written && file_->commit()) return;
        const int error = file_->error();
        // The disk can also turn out full, over quota or faulty during commit, so those codes get
        // the same message as a failed write.
        if (!written || error == ENOSPC || error == EDQUOT || error == EFBIG || error == EIO)
            throw GridError("The output file " + output + " could not be written completely (is the disk full?).");
        throw GridError("The output file " + output + " cannot be created: " + std::strerror(error) + ".");
    }

private:
    std::unique_ptr<common::ReplacingFile> file_;
};

}  // namespace

OutputLayout output_layout_of(const std::string& path) {
    if (is_binary_path(path)) return OutputLayout::Binary;
    if (is_ascii_path(path)) return OutputLayout::Ascii;
    throw GridError("The output " + path + " must be named .gsb (binary grid) or .asc (ASCII grid).");
}

std::int64_t output_size(const GridHeaders& g, const ExtractionPlan& plan, OutputLayout layout) {
    const common::CNumbers c_numbers;
    const bool ascii = layout == OutputLayout::Ascii;
    // A header the ASCII layout cannot hold counts as nothing: writing
    // refuses it.
    const auto size_of = [](const std::optional<std::string>& text) {
        return static_cast<std::int64_t>(text ? text->size() : 0);
    };
    const common::ntv2::Overview overview = overview_of(g, plan.sub_grids.size());
    std::int64_t size = ascii ? size_of(common::ntv2::ascii_overview(overview))
                              : size_of(common::ntv2::binary_overview(overview));
    for (const SubGridCrop& crop : plan.sub_grids) {
        const common::ntv2::SubGridRecords r = records_of(g, crop);
        size += ascii ? size_of(common::ntv2::ascii_sub_grid(r)) : size_of(common::ntv2::binary_sub_grid(r));
        // The count is widened to 64 bits before the product. A block of 3 rows by 4 columns adds
        // 12 nodes: 12 * 42 = 504 bytes in ASCII, 12 * 16 = 192 in binary.
        size += static_cast<std::int64_t>(crop.gs_count()) * (ascii ? kNodeLineSize : kRecordSize);
    }
    return size + static_cast<std::int64_t>(end_text(ascii).size());
}

void write_grid(SourceGrid& source, const ExtractionPlan& plan, std::FILE* out, OutputLayout layout,
                const ProgressReport& progress) {
    const common::CNumbers c_numbers;
    const GridHeaders& g = source.headers();
    const bool ascii = layout == OutputLayout::Ascii;
    // Results are not tested here: a failed write leaves the stream's error flag set, for whoever
    // owns the stream to test at the end, as keep_as does.
    const auto write = [out](const std::string& bytes) { std::fwrite(bytes.data(), 1, bytes.size(), out); };

    std::int64_t total = 0, done = 0;
    // Nodes of all blocks, counted first so that progress is a share of the whole extraction and
    // not of one sub-grid.
    for (const SubGridCrop& crop : plan.sub_grids) total += crop.gs_count();

    write(overview_text(g, plan.sub_grids.size(), ascii, source.path()));
    std::vector<NodeValues> nodes;
    std::vector<unsigned char> records;
    std::string text, line;
    for (const SubGridCrop& crop : plan.sub_grids) {
        const SubGridHeader& s = g.sub_grids[crop.source];
        write(sub_grid_text(g, crop, ascii, source.path()));
        // Rows count in the source's lattice, from the south: first_row 5 with rows 3 copies
        // source rows 5, 6 and 7.
        for (int row = crop.first_row; row < crop.first_row + crop.rows; ++row) {
            if (ascii) {
                source.read_row(crop.source, row, crop.first_column, crop.columns, nodes);
                text.clear();
                for (const NodeValues& node : nodes) {
                    if (!common::ntv2::ascii_node(node, line))
                        throw GridError("A node of sub-grid " + trimmed(s.name) + " in " + source.path() +
                                        " holds a value too large for the ten characters of the ASCII layout; "
                                        "write the region as a binary grid (.gsb).");
                    text += line;
                }
                write(text);
            } else {
                // Binary to binary copies the node records byte for byte.
                source.read_row_records(crop.source, row, crop.first_column, crop.columns, records);
                std::fwrite(records.data(), 1, records.size(), out);
            }
            done += crop.columns;
            // Asked after each row, so a stop takes effect within one row. The test of total
            // avoids a division by zero when the blocks have no columns.
            if (progress && !progress(total > 0 ? 100.0 * static_cast<double>(done) / static_cast<double>(total) : 100.0))
                throw GridError("The extraction was stopped; nothing was written.");
        }
    }
    write(end_text(ascii));
}

void write_extraction(SourceGrid& source, const ExtractionPlan& plan, const std::string& output, OutputLayout layout,
                      const ProgressReport& progress) {
    if (plan.empty()) throw GridError("The region meets no sub-grid of " + source.path() + ": there is nothing to write.");
    if (common::same_file(source.path(), output))
        throw GridError("The output " + output + " is the source grid itself; choose another file.");
    ExtractedGrid out(output);
    write_grid(source, plan, out.file(), layout, progress);
    // Reached only if write_grid did not throw; otherwise out is destroyed uncommitted and the
    // output name keeps what it had.
    out.keep_as(output);
}

}  // namespace meltro::extract
