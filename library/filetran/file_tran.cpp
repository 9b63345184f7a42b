// MELTRO_FileTran: the transformation of one points file from end to end -
// its files and grid, the output header, the records line by line, the
// log of every failure, the counts and the progress.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "filetran/csv_file.h"
#include "filetran/datum_change.h"
#include "filetran/file_types.h"
#include "filetran/formatted_text_file.h"
#include "filetran/input_progress.h"
#include "filetran/kif_file.h"
#include "filetran/line_reader.h"
#include "filetran/local_time_text.h"
#include "filetran/man_file.h"
#include "filetran/output_header.h"
#include "filetran/point_file_run.h"
#include "filetran/point_files.h"
#include "filetran/record_text.h"
#include "filetran/res_file.h"
#include "filetran/run_log.h"
#include "geodesy/grid_state.h"
#include "grid/grid_open.h"
#include "meltro.h"

namespace meltro {
namespace {

// How the driver reads the records of one family of points files.
struct RecordFamily {
    int (*read)(PointFileRun&, std::string_view);
    // Longest line, line end included, that a record keeps of its line: the
    // rest of a longer line is read past, never taken for another record.
    // CSV lines are instead cut down field by field (read_csv_line).
    std::size_t line_limit;
    bool csv_fields;
    // Formatted text and CSV records are read as text up to a NUL byte (as
    // the log shows them); a blank line fails without a log entry; a point
    // outside the grid, transformed with the 7-parameter set, gets the NOTE
    // line after its report.  The other families report every failure and
    // keep every byte of their lines, which their writers copy.
    bool transforms_outside_grid;
};

constexpr RecordFamily kFormattedText{read_formatted_text_record, 149, false, true};
constexpr RecordFamily kCsv{read_csv_record, kCsvLineLimit, true, true};
constexpr RecordFamily kMan{read_man_record, 999, false, false};
constexpr RecordFamily kRes{read_res_record, 149, false, false};

constexpr const char* kParameterNote = "NOTE: A 7-Parameter transformation has been performed.\n\n";

// The log quotes at most this many characters of a record, and its line end.
constexpr std::size_t kQuotedLength = 149;

std::string quoted_record(std::string_view line) {
    if (line.size() <= kQuotedLength + 1) return std::string(line);
    std::string quote(line.substr(0, kQuotedLength));
    if (line.back() == '\n') quote += '\n';
    return quote;
}

// The line loop of every family but KIF: each record is given the input
// datum and handed to its reader, and each failure is reported.
void read_point_records(PointFileRun& run, LineReader& lines, std::int64_t length, const RecordFamily& family,
                        RunLog& log) {
    std::string record;
    std::string long_line_quote;
    auto next = [&] {
        if (family.csv_fields) return read_csv_line(lines, record, long_line_quote);
        return lines.read_record(record, family.line_limit);
    };
    while (next()) {
        publish_progress(run.grid, lines.consumed(), length);
        run.point.datum = run.record.input_datum;
        const std::string_view line = family.transforms_outside_grid ? std::string_view(record.c_str()) : record;
        if (family.read(run, line) != 0) continue;
        const std::string quote = quoted_record(long_line_quote.empty() ? record : long_line_quote);
        if (!family.transforms_outside_grid) {
            log.report_record(quote.c_str());
            continue;
        }
        if (line != "\n") log.report_record(quote.c_str());
        if (run.record.status == ST_OUTSIDE_GRID) log.write(kParameterNote);
    }
}

// An empty grid path, or the text the programs pass when no grid is chosen.
bool names_no_grid(std::string_view grid_path) { return grid_path.empty() || grid_path == kNoGridSpecified; }

void write_header(GridState& state, FileTranRecord& record, std::string_view grid_path, OutputFile& output) {
    const std::int32_t mode = state.file_header_mode.load(std::memory_order_relaxed);
    if (mode == 1) {
        apply_default_title(record);
        output.write(output_header(record, grid_path, local_time_text(kLogDateFormat)));
    } else if (mode == 2) {
        output.write("\n");
    }
}

int transform_points_file(GridState& state, const char* grid_path, const char* grid_type,
                          FileTranRecord& record) {
    state.input_offset.store(0, std::memory_order_relaxed);
    state.progress.store(0.0, std::memory_order_relaxed);
    record.points_transformed = 0;
    record.points_read = 0;
    record.points_transformed_grid = 0;
    record.status = ST_OK;
    RunLog log(record, grid_path);

    const std::string input_path(record_text(record.input_file));
    const std::string output_path(record_text(record.output_file));

    // A datum the engine does not know is the caller's own mistake, as a
    // grid file given for the input is: refused before any file is opened.
    if (!is_file_datum(record.input_datum)) return record.status = ST_INPUT_TYPE, 0;
    if (!is_file_datum(record.output_datum)) return record.status = ST_OUTPUT_TYPE, 0;

    const std::unique_ptr<InputFile> input = InputFile::open(input_path);
    if (!input) return log.report(ST_INPUT_NOT_OPENED), 0;
    // Writing the output replaces it: when it is the input itself, under
    // this or another path, the points would be lost.
    if (input->is_same_file_as(output_path)) return log.report(ST_OUTPUT_NOT_CREATED), 0;

    // Everything the run needs is checked before the output is created, so
    // that a run that cannot start leaves an existing output as it was.
    // The engine compares grid paths exactly: a path differing in letter
    // case names another file on a case-sensitive file system.
    try {
        // GDA94 and GDA2020 are a similarity apart: a run between them that
        // names no grid needs none, and leaves none open.
        if (is_gda2020_step_alone(record) && names_no_grid(grid_path)) close_grid(state);
        else record.status = open_grid(state, grid_path, grid_type, PathComparison::Exact);
    } catch (...) {
        close_grid(state);  // an index half built is no grid
        record.status = ST_GRID_NOT_OPENED;
    }
    if (record.status > 0) return log.report(record.status), 0;
    // Nor may the output replace the grid it is transformed with.
    if (is_open_grid_file(state, output_path)) return log.report(ST_OUTPUT_NOT_CREATED), 0;

    const FileType input_type = classify_file_type(record_text(record.input_type));
    const FileType output_type = classify_file_type(record_text(record.output_type));
    if (input_type == FileType::Unknown) return log.report(ST_INPUT_TYPE), 0;
    if (output_type == FileType::Unknown) return log.report(ST_OUTPUT_TYPE), 0;
    // A grid file is no points file; the caller knows its own mistake.
    if (input_type == FileType::AsciiGrid || input_type == FileType::BinaryGrid)
        return record.status = ST_INPUT_TYPE, 0;

    const std::unique_ptr<OutputFile> output = OutputFile::create(output_path);
    if (!output) return log.report(ST_OUTPUT_NOT_CREATED), 0;

    if (has_output_header(output_type)) write_header(state, record, grid_path, *output);

    LineReader lines(input->stream());
    PointFileRun run{state, record, *output, output_type};
    bool completed = true;
    switch (input_type) {
        case FileType::FormattedText:
            read_point_records(run, lines, input->length(), kFormattedText, log);
            break;
        case FileType::Csv:
            read_point_records(run, lines, input->length(), kCsv, log);
            break;
        case FileType::Kif:
            // All or nothing: the branch reports its own failure.
            completed = transform_kif_file(run, lines, input->length(), log, grid_path) == 1;
            break;
        case FileType::Man:
            read_point_records(run, lines, input->length(), kMan, log);
            break;
        case FileType::Res:
            read_point_records(run, lines, input->length(), kRes, log);
            break;
        case FileType::AsciiGrid:
        case FileType::BinaryGrid:
        case FileType::Asd:
        case FileType::Unknown:
            break;
    }

    // A run that could not read its whole input, or write its whole output,
    // has not transformed the file; its output is not kept.
    if (lines.failed()) return log.report(ST_INPUT_NOT_OPENED), 0;
    if (!completed) {
        // An extract without data is copied whole, and says so: that copy
        // is the output.  Any other KIF failure leaves the file half done.
        if (record.status == ST_DCDB_EMPTY && !output->commit()) return log.report(ST_OUTPUT_NOT_CREATED), 0;
        return 0;
    }
    if (!output->commit()) return log.report(ST_OUTPUT_NOT_CREATED), 0;
    state.progress.store(0.0, std::memory_order_relaxed);
    return 1;
}

}  // namespace
}  // namespace meltro

extern "C" MELTRO_API int32_t MELTRO_FileTran(const char* grid_file, const char* grid_type,
                                              FileTranRecord* record) {
    if (record == nullptr) return 0;
    try {
        return meltro::transform_points_file(meltro::grid_state(), grid_file != nullptr ? grid_file : "",
                                             grid_type != nullptr ? grid_type : "", *record);
    } catch (...) {
        // Only a failed allocation gets here: the files are closed, and the
        // run has not read its input to the end.
        try {
            meltro::RunLog(*record, grid_file != nullptr ? grid_file : "").report(ST_INPUT_NOT_OPENED);
        } catch (...) {
            record->status = ST_INPUT_NOT_OPENED;
        }
        return 0;
    }
}
