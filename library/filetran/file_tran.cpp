// MELTRO_FileTran: the transformation of one points file from end to end -
// its files and grid, the output header, the records line by line, the
// log of every failure, the counts and the progress.
#include "filetran/file_tran.h"

#include <sched.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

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

// Records read at a time: a few hundred kilobytes of lines, few enough
// turns that they cost nothing beside the records.  A batch of long lines
// (man records run to a thousand characters) ends sooner, at about
// kBatchBytes, so that the batches in hand hold much the same memory
// whatever the family.  A file of no more than a batch is done on the
// engine's thread alone.
constexpr std::size_t kBatchRecords = 4096;
constexpr std::size_t kBatchBytes = 512 * 1024;

// Beyond this many threads the reading and the writing of the batches, one
// thread's at a time, set the pace, and more would only hold more batches.
constexpr std::size_t kMostRecordThreads = 4;

// The processors the process may run on.
std::size_t processors_allowed() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0) return std::thread::hardware_concurrency();
    return static_cast<std::size_t>(CPU_COUNT(&allowed));
}

// The threads a file longer than a batch is shared among, the engine's
// own included: one for each processor the process may run on.
std::size_t record_threads() { return std::clamp<std::size_t>(processors_allowed(), 1, kMostRecordThreads); }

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

// The records of the input, by its family; false when a cadastral file
// could not be transformed as a whole (it reports its own failure).
bool transform_records(PointFileJob& job, LineReader& lines, std::int64_t length, FileType input_type, RunLog& log,
                       const RecordLoopOptions& loop, const char* grid_path) {
    switch (input_type) {
        case FileType::FormattedText:
            read_point_records(job, lines, length, kFormattedTextRecords, log, loop);
            return true;
        case FileType::Csv:
            read_point_records(job, lines, length, kCsvRecords, log, loop);
            return true;
        case FileType::Kif:
            // All or nothing: the branch reports its own failure.
            return transform_kif_file(job, lines, length, log, grid_path) == 1;
        case FileType::Man:
            read_point_records(job, lines, length, kManRecords, log, loop);
            return true;
        case FileType::Res:
            read_point_records(job, lines, length, kResRecords, log, loop);
            return true;
        case FileType::AsciiGrid:
        case FileType::BinaryGrid:
        case FileType::Asd:
        case FileType::Unknown:
            break;
    }
    return true;
}

// The run, which may throw (out of memory).
int run_points_file(GridState& state, const char* grid_path, const char* grid_type, FileTranRecord& record,
                    const RecordLoopOptions& loop) {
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
    PointFileJob job{state, record, *output, output_type};
    bool completed = true;
    // The grid record shows the working values of the run's last point,
    // as after that point given to the point functions: also when the run
    // stops part way.
    const auto show_work = [&] {
        if (state.grid) show_working_values(job.work, *state.grid);
    };
    try {
        completed = transform_records(job, lines, input->length(), input_type, log, loop, grid_path);
    } catch (...) {
        show_work();
        throw;
    }
    show_work();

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

RecordLoopOptions record_loop_options() {
    RecordLoopOptions options;
    options.threads = record_threads;
    options.batch_records = kBatchRecords;
    options.batch_bytes = kBatchBytes;
    return options;
}

std::int32_t transform_points_file(GridState& state, const char* grid_file, const char* grid_type,
                                   FileTranRecord& record, const RecordLoopOptions& loop) {
    try {
        return run_points_file(state, grid_file, grid_type, record, loop);
    } catch (...) {
        // Only a failed allocation gets here, on the caller's thread or a
        // helper's: the files are closed, and the run has not read its
        // input to the end.
        try {
            RunLog(record, grid_file).report(ST_INPUT_NOT_OPENED);
        } catch (...) {
            record.status = ST_INPUT_NOT_OPENED;
        }
        return 0;
    }
}

}  // namespace meltro

extern "C" MELTRO_API int32_t MELTRO_FileTran(const char* grid_file, const char* grid_type,
                                              FileTranRecord* record) {
    if (record == nullptr) return 0;
    return meltro::transform_points_file(meltro::grid_state(), grid_file != nullptr ? grid_file : "",
                                         grid_type != nullptr ? grid_type : "", *record, meltro::record_loop_options());
}
