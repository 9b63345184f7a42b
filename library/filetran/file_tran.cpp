// MELTRO_FileTran: the transformation of one points file from end to end -
// its files and grid, the output header, the records line by line, the
// log of every failure, the counts and the progress.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "filetran/datum_change.h"
#include "filetran/file_types.h"
#include "filetran/input_progress.h"
#include "filetran/kif_file.h"
#include "filetran/line_reader.h"
#include "filetran/local_time_text.h"
#include "filetran/output_header.h"
#include "filetran/point_file_run.h"
#include "filetran/point_files.h"
#include "filetran/point_records.h"
#include "filetran/record_text.h"
#include "filetran/run_log.h"
#include "grid/grid_open.h"
#include "grid/grid_state.h"
#include "meltro.h"
#include "same_file.h"

namespace meltro {
namespace {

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
    const std::string log_path(record_text(record.log_file));

    // The log is appended to (or, in mode "w", written over) where it
    // stands: as the input it would change the points being read, as the
    // grid the grid, and as the output it would be lost to the output's
    // replacement.  Such a run creates no output, and nothing is written to
    // the log.  (The log's own status would tell the caller the points were
    // transformed and only the log is incomplete.)
    if (common::same_file(log_path, input_path) || common::same_file(log_path, output_path) ||
        (grid_path != nullptr && common::same_file(log_path, grid_path)))
        return record.status = ST_OUTPUT_NOT_CREATED, 0;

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
            read_point_records(run, lines, input->length(), kFormattedTextRecords, log);
            break;
        case FileType::Csv:
            read_point_records(run, lines, input->length(), kCsvRecords, log);
            break;
        case FileType::Kif:
            // All or nothing: the branch reports its own failure.
            completed = transform_kif_file(run, lines, input->length(), log, grid_path) == 1;
            break;
        case FileType::Man:
            read_point_records(run, lines, input->length(), kManRecords, log);
            break;
        case FileType::Res:
            read_point_records(run, lines, input->length(), kResRecords, log);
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
    // The output stands; a log that lacks reports is the run's failure all
    // the same, since the records it names as failed can no longer be found.
    if (!log.complete()) return record.status = ST_LOG_NOT_WRITTEN, 0;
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
