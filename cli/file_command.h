// meltro file: one points file through the library's file transformation
// engine, and the pieces the folder transformation shares with it.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "arguments.h"
#include "meltro.h"
#include "progress.h"
#include "transform_options.h"

namespace meltro::cli {

// The points-file types the engine reads and writes: formatted text ("dat",
// "txt", "prn"), CSV, KIF, man and RES files.
bool is_points_file_type(std::string_view type);

// Why a pair of file types cannot work, in the desktop program's words, or
// none when it can.  The types are shown as typed.
std::optional<std::string> type_pair_refusal(const std::string& input_type, const std::string& output_type);

// The refusal of a file transformation that would change nothing.
std::optional<std::string> same_parameters_refusal(const TransformOptions& options);

// What every file of a run shares.
struct FileRunSetup {
    TransformOptions options;
    std::string grid;
    std::string grid_type;
    std::string log;
    std::string input_type;
    std::string output_type;
};

// The outcome of one file.
struct FileRunResult {
    int32_t result = 0;  // MELTRO_FileTran: 1 read to its end, 0 failed as a whole
    int32_t status = 0;
    int32_t points_read = 0;
    int32_t points_transformed = 0;
    int32_t points_transformed_grid = 0;
    // Records that were not transformed: failed records the engine counts
    // nowhere included, when the input's records could be counted.
    std::int64_t records_failed = 0;

    // Every point transformed, and at least one.
    bool fully_transformed() const { return result != 0 && records_failed == 0 && points_transformed > 0; }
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

// The warning, when there is one, that the AGD datum named with --from or
// --to ("AGD84") is not the datum the grid transforms from (its SYSTEM_F,
// "AGD66" for the bundled grid).  Only for runs that change the datum.
std::optional<std::string> datum_warning(const TransformOptions& options, const std::string& grid);

// The log's line for points far from a forced zone.
std::string log_far_points(std::int64_t count, int zone);

// The log's first lines for a run: the date, the grid and the parameter set.
std::string log_run_header(const FileRunSetup& setup);

int run_file(const Invocation& invocation, std::ostream& out, std::ostream& err, ProgressDisplay& display);

}  // namespace meltro::cli
