// meltro file: one points file through the library's file transformation
// engine, and the pieces the folder transformation shares with it.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "arguments.h"
#include "file_outcome.h"
#include "meltro.h"
#include "progress.h"
#include "transform_options.h"
#include "transformation_log.h"

namespace meltro::cli {

// The points-file types the engine reads and writes: formatted text ("dat",
// "txt", "prn"), CSV, KIF, man and RES files.
bool is_points_file_type(std::string_view type);

// Why a pair of file types cannot work, in the desktop program's words, or
// none when it can.  The types are shown as typed.
std::optional<std::string> type_pair_refusal(const std::string& input_type, const std::string& output_type);

// The refusal of a file transformation that would change nothing.
std::optional<std::string> same_parameters_refusal(const TransformOptions& options);

// The refusal of --grid2 in a file run between AGD and GDA2020: the engine
// takes one grid a run, so such a run goes in two steps through GDA94; the
// text, two lines, shows them, with `command` ("file" or "folder").
std::optional<std::string> grid2_refusal(const TransformOptions& options, const std::string& command);

// What every file of a run shares.
struct FileRunSetup {
    TransformOptions options;
    // The grid the engine is given: the AGD - GDA94 grid for a run from or
    // to AGD; the GDA94 -> GDA2020 grid (--grid2) for a GDA94 <-> GDA2020
    // run that names one.
    std::string grid;
    std::string grid_type;
    std::string log;
    std::string input_type;
    std::string output_type;
};

// The outcome of one file: the engine's, told as every front end tells it
// (file_outcome.h), and what the tool reads from the run's log.
struct FileRunResult : common::FileOutcome {
    // Records whose carried text was cut to fit the columns of the output,
    // as the run's log entries count them.
    std::int64_t texts_cut = 0;
};

// The file transformation record for one file.  Throws RunFailure when a
// path is longer than the record holds.
FileTranRecord make_file_record(const FileRunSetup& setup, const std::string& input, const std::string& output);

// Records failed, from the engine's counts and the records of the input.
std::int64_t records_failed(const FileTranRecord& record, std::optional<std::int64_t> input_records);

// What a run through standard input or output adds to transform_file.
struct TransformHooks {
    // Called once the engine has returned (stops the relays).
    std::function<void()> after_engine;
    // The records of an input that is not counted from its file; called
    // after `after_engine`.
    std::function<std::optional<std::int64_t>()> input_records;
};

// Transforms one file on a worker thread, showing `percent` on the display
// meanwhile.
FileRunResult transform_file(const FileRunSetup& setup, const std::string& input, const std::string& output,
                             ProgressDisplay& display, const std::function<int()>& percent,
                             const std::string& label, const TransformHooks* hooks = nullptr);

// Chooses and checks the grids of a file or folder run before anything is
// written, and the 7-parameter set: sets `grid`, `grid_type` and
// `options.parameters` of the setup.  Throws UsageError for grids in the
// wrong place and RunFailure for a --grid2 that is no GDA94 -> GDA2020 grid
// or that an AGD <-> GDA2020 run cannot take.
void choose_run_grids(FileRunSetup& setup, const std::string& command);

// The printed name of how a run takes the step between GDA94 and GDA2020.
std::string gda2020_step_text(const FileRunSetup& setup);

// The warning, when there is one, that the AGD datum named with --from or
// --to ("AGD84") is not the datum the grid transforms from (its SYSTEM_F,
// "AGD66" for the bundled grid).  Only for runs that change the datum.
std::optional<std::string> datum_warning(const TransformOptions& options, const std::string& grid);

// The note, for a GDA94 <-> GDA2020 run that names --grid, that the AGD -
// GDA94 grid is not used.
std::optional<std::string> unused_grid_note(const TransformOptions& options);

// The log's line for points far from a forced zone.
std::string log_far_points(std::int64_t count, int zone);

// The warning of a run whose output cut carried texts to fit its columns:
// "2 records had a text cut to fit the columns of the output".
std::string texts_cut_text(std::int64_t count);

// The log's first lines for a run: the date, the grid and the parameter set.
std::string log_run_header(const FileRunSetup& setup);

// The opening of a file or folder run once nothing stops it: the warning
// of an AGD datum the grid does not transform from (`datum_note`, from
// datum_warning) and the note of a grid the run does not use, on standard
// error; then the log's first lines.  Throws RunFailure when the log cannot
// take them.
void open_run(const FileRunSetup& setup, const std::optional<std::string>& datum_note, TransformationLog& log,
              std::ostream& err);

int run_file(const Invocation& invocation, std::ostream& out, std::ostream& err, ProgressDisplay& display);

}  // namespace meltro::cli
