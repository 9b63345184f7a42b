#include "folder_command.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <set>
#include <system_error>

#include "failure_reason.h"
#include "file_command.h"
#include "file_types.h"
#include "grid_location.h"
#include "meltro.h"
#include "paths.h"
#include "run_failure.h"
#include "status_text.h"
#include "tool_lines.h"
#include "transformation_log.h"
#include "zone_check.h"

namespace meltro::cli {
namespace fs = std::filesystem;
namespace {

struct FolderEntries {
    std::vector<fs::path> files;
    std::vector<fs::path> folders;
};

// One folder's entries, by name.  Throws filesystem_error.
FolderEntries list_folder(const fs::path& folder) {
    FolderEntries entries;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        std::error_code error;
        if (entry.is_symlink(error) && entry.is_directory(error)) continue;  // no loops through links
        if (entry.is_directory(error))
            entries.folders.push_back(entry.path());
        else if (entry.is_regular_file(error))
            entries.files.push_back(entry.path());
    }
    std::sort(entries.files.begin(), entries.files.end());
    std::sort(entries.folders.begin(), entries.folders.end());
    return entries;
}

void search(const fs::path& root, const fs::path& folder, const std::string& type, bool recursive,
            const std::optional<fs::path>& skip_folder, FolderSearch& found) {
    FolderEntries entries;
    try {
        entries = list_folder(folder);
    } catch (const fs::filesystem_error& e) {
        found.errors.push_back("cannot read the folder " + folder.string() + ": " + e.code().message());
        return;
    }
    const fs::path relative = folder == root ? fs::path() : folder.lexically_relative(root);
    for (const fs::path& file : entries.files) {
        if (file_type(file) != type) continue;
        std::error_code error;
        const std::uintmax_t size = fs::file_size(file, error);
        found.files.push_back({file, relative, error ? 0 : size});
    }
    if (!recursive) return;
    for (const fs::path& sub : entries.folders) {
        if (skip_folder && same_file(sub, *skip_folder)) continue;
        search(root, sub, type, recursive, skip_folder, found);
    }
}

std::string formatted_count(const char* format, int value) {
    char text[128];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// The desktop program's summary of one file of a folder run, in the log.
std::string log_folder_file_summary(const FileRunResult& r) {
    std::string text = formatted_count(">>  %d points were transformed in total. \n", r.points_transformed);
    if (r.points_transformed_grid != r.points_transformed)
        text += formatted_count(">>  %d points were transformed using the distortion grid.\n",
                                r.points_transformed_grid);
    return text;
}

// What a folder run reads and writes, decided and checked before anything
// is written.
struct FolderPlan {
    fs::path input_root;
    fs::path output_root;
    // The output folder is the input folder: the outputs get an underscore
    // in front of their names.
    bool same_folder = false;
    bool recursive = false;
    // The options, the types, the log, the grids and the 7-parameter set.
    FileRunSetup setup;
    // The input files, and the folders that could not be read.
    FolderSearch found;
};

// The output type: --output-type, or else the first the input type offers
// (its own).  The refusals are the desktop program's.
std::string choose_folder_output_type(const Invocation& invocation) {
    const std::vector<std::string> offered = folder_output_types(invocation.input_type);
    if (offered.empty())
        throw UsageError("Unknown file type: --type takes dat, txt, prn, csv, kif, man or res, not '" +
                             invocation.input_type + "'",
                         "folder");
    const std::string output_type = invocation.output_type.value_or(offered.front());
    if (std::find(offered.begin(), offered.end(), output_type) == offered.end()) {
        if (auto refusal = type_pair_refusal(invocation.input_type, output_type)) throw UsageError(*refusal, "folder");
        throw UsageError("--output-type takes one of the points-file types, not '" + output_type + "'", "folder");
    }
    return output_type;
}

// The input files.  An output folder inside the input folder is not
// searched: its files are this run's (or an earlier run's) results.
FolderSearch find_inputs(const FolderPlan& plan) {
    std::optional<fs::path> skip_folder;
    if (!plan.same_folder && is_within(plan.output_root, plan.input_root)) skip_folder = plan.output_root;
    return find_folder_files(plan.input_root, plan.setup.input_type, plan.recursive, skip_folder);
}

// The log takes the run's reports: a log that is one of the inputs would
// have the reports written into the user's points, and be read as points
// by a later run.  Every file's run names it, so it must fit the engine's
// record as the inputs and outputs must.
void check_log_apart(const FolderPlan& plan) {
    const std::string& log = plan.setup.log;
    if (log.size() > kMaxRecordPath)
        throw RunFailure("the log file path is longer than " + std::to_string(kMaxRecordPath) +
                         " characters: " + log);
    for (const FolderFile& file : plan.found.files)
        if (same_file(log, file.input))
            throw UsageError("the log must be a file of its own, not one of the input files: " + log, "folder");
}

// The plan of a folder run: the types, the folders, the log and the grids,
// then the files to transform.  Throws UsageError, and RunFailure for
// folders that cannot serve, a grid that cannot serve (choose_run_grids),
// and an input folder without a file of the type.
FolderPlan plan_folder_run(const Invocation& invocation) {
    FolderPlan plan;
    plan.input_root = invocation.operands[0];
    plan.output_root = invocation.operands[1];
    plan.recursive = invocation.recursive;
    FileRunSetup& setup = plan.setup;
    setup.options = invocation.transform;
    setup.input_type = invocation.input_type;
    setup.output_type = choose_folder_output_type(invocation);

    std::error_code error;
    if (!fs::is_directory(plan.input_root, error))
        throw RunFailure("Invalid input folder, or the folder does not exist: " + plan.input_root.string());
    if (fs::exists(plan.output_root, error) && !fs::is_directory(plan.output_root, error))
        throw RunFailure("the output folder is a file, not a folder: " + plan.output_root.string());
    plan.same_folder = same_file(plan.input_root, plan.output_root);

    setup.log = setup.options.log ? *setup.options.log : (plan.output_root / "meltro.log").string();
    choose_run_grids(setup, "folder");
    for (const std::string& grid : {setup.grid, setup.options.grid2.value_or(setup.grid)})
        if (!grid.empty() && same_file(setup.log, grid))
            throw UsageError("the log must not overwrite the distortion grid " + grid, "folder");

    plan.found = find_inputs(plan);
    check_log_apart(plan);
    // Folders that could not be read are reported, and counted as errors,
    // by the run.
    if (plan.found.files.empty() && plan.found.errors.empty())
        throw RunFailure("there are no ." + setup.input_type + " files in " + plan.input_root.string() +
                         (plan.recursive ? " or its subfolders" : ""));
    return plan;
}

// Opens the run once nothing stops it.  A log that cannot be written would
// lose the failures: the run does not start.  The default log lies in the
// output folder, which may not be there yet; it is created for the check,
// and removed again when the run does not start.
void start_folder_run(const FolderPlan& plan, const std::optional<std::string>& datum_note, TransformationLog& log,
                      std::ostream& err) {
    const fs::path& output_root = plan.output_root;
    std::error_code error;
    std::vector<fs::path> created_folders;  // the output folder and its missing parents, innermost first
    for (fs::path folder = output_root; !folder.empty() && !fs::exists(folder, error);
         folder = folder.parent_path()) {
        created_folders.push_back(folder);
        if (folder == folder.parent_path()) break;
    }
    if (!created_folders.empty()) {
        fs::create_directories(output_root, error);
        if (error)
            throw RunFailure("Unable to create the new folder. " + output_root.string() + ": " + error.message());
    }
    try {
        check_log(plan.setup.log);
        open_run(plan.setup, datum_note, log, err);
    } catch (const RunFailure&) {
        for (const fs::path& folder : created_folders) fs::remove(folder, error);  // only while empty
        throw;
    }
}

// In a folder that is its own output folder, the outputs of an earlier run
// (_a.dat beside a.dat) are no input: they are passed over.
class EarlierOutputs {
public:
    explicit EarlierOutputs(const FolderPlan& plan) : plan_(plan) {
        if (plan.same_folder)
            for (const FolderFile& file : plan.found.files)
                outputs_.insert(folder_output_path(plan.output_root, file, true, plan.setup.output_type));
    }

    bool contains(const FolderFile& file) const {
        if (!plan_.same_folder) return false;
        const fs::path as_output = file.relative.empty()
                                       ? plan_.output_root / file.input.filename()
                                       : plan_.output_root / file.relative / file.input.filename();
        return outputs_.count(as_output) > 0;
    }

private:
    const FolderPlan& plan_;
    std::set<fs::path> outputs_;
};

// The counts of a folder run, for its summary and exit status.
struct FolderTally {
    int files_transformed = 0;
    int files_with_errors = 0;
    int files_skipped = 0;
    std::int64_t far_points = 0;
    std::int64_t texts_cut = 0;
};

// The progress of a folder run: the bytes of the files done and of the one
// under way, of all the files to transform.
struct FolderProgress {
    std::uintmax_t total = 0;
    std::uintmax_t done = 0;  // the files before the one under way

    int percent() const {
        if (total == 0) return 0;
        const std::uintmax_t bytes = done + static_cast<std::uintmax_t>(std::max<int32_t>(0, MELTRO_GetByteOffset()));
        return static_cast<int>(std::min<std::uintmax_t>(100, bytes * 100 / total));
    }
};

// Makes the output folder of the files of one input folder as the run
// reaches it; false, with the reason on standard error and in the log, when
// it cannot be made.
bool make_output_folder(const fs::path& folder, TransformationLog& log, std::ostream& err) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (!error && fs::is_directory(folder)) return true;
    const std::string message = "Unable to create the new folder. " + folder.string();
    log.append(message + "\n");
    // The reason create_directories met; a file in the folder's place gives
    // none, but is no folder.
    err << tool_lines(message + ": " + (error ? error.message() : std::string(std::strerror(ENOTDIR))));
    return false;
}

// An output that would replace the input, the log or a grid of the run.
bool overwrites_what_the_run_reads(const FileRunSetup& setup, const FolderFile& file, const fs::path& output) {
    return same_file(output, file.input) || same_file(output, setup.log) ||
           (!setup.grid.empty() && same_file(output, setup.grid)) ||
           (setup.options.grid2 && same_file(output, *setup.options.grid2));
}

// A file's line of standard output once the engine transformed it.
void print_file_line(std::ostream& out, const std::string& shown, const fs::path& output, const FileRunResult& r,
                     std::int64_t far_points, const TransformOptions& options) {
    out << shown << " -> " << output.string() << ": " << r.points_transformed << " of " << r.points_read
        << " points transformed";
    // A GDA94 <-> GDA2020 run has no AGD grid: its grid is --grid2's.
    if (needs_agd_grid(options) || !involves_gda2020(options))
        out << ", " << r.points_transformed_grid << " with the distortion grid";
    else if (options.grid2)
        out << ", " << r.points_transformed_grid << " with the grid (--grid2)";
    else
        out << " by the similarity EPSG 8048";
    if (r.records_failed > 0) out << "; " << r.records_failed << " records not transformed";
    if (r.held_no_records()) out << "; the file holds no records";
    if (far_points > 0) out << "; " << far_points_text(far_points, options.zone);
    if (r.texts_cut > 0) out << "; " << r.texts_cut << " texts cut to fit";
    out << "\n";
}

// A folder run under way: the files in order, each input folder's output
// folder made as the run reaches it, earlier outputs passed over, and the
// rest through the engine, the progress counted over the bytes of them all.
class FolderRun {
public:
    FolderRun(const FolderPlan& plan, TransformationLog& log, std::ostream& out, std::ostream& err,
              ProgressDisplay& display)
        : plan_(plan), earlier_outputs_(plan), log_(log), out_(out), err_(err), display_(display) {
        tally_.files_with_errors = static_cast<int>(plan.found.errors.size());
        for (const FolderFile& file : plan.found.files)
            if (!earlier_outputs_.contains(file)) progress_.total += file.size;
    }

    void transform(const FolderFile& file) {
        const FileRunSetup& setup = plan_.setup;
        const fs::path output = folder_output_path(plan_.output_root, file, plan_.same_folder, setup.output_type);
        const std::string shown = (file.relative / file.input.filename()).string();
        if (current_folder_ != file.relative) enter_folder(file.relative, output.parent_path());
        log_.append("\nFile:           " + shown + "\n");
        if (earlier_outputs_.contains(file)) {
            log_.append(">>  Skipped: the output of an earlier run of this folder.\n");
            out_ << shown << ": skipped; the output of an earlier run of this folder\n";
            ++tally_.files_skipped;
            return;
        }
        if (!folder_usable_) {
            pass_over(file);
            return;
        }
        if (overwrites_what_the_run_reads(setup, file, output)) {
            err_ << "meltro: " << shown << ": the output " << output.string()
                 << " would overwrite the input, the log or the grid; not transformed\n";
            pass_over(file);
            return;
        }
        FileRunResult r;
        try {
            r = transform_file(setup, file.input.string(), output.string(), display_,
                               [&] { return progress_.percent(); }, shown);
        } catch (const RunFailure& failure) {  // a path too long for the engine's record
            display_.finish();
            err_ << tool_lines(shown + ": " + failure.what());
            pass_over(file);
            return;
        }
        display_.finish();
        progress_.done += file.size;
        account_for(file, output, shown, r);
    }

    const FolderTally& tally() const { return tally_; }

private:
    void enter_folder(const fs::path& relative, const fs::path& output_folder) {
        current_folder_ = relative;
        if (!relative.empty()) log_.append("\nSub folder:     " + relative.string() + "\n");
        folder_usable_ = make_output_folder(output_folder, log_, err_);
    }

    // A file that is not transformed counts as one with errors.
    void pass_over(const FolderFile& file) {
        ++tally_.files_with_errors;
        progress_.done += file.size;
    }

    // What the engine made of one file: counted, logged and reported.
    void account_for(const FolderFile& file, const fs::path& output, const std::string& shown,
                     const FileRunResult& r) {
        const FileRunSetup& setup = plan_.setup;
        const TransformOptions& options = setup.options;
        if (r.log_incomplete()) log_.note_engine_failure();
        std::int64_t far_points = 0;
        if (r.transformed()) {
            ZoneCheck zone_check(setup.output_type, options.output_grid ? options.zone : 0, options.output_datum);
            if (zone_check.active()) far_points = zone_check.count_file(output).value_or(0);
        }
        tally_.far_points += far_points;
        tally_.texts_cut += r.texts_cut;
        if (far_points > 0) log_.append(log_far_points(far_points, options.zone));
        log_.append(log_folder_file_summary(r));
        if (!r.transformed())
            err_ << tool_lines(shown + ": " + run_failure_text(r.status, {setup.grid, file.input.string(),
                                                                          output.string(), setup.log}));
        else
            print_file_line(out_, shown, output, r, far_points, options);
        if (r.fully_transformed())
            ++tally_.files_transformed;
        else
            ++tally_.files_with_errors;
    }

    const FolderPlan& plan_;
    const EarlierOutputs earlier_outputs_;
    TransformationLog& log_;
    std::ostream& out_;
    std::ostream& err_;
    ProgressDisplay& display_;
    FolderTally tally_;
    FolderProgress progress_;
    std::optional<fs::path> current_folder_;
    bool folder_usable_ = true;
};

// The run's totals in the log and on standard output, its warnings, and its
// exit status.
int report_folder_run(const FolderPlan& plan, const FolderTally& tally, TransformationLog& log, std::ostream& out,
                      std::ostream& err) {
    const std::string& log_path = plan.setup.log;
    const int zone = plan.setup.options.zone;
    char total[160];
    std::snprintf(total, sizeof total,
                  "Total number of files successfully transformed: %d.   %d file(s) had errors.\n\n",
                  tally.files_transformed, tally.files_with_errors);
    log.append(total);
    out << "Files transformed:            " << tally.files_transformed << "\n";
    out << "Files with errors:            " << tally.files_with_errors << "\n";
    if (tally.files_skipped > 0)
        out << "Files skipped:                " << tally.files_skipped << "  (outputs of an earlier run)\n";
    if (tally.texts_cut > 0) out << "Texts cut to fit:             " << tally.texts_cut << "\n";
    out << "Log file:     " << log_path << "\n";
    if (tally.far_points > 0) err << "meltro: warning: " << far_points_text(tally.far_points, zone) << "\n";
    if (tally.texts_cut > 0)
        err << "meltro: warning: " << texts_cut_text(tally.texts_cut)
            << (log.failed() ? std::string() : "; see the log file " + log_path) << "\n";
    if (log.failed()) {
        err << tool_lines(log.failure_text());
        return kRunFailed;
    }
    return tally.files_with_errors > 0 ? kSomeFailed : kAllTransformed;
}

}  // namespace

std::vector<std::string> folder_output_types(const std::string& input_type) {
    // The shared list, the input's own type first: the one a run proposes.
    const std::string type = lower_case(input_type);
    std::vector<std::string> types = common::output_types_for(type);
    std::stable_partition(types.begin(), types.end(), [&](const std::string& t) { return t == type; });
    return types;
}

FolderSearch find_folder_files(const fs::path& root, const std::string& type, bool recursive,
                               const std::optional<fs::path>& skip_folder) {
    FolderSearch found;
    search(root, root, lower_case(type), recursive, skip_folder, found);
    return found;
}

fs::path folder_output_path(const fs::path& output_root, const FolderFile& file, bool same_folder,
                            const std::string& output_type) {
    fs::path name = file.input.filename();
    if (file_type(name) != lower_case(output_type)) name.replace_extension(output_type);
    if (same_folder) name = std::string("_").append(name.string());
    return file.relative.empty() ? output_root / name : output_root / file.relative / name;
}

int run_folder(const Invocation& invocation, std::ostream& out, std::ostream& err, ProgressDisplay& display) {
    const FolderPlan plan = plan_folder_run(invocation);
    for (const std::string& problem : plan.found.errors) err << tool_lines(problem);
    TransformationLog log(plan.setup.log);
    start_folder_run(plan, datum_warning(plan.setup.options, plan.setup.grid), log, err);
    log.append("Beginning folder transformation...\nInput folder:   " + plan.input_root.string() + "\n");
    FolderRun run(plan, log, out, err, display);
    for (const FolderFile& file : plan.found.files) run.transform(file);
    return report_folder_run(plan, run.tally(), log, out, err);
}

}  // namespace meltro::cli
