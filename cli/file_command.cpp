#include "file_command.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>

#include "failure_reason.h"
#include "file_plan.h"
#include "file_types.h"
#include "grid_location.h"
#include "log_entries.h"
#include "paths.h"
#include "record_count.h"
#include "run_failure.h"
#include "status_text.h"
#include "stream_relay.h"
#include "tool_lines.h"
#include "transformation_log.h"
#include "zone_check.h"

namespace meltro::cli {
namespace fs = std::filesystem;
namespace {

constexpr std::array<std::string_view, 7> kPointsFileTypes{"dat", "txt", "prn", "csv", "kif", "man", "res"};

// Copies a text into a record field, refusing one that does not fit.
template <std::size_t N>
void copy_field(char (&field)[N], const std::string& text, const char* what) {
    if (text.size() >= N)
        throw RunFailure(std::string("the ") + what + " is longer than " + std::to_string(N - 1) +
                         " characters: " + text);
    std::memcpy(field, text.c_str(), text.size() + 1);
}

std::string formatted(const char* format, int value) {
    char text[128];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The desktop program's summary of one points file in the log.
std::string log_file_summary(const FileRunResult& r) {
    std::string text = formatted("\n>>  %d points were transformed in total. ", r.points_transformed);
    if (r.points_transformed_grid == r.points_transformed) {
        text += "\n";
    } else {
        text += formatted("\n>>  %d points were transformed using the distortion grid.\n",
                          r.points_transformed_grid);
    }
    return text + "\nEnd of points file transformation.\n\n";
}

// The length of a file; none when it cannot be found.
std::optional<std::uintmax_t> file_length(const std::string& path) {
    std::error_code error;
    const std::uintmax_t length = fs::file_size(path, error);
    if (error) return std::nullopt;
    return length;
}

void print_count(std::ostream& out, const char* label, long long value, const std::string& note = {}) {
    char text[96];
    std::snprintf(text, sizeof text, "%-30s%8lld", label, value);
    out << text << note << "\n";
}

// What a file run came to: the engine's outcome, the points written far
// from a forced zone, and what became of standard input and output.
struct FileRunOutcome {
    FileRunResult result;
    std::int64_t far_points = 0;
    // Standard input that could not be read, or standard output that could
    // not be written: the system's error number (0 when none is known).
    std::optional<int> input_error;
    std::optional<int> output_error;
};

// Standard input redirected from a file has a length: what is left of it
// from where it stands.  0 for a pipe or a terminal.
std::int64_t standard_input_length() {
    struct stat status {};
    if (::fstat(STDIN_FILENO, &status) != 0 || !S_ISREG(status.st_mode)) return 0;
    const off_t position = ::lseek(STDIN_FILENO, 0, SEEK_CUR);
    return static_cast<std::int64_t>(status.st_size) - (position > 0 ? position : 0);
}

// Runs the engine on the plan's file, with standard input and output
// relayed through pipes where they stand for a file: their records counted
// and the points written checked against a forced zone on the way.
FileRunOutcome transform_planned_file(const FilePlan& plan, ProgressDisplay& display) {
    const FileRunSetup& setup = plan.setup;
    const TransformOptions& options = setup.options;
    // Points written in a forced zone far from it are counted.
    ZoneCheck zone_check(setup.output_type, options.output_grid ? options.zone : 0, options.output_datum);
    const std::optional<common::RecordRules> rules = common::record_rules(setup.input_type);
    common::RecordCounter counter(rules.value_or(common::RecordRules{true}));
    std::optional<StandardInputRelay> input_relay;
    std::optional<StandardOutputRelay> output_relay;
    // The progress of standard input is the part of it relayed so far (the
    // engine sees only a pipe).
    std::atomic<std::int64_t> relayed{0};
    std::int64_t input_length = 0;
    if (plan.from_stdin) {
        input_length = standard_input_length();
        input_relay.emplace([&](std::string_view bytes) {
            counter.add(bytes);
            relayed.fetch_add(static_cast<std::int64_t>(bytes.size()), std::memory_order_relaxed);
        });
    }
    if (plan.to_stdout) output_relay.emplace([&](std::string_view bytes) { zone_check.add(bytes); });
    TransformHooks hooks;
    hooks.after_engine = [&] {
        if (input_relay) input_relay->stop();
        if (output_relay) output_relay->stop();
    };
    if (plan.from_stdin) hooks.input_records = [&]() -> std::optional<std::int64_t> { return counter.finish(); };
    FileRunOutcome outcome;
    outcome.result =
        transform_file(setup, plan.input_path, plan.output_path, display,
                       [&] {
                           if (!plan.from_stdin) return static_cast<int>(MELTRO_ReturnFileProgress());
                           if (input_length <= 0) return 0;
                           return static_cast<int>(std::min<std::int64_t>(
                               100, relayed.load(std::memory_order_relaxed) * 100 / input_length));
                       },
                       plan.from_stdin ? "standard input" : file_name_text("/" + plan.input), &hooks);
    display.finish();

    if (outcome.result.transformed() && zone_check.active())
        outcome.far_points = plan.to_stdout ? zone_check.finish() : zone_check.count_file(plan.output).value_or(0);
    if (input_relay && input_relay->failed()) outcome.input_error = input_relay->error();
    if (output_relay && output_relay->failed()) outcome.output_error = output_relay->error();
    return outcome;
}

// The log's account of the run, after the engine's own entries.
void log_file_outcome(const FileRunOutcome& outcome, int zone, TransformationLog& log) {
    if (outcome.result.log_incomplete()) log.note_engine_failure();
    if (outcome.far_points > 0) log.append(log_far_points(outcome.far_points, zone));
    log.append(log_file_summary(outcome.result));
}

// The messages of a run that failed as a whole; false when it did not.
bool report_failed_run(const FilePlan& plan, const FileRunOutcome& outcome, const TransformationLog& log,
                       std::ostream& err) {
    auto system_error = [](int error) { return error != 0 ? ": " + std::string(std::strerror(error)) : std::string(); };
    if (outcome.input_error) {
        err << tool_lines("standard input could not be read" + system_error(*outcome.input_error));
        return true;
    }
    if (outcome.output_error) {
        err << tool_lines("standard output could not be written" + system_error(*outcome.output_error));
        return true;
    }
    if (!outcome.result.transformed()) {
        const FileRunSetup& setup = plan.setup;
        err << tool_lines(
            run_failure_text(outcome.result.status, {setup.grid, plan.input_path, plan.output_path, setup.log}));
        if (log.failed()) err << tool_lines(log.failure_text());
        return true;
    }
    return false;
}

// The summary's lines on what moved the points: the distortion grid and the
// 7-parameter set, or for GDA94 <-> GDA2020 alone the grid named with
// --grid2 and the similarity.
void print_transformed_by(std::ostream& summary, const FileRunSetup& setup, const FileRunResult& r) {
    const TransformOptions& options = setup.options;
    const int32_t by_parameters = r.points_transformed - r.points_transformed_grid;
    if (needs_agd_grid(options) || !involves_gda2020(options)) {
        print_count(summary, "  with the distortion grid:", r.points_transformed_grid);
        if (by_parameters > 0)
            print_count(summary, "  with the 7-parameter set:", by_parameters,
                        "  (" + std::string(options.parameters->name) + ")");
    } else if (involves_gda2020(options)) {
        // GDA94 <-> GDA2020 alone: the grid is the one named with --grid2.
        // Without it the similarity moved every point (the engine counts
        // the points no grid failed on).
        if (options.grid2) print_count(summary, "  with the grid (--grid2):", r.points_transformed_grid);
        const int32_t by_similarity = options.grid2 ? by_parameters : r.points_transformed;
        if (by_similarity > 0 || !options.grid2)
            print_count(summary, "  with the similarity:", by_similarity, "  (EPSG 8048)");
    }
}

void print_file_summary(std::ostream& summary, const FilePlan& plan, const FileRunOutcome& outcome) {
    const FileRunSetup& setup = plan.setup;
    const TransformOptions& options = setup.options;
    const FileRunResult& r = outcome.result;
    summary << "Input file:   " << plan.input_shown << "\n";
    summary << "Output file:  " << plan.output_shown << "\n";
    print_count(summary, "Points read:", r.points_read);
    print_count(summary, "Points transformed:", r.points_transformed);
    print_transformed_by(summary, setup, r);
    print_count(summary, "Records not transformed:", r.records_failed);
    if (outcome.far_points > 0)
        print_count(summary, ("Points far from zone " + std::to_string(options.zone) + ":").c_str(),
                    outcome.far_points,
                    "  (more than one zone away; written in zone " + std::to_string(options.zone) + " as asked)");
    if (r.texts_cut > 0)
        print_count(summary, "Texts cut to fit:", r.texts_cut, "  (station names or descriptions; see the log)");
    if (involves_gda2020(options) && needs_agd_grid(options))
        summary << "GDA94 - GDA2020:  " << gda2020_step_text(setup) << "\n";
    summary << "Log file:     " << setup.log << "\n";
}

// The warnings of a run that transformed its file, and its exit status:
// records not transformed, an input without records or nothing transformed
// make it 1, a log that could not take everything 2.
int report_file_status(const FilePlan& plan, const FileRunOutcome& outcome, const TransformationLog& log,
                       std::ostream& err) {
    const FileRunResult& r = outcome.result;
    const int zone = plan.setup.options.zone;
    if (outcome.far_points > 0) err << "meltro: warning: " << far_points_text(outcome.far_points, zone) << "\n";
    // A log that lacks reports is no place to send the user to.
    const std::string see_log = log.failed() ? std::string() : "; see the log file " + plan.setup.log;
    if (r.texts_cut > 0) err << "meltro: warning: " << texts_cut_text(r.texts_cut) << see_log << "\n";
    int status = kAllTransformed;
    if (r.records_failed > 0) {
        err << "meltro: " << r.records_failed << (r.records_failed == 1 ? " record was" : " records were")
            << " not transformed" << see_log << "\n";
        status = kSomeFailed;
    } else if (r.held_no_records()) {
        err << "meltro: " << plan.input_shown << " holds no records; no points were transformed\n";
        status = kSomeFailed;
    } else if (r.points_transformed == 0) {
        err << "meltro: no points were transformed" << see_log << "\n";
        status = kSomeFailed;
    }
    if (log.failed()) {
        err << tool_lines(log.failure_text());
        return kRunFailed;
    }
    return status;
}

}  // namespace

bool is_points_file_type(std::string_view type) {
    return std::find(kPointsFileTypes.begin(), kPointsFileTypes.end(), type) != kPointsFileTypes.end();
}

std::optional<std::string> type_pair_refusal(const std::string& input_typed, const std::string& output_typed) {
    return common::type_pair_refusal(input_typed, output_typed);
}

std::optional<std::string> same_parameters_refusal(const TransformOptions& o) {
    const common::CoordinateForm in{o.input_datum, o.input_grid, o.input_format, o.input_hp};
    const common::CoordinateForm out{o.output_datum, o.output_grid, o.output_format, o.output_hp};
    if (common::same_coordinates(in, out)) return "The input and output coordinate parameters are the same.";
    return std::nullopt;
}

std::optional<std::string> grid2_refusal(const TransformOptions& o, const std::string& command) {
    if (!o.grid2 || !needs_agd_grid(o) || !involves_gda2020(o)) return std::nullopt;
    const std::string from = o.input_datum == MELTRO_AGD ? "agd" : "gda2020";
    const std::string to = o.output_datum == MELTRO_AGD ? "agd" : "gda2020";
    const bool to_2020 = o.output_datum == MELTRO_GDA2020;
    const std::string in = command == "folder" ? "INPUT_DIR" : "INPUT";
    const std::string out = command == "folder" ? "OUTPUT_DIR" : "OUTPUT";
    const std::string step = command == "folder" ? "GDA94_DIR" : "GDA94_FILE";
    // Two lines: why, and the two runs that do it.
    return "--grid2 cannot be used in one " + datum_name(o.input_datum) + " -> " + datum_name(o.output_datum) +
           " " + command + " run: the file engine takes one grid a run, and this run needs the AGD - GDA94 grid "
           "as well; leave out --grid2 (the similarity EPSG 8048 then takes the GDA94 - GDA2020 step) or\n"
           "run it in two steps through GDA94, with the same other options: 'meltro " + command + " --from " + from +
           " --to gda94 " + (to_2020 ? "" : "--grid2 " + *o.grid2 + " ") + in + " " + step + "' then 'meltro " +
           command + " --from gda94 --to " + to + " " + (to_2020 ? "--grid2 " + *o.grid2 + " " : "") + step + " " +
           out + "'";
}

FileTranRecord make_file_record(const FileRunSetup& setup, const std::string& input, const std::string& output) {
    const TransformOptions& o = setup.options;
    FileTranRecord record{};
    copy_field(record.program_title, "Meltro Datum Transformations", "program title");
    copy_field(record.input_file, input, "input file path");
    copy_field(record.input_type, setup.input_type, "input file type");
    copy_field(record.output_file, output, "output file path");
    copy_field(record.output_type, setup.output_type, "output file type");
    copy_field(record.log_file, setup.log, "log file path");
    copy_field(record.log_mode, "a", "log mode");
    record.input_hp = o.input_hp ? 1 : 0;
    record.input_angle_format = o.input_format;
    record.input_datum = o.input_datum;
    record.input_coordinate_type = o.input_grid ? 1 : 0;
    record.output_hp = o.output_hp ? 1 : 0;
    record.output_angle_format = o.output_format;
    record.output_datum = o.output_datum;
    record.output_zone = record_output_zone(o);
    record.parameters = o.parameters->values;
    return record;
}

std::int64_t records_failed(const FileTranRecord& record, std::optional<std::int64_t> input_records) {
    return common::records_failed(record.points_read, record.points_transformed, input_records);
}

FileRunResult transform_file(const FileRunSetup& setup, const std::string& input, const std::string& output,
                             ProgressDisplay& display, const std::function<int()>& percent,
                             const std::string& label, const TransformHooks* hooks) {
    FileTranRecord record = make_file_record(setup, input, output);
    std::optional<std::int64_t> input_records;
    const bool counted_elsewhere = hooks != nullptr && hooks->input_records;
    const std::optional<std::uintmax_t> log_before = file_length(setup.log);
    MELTRO_SetByteOffset();
    // The waiting thread does nothing else while the engine runs: on a
    // machine of two cores any work of its own slows the engine down.
    const int32_t result = run_with_progress(
        [&] { return static_cast<int>(MELTRO_FileTran(setup.grid.c_str(), setup.grid_type.c_str(), &record)); },
        percent, [&] { return label; }, display);
    if (hooks != nullptr && hooks->after_engine) hooks->after_engine();
    const bool log_incomplete = result == 0 && record.status == ST_LOG_NOT_WRITTEN;
    const std::optional<std::uintmax_t> log_after = file_length(setup.log);
    if (counted_elsewhere) {
        input_records = hooks->input_records();
    } else {
        input_records = common::records_to_compare(input, setup.input_type, !log_before || log_after != log_before,
                                                   log_incomplete);
    }
    FileRunResult r;
    static_cast<common::FileOutcome&>(r) = common::file_outcome(result, record, input_records);
    // Each record whose text was cut is an entry of the log; read back only
    // when the run wrote to it.
    if (r.transformed() && log_before && log_after && *log_after > *log_before)
        r.texts_cut = common::count_log_entries(setup.log, *log_before, text_cut_heading()).value_or(0);
    return r;
}

void choose_run_grids(FileRunSetup& setup, const std::string& command) {
    TransformOptions& o = setup.options;
    if (o.grid) refuse_gda2020_grid_as_agd_grid(*o.grid, command);
    if (o.grid2) check_gda2020_grid(*o.grid2);
    // The refusal shows the runs to type instead: no pointer to the help.
    if (auto refusal = grid2_refusal(o, command)) throw RunFailure(*refusal);
    if (involves_gda2020(o) && !needs_agd_grid(o)) {
        // GDA94 <-> GDA2020 alone: the engine takes no grid for the
        // similarity, and the GDA94 -> GDA2020 grid where one is named.
        setup.grid = o.grid2.value_or("");
        setup.grid_type = o.grid2 ? file_type(*o.grid2) : "";
    } else {
        setup.grid = choose_grid(o.grid);
        setup.grid_type = file_type(setup.grid);
    }
    o.parameters = needs_agd_grid(o) ? &parameter_set_for_run(o.parameters, setup.grid)
                                     : (o.parameters != nullptr ? o.parameters : &default_parameter_set());
}

std::string gda2020_step_text(const FileRunSetup& setup) {
    if (setup.options.grid2)
        return "grid " + *setup.options.grid2 + ", outside it the similarity EPSG 8048";
    return "the similarity EPSG 8048 (GDA94 to GDA2020 (1))";
}

std::string log_run_header(const FileRunSetup& setup) {
    std::string text = "\nmeltro " MELTRO_CLI_VERSION ":<< Date >>\n";
    if (needs_agd_grid(setup.options) || !involves_gda2020(setup.options))
        text += "Distortion Grid:    " + setup.grid + "\nTransformation Parameters:    " +
                std::string(setup.options.parameters->name) + "\n";
    if (involves_gda2020(setup.options)) text += "GDA94 - GDA2020:    " + gda2020_step_text(setup) + "\n";
    return text + "\n";
}

std::optional<std::string> datum_warning(const TransformOptions& options, const std::string& grid) {
    if (options.agd_named.empty() || options.input_datum == options.output_datum) return std::nullopt;
    const std::optional<std::string> from = grid_from_system(grid);
    if (!from || lower_case(*from) == lower_case(options.agd_named)) return std::nullopt;
    return options.agd_option + " names " + options.agd_named + ", but the distortion grid " + grid +
           " transforms from " + *from + " (its SYSTEM_F): the points are moved as " + *from + " points";
}

std::optional<std::string> unused_grid_note(const TransformOptions& options) {
    if (!options.grid || needs_agd_grid(options) || !involves_gda2020(options)) return std::nullopt;
    return "a GDA94 <-> GDA2020 run needs no AGD - GDA94 grid; --grid " + *options.grid + " is not used";
}

std::string log_far_points(std::int64_t count, int zone) {
    return ">>  WARNING: " + far_points_text(count, zone) + ".\n";
}

std::string texts_cut_text(std::int64_t count) {
    return std::to_string(count) + (count == 1 ? " record had its" : " records had their") +
           " station name or description cut to fit the columns of the output";
}

void open_run(const FileRunSetup& setup, const std::optional<std::string>& datum_note, TransformationLog& log,
              std::ostream& err) {
    if (datum_note) err << "meltro: warning: " << *datum_note << "\n";
    if (auto note = unused_grid_note(setup.options)) err << "meltro: note: " << *note << "\n";
    MELTRO_SetFileTranHeader(setup.options.header_mode);
    log.start(log_run_header(setup));
    if (datum_note) log.append("WARNING: " + *datum_note + ".\n\n");
}

int run_file(const Invocation& invocation, std::ostream& out, std::ostream& err, ProgressDisplay& display) {
    const FilePlan plan = plan_file_run(invocation);
    check_file_run_can_start(plan);
    TransformationLog log(plan.setup.log);
    open_run(plan.setup, datum_warning(plan.setup.options, plan.setup.grid), log, err);
    log.append("Beginning of points file transformation...\nInput file:      " + plan.input_shown +
               "\nOutput file:     " + plan.output_shown + "\n\n");

    const FileRunOutcome outcome = transform_planned_file(plan, display);
    log_file_outcome(outcome, plan.setup.options.zone, log);
    if (report_failed_run(plan, outcome, log, err)) return kRunFailed;
    // With the data on standard output, the summary goes with the messages.
    print_file_summary(plan.to_stdout ? err : out, plan, outcome);
    return report_file_status(plan, outcome, log, err);
}

}  // namespace meltro::cli
