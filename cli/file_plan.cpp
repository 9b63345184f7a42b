#include "file_plan.h"

#include <unistd.h>

#include <filesystem>

#include "failure_reason.h"
#include "file_types.h"
#include "paths.h"
#include "run_failure.h"
#include "status_text.h"
#include "stream_relay.h"
#include "transformation_log.h"

namespace meltro::cli {
namespace fs = std::filesystem;
namespace {

// The refusals of the types in the desktop program's order, then those of
// standard input and output, which carry text or CSV only.
void check_file_types(const Invocation& invocation, const FilePlan& plan, const FileTypes& types) {
    if (plan.from_stdin && types.input.empty())
        throw UsageError("standard input ('-') has no extension: name its type with --type dat, txt, prn or csv",
                         "file");
    if (types.input.empty()) throw UsageError("Please specify an input file type.", "file");
    if (types.output.empty()) throw UsageError("Please specify an output file type.", "file");
    if (invocation.input_type_given && !is_points_file_type(types.input))
        throw UsageError("--type takes dat, txt, prn, csv, kif, man or res, not '" + types.input + "'", "file");
    if (invocation.output_type && !is_points_file_type(types.output))
        throw UsageError("--output-type takes dat, txt, prn, csv, kif, man or res, not '" + types.output + "'",
                         "file");
    // A type the engine does not know would only leave an empty output file
    // behind, replacing whatever was there.
    if (!is_points_file_type(types.input))
        throw UsageError(tool_message(status_text(ST_INPUT_TYPE, {{}, plan.input, plan.output, {}})), "file");
    if (!is_points_file_type(types.output))
        throw UsageError(tool_message(status_text(ST_OUTPUT_TYPE, {{}, plan.input, plan.output, {}})), "file");
    if (auto refusal = type_pair_refusal(types.input_typed, types.output_typed)) throw UsageError(*refusal, "file");
    if (plan.from_stdin && !common::is_text_type(types.input))
        throw UsageError("standard input ('-') is read as formatted text or CSV only (--type dat, txt, prn or csv)",
                         "file");
    if (plan.to_stdout && !common::is_text_type(types.output))
        throw UsageError(
            "standard output ('-') is written as formatted text or CSV only (--output-type dat, txt, prn or csv)",
            "file");
}

// The log takes the run's reports: it cannot be the input or the output.
// Standard input or output taken from or sent to a file counts as that
// file: a run would read back its own log lines, or mix them with its points.
void check_log_apart(const FilePlan& plan) {
    const std::string& log = plan.setup.log;
    const bool input = plan.from_stdin ? common::names_open_file(log, STDIN_FILENO) : same_file(log, plan.input);
    const bool output = plan.to_stdout ? common::names_open_file(log, STDOUT_FILENO) : same_file(log, plan.output);
    if (input || output)
        throw UsageError("the log must be a file of its own, not the input or the output: " + log, "file");
}

// Neither the output nor the log may overwrite a grid the run reads.
void check_grids_kept(const FilePlan& plan) {
    const FileRunSetup& setup = plan.setup;
    for (const std::string& grid : {setup.grid, setup.options.grid2.value_or(setup.grid)})
        if (!grid.empty() && ((!plan.to_stdout && same_file(grid, plan.output)) || same_file(grid, setup.log)))
            throw UsageError("the output and the log must not overwrite the distortion grid " + grid, "file");
}

}  // namespace

FileTypes choose_file_types(const Invocation& invocation) {
    const std::string& input = invocation.operands[0];
    const std::string& output = invocation.operands[1];
    const bool to_stdout = output == kStandardStream;
    FileTypes types;
    types.input = invocation.input_type_given ? invocation.input_type : file_type(input);
    types.output = invocation.output_type ? *invocation.output_type
                   : to_stdout            ? types.input
                                          : file_type(output);
    types.input_typed = invocation.input_type_given ? invocation.input_type : extension_text(input);
    types.output_typed = invocation.output_type ? *invocation.output_type
                         : to_stdout            ? types.input_typed
                                                : extension_text(output);
    return types;
}

FilePlan plan_file_run(const Invocation& invocation) {
    FilePlan plan;
    plan.input = invocation.operands[0];
    plan.output = invocation.operands[1];
    plan.from_stdin = plan.input == kStandardStream;
    plan.to_stdout = plan.output == kStandardStream;
    plan.input_shown = plan.from_stdin ? "(standard input)" : plan.input;
    plan.output_shown = plan.to_stdout ? "(standard output)" : plan.output;
    plan.input_path = plan.from_stdin ? kStandardInputPath : plan.input;
    plan.output_path = plan.to_stdout ? kStandardOutputPath : plan.output;

    // The checks of the desktop program's points file dialog, in its order.
    if (!plan.from_stdin && !plan.to_stdout && same_file(plan.input, plan.output))
        throw UsageError("The input and output file names can not be the same.", "file");
    FileRunSetup& setup = plan.setup;
    setup.options = invocation.transform;
    const FileTypes types = choose_file_types(invocation);
    setup.input_type = types.input;
    setup.output_type = types.output;
    check_file_types(invocation, plan, types);
    if (auto refusal = same_parameters_refusal(setup.options)) throw UsageError(*refusal, "file");

    setup.log = setup.options.log ? *setup.options.log : (fs::path(plan.output).parent_path() / "meltro.log").string();
    check_log_apart(plan);
    choose_run_grids(setup, "file");
    check_grids_kept(plan);
    return plan;
}

void check_file_run_can_start(const FilePlan& plan) {
    const FileRunSetup& setup = plan.setup;
    // Fails early, before anything is written, when a path does not fit.
    (void)make_file_record(setup, plan.input_path, plan.output_path);
    // An output in a folder that is not there cannot be written; with the
    // log in the same folder (the default), the message names the output,
    // as the engine's would.
    if (!plan.to_stdout && !setup.options.log) {
        const fs::path parent = fs::path(plan.output).parent_path();
        const fs::path folder = parent.empty() ? fs::path(".") : parent;
        std::error_code error;
        if (!fs::is_directory(folder, error))
            throw RunFailure(run_failure_text(ST_OUTPUT_NOT_CREATED, {setup.grid, plan.input, plan.output, setup.log}));
    }
    // A log that cannot be written would lose the failures: the run does not start.
    check_log(setup.log);
}

}  // namespace meltro::cli
