// MELTRO_FileTran: the transformation of one points file from end to end -
// its files and grid, the output header, the records line by line, the
// log of every failure, the counts and the progress.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "filetran/csv_file.h"
#include "filetran/file_types.h"
#include "filetran/formatted_text_file.h"
#include "filetran/line_reader.h"
#include "filetran/local_time_text.h"
#include "filetran/output_header.h"
#include "filetran/point_file_run.h"
#include "filetran/point_files.h"
#include "filetran/record_text.h"
#include "filetran/status_message.h"
#include "geodesy/grid_state.h"
#include "grid/grid_open.h"
#include "meltro.h"

namespace meltro {
namespace {

// Longest line, line end included, that one record of a formatted text,
// CSV or RES file holds; a longer line is read in pieces of this length.
constexpr std::size_t kPointLineLimit = 149;

constexpr const char* kParameterNote = "NOTE: A 7-Parameter transformation has been performed.\n\n";

// The log of one run: each report composes the library's message for its
// code and appends it (or writes it, in mode "w") through the log writer.
class RunLog {
public:
    RunLog(FileTranRecord& record, std::string_view grid_path)
        : record_(record), path_(record_text(record.log_file)), mode_(record_text(record.log_mode)) {
        messages_.grid_path = grid_path;
        messages_.input_path = record_text(record.input_file);
        messages_.output_path = record_text(record.output_file);
    }

    // Sets the record's status to `code` and logs its message.
    void report(int code, const char* line = nullptr) {
        record_.status = code;
        messages_.compose(code, line);
        write(messages_.message.c_str());
    }

    // Logs the message of the record's status for `line`.
    void report_record(const char* line) {
        messages_.compose(record_.status, line);
        write(messages_.message.c_str());
    }

    // A failed log write does not stop the run.
    void write(const char* text) { MELTRO_PrintLogFile(path_.c_str(), mode_.c_str(), text); }

private:
    FileTranRecord& record_;
    StatusMessage messages_;
    std::string path_;
    std::string mode_;
};

// Publishes how far the run has read, for a progress bar on another thread.
void publish_progress(GridState& state, std::int64_t consumed, std::int64_t length) {
    const std::int64_t offset_limit = std::numeric_limits<std::int32_t>::max();
    state.input_offset.store(static_cast<std::int32_t>(std::min(consumed, offset_limit)),
                             std::memory_order_relaxed);
    state.progress.store(length > 0 ? static_cast<double>(consumed) / static_cast<double>(length) * 100.0 : 0.0,
                         std::memory_order_relaxed);
}

using RecordReader = int (*)(PointFileRun&, std::string_view);

// The line loop of formatted text and CSV files.  A failed record is logged
// with its line, except a blank line (exactly a line end), which the
// readers fail without comment; a point transformed outside the grid gets
// the NOTE line after its report.
void read_point_records(PointFileRun& run, LineReader& lines, std::int64_t length, RecordReader reader,
                        RunLog& log) {
    std::string piece;
    while (lines.read_piece(piece, kPointLineLimit)) {
        publish_progress(run.grid, lines.consumed(), length);
        run.point.datum = run.record.input_datum;
        // A NUL byte ends the record's text, as it ends the line's text in
        // the log.
        const std::string_view line(piece.c_str());
        if (reader(run, line) != 0) continue;
        if (line != "\n") log.report_record(piece.c_str());
        if (run.record.status == ST_OUTSIDE_GRID) log.write(kParameterNote);
    }
}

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

    const std::unique_ptr<InputFile> input = InputFile::open(input_path);
    if (!input) return log.report(ST_INPUT_NOT_OPENED), 0;
    // Creating the output empties it: when it is the input itself, under
    // this or another path, the points would be lost before they are read.
    if (input->is_same_file_as(output_path)) return log.report(ST_OUTPUT_NOT_CREATED), 0;
    const std::unique_ptr<OutputFile> output = OutputFile::create(output_path);
    if (!output) return log.report(ST_OUTPUT_NOT_CREATED), 0;

    // The engine compares grid paths exactly: a path differing in letter
    // case names another file on a case-sensitive file system.
    try {
        record.status = open_grid(state, grid_path, grid_type, PathComparison::Exact);
    } catch (...) {
        close_grid(state);  // an index half built is no grid
        record.status = ST_GRID_NOT_OPENED;
    }
    if (record.status > 0) return log.report(record.status), 0;

    const FileType input_type = classify_file_type(record_text(record.input_type));
    const FileType output_type = classify_file_type(record_text(record.output_type));
    if (input_type == FileType::Unknown) return log.report(ST_INPUT_TYPE), 0;
    if (output_type == FileType::Unknown) return log.report(ST_OUTPUT_TYPE), 0;

    if (has_output_header(output_type)) write_header(state, record, grid_path, *output);

    LineReader lines(input->stream());
    PointFileRun run{state, record, *output, output_type};
    switch (input_type) {
        case FileType::FormattedText:
            read_point_records(run, lines, input->length(), read_formatted_text_record, log);
            break;
        case FileType::Csv:
            read_point_records(run, lines, input->length(), read_csv_record, log);
            break;
        case FileType::AsciiGrid:
        case FileType::BinaryGrid:
            // A grid file is no points file; the caller knows its own mistake.
            record.status = ST_INPUT_TYPE;
            return 0;
        case FileType::Kif:
        case FileType::Man:
        case FileType::Res:
            // Recognised, but their readers are not part of the engine yet:
            // nothing is read from them.
        case FileType::Asd:
        case FileType::Unknown:
            break;
    }

    // A run that could not read its whole input, or write its whole output,
    // has not transformed the file.
    if (lines.failed()) return log.report(ST_INPUT_NOT_OPENED), 0;
    if (!output->close()) return log.report(ST_OUTPUT_NOT_CREATED), 0;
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
