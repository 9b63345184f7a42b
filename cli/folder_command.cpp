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
            const std::optional<fs::path>& skip_folder, const std::optional<fs::path>& skip_file,
            FolderSearch& found) {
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
        if (skip_file && same_file(file, *skip_file)) continue;
        std::error_code error;
        const std::uintmax_t size = fs::file_size(file, error);
        found.files.push_back({file, relative, error ? 0 : size});
    }
    if (!recursive) return;
    for (const fs::path& sub : entries.folders) {
        if (skip_folder && same_file(sub, *skip_folder)) continue;
        search(root, sub, type, recursive, skip_folder, skip_file, found);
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

}  // namespace

std::vector<std::string> folder_output_types(const std::string& input_type) {
    // The shared list, the input's own type first: the one a run proposes.
    const std::string type = lower_case(input_type);
    std::vector<std::string> types = common::output_types_for(type);
    std::stable_partition(types.begin(), types.end(), [&](const std::string& t) { return t == type; });
    return types;
}

FolderSearch find_folder_files(const fs::path& root, const std::string& type, bool recursive,
                               const std::optional<fs::path>& skip_folder, const std::optional<fs::path>& skip_file) {
    FolderSearch found;
    search(root, root, lower_case(type), recursive, skip_folder, skip_file, found);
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
    const fs::path input_root = invocation.operands[0];
    const fs::path output_root = invocation.operands[1];
    const TransformOptions& options = invocation.transform;

    FileRunSetup setup;
    setup.options = options;
    setup.input_type = invocation.input_type;
    const std::vector<std::string> outputs = folder_output_types(setup.input_type);
    if (outputs.empty())
        throw UsageError("Unknown file type: --type takes dat, txt, prn, csv, kif, man or res, not '" +
                             setup.input_type + "'",
                         "folder");
    setup.output_type = invocation.output_type.value_or(outputs.front());
    if (std::find(outputs.begin(), outputs.end(), setup.output_type) == outputs.end()) {
        if (auto refusal = type_pair_refusal(setup.input_type, setup.output_type)) throw UsageError(*refusal, "folder");
        throw UsageError("--output-type takes one of the points-file types, not '" + setup.output_type + "'",
                         "folder");
    }

    std::error_code error;
    if (!fs::is_directory(input_root, error))
        throw RunFailure("Invalid input folder, or the folder does not exist: " + input_root.string());
    if (fs::exists(output_root, error) && !fs::is_directory(output_root, error))
        throw RunFailure("the output folder is a file, not a folder: " + output_root.string());
    const bool same_folder = same_file(input_root, output_root);

    setup.log = options.log ? *options.log : (output_root / "meltro.log").string();
    choose_run_grids(setup, "folder");
    for (const std::string& grid : {setup.grid, options.grid2.value_or(setup.grid)})
        if (!grid.empty() && same_file(setup.log, grid))
            throw UsageError("the log must not overwrite the distortion grid " + grid, "folder");

    // An output folder inside the input folder is not searched: its files are
    // this run's (or an earlier run's) results.
    std::optional<fs::path> skip_folder;
    if (!same_folder && is_within(output_root, input_root)) skip_folder = output_root;
    const FolderSearch found =
        find_folder_files(input_root, setup.input_type, invocation.recursive, skip_folder, fs::path(setup.log));
    for (const std::string& problem : found.errors) err << tool_lines(problem);
    if (found.files.empty() && found.errors.empty())
        throw RunFailure("there are no ." + setup.input_type + " files in " + input_root.string() +
                         (invocation.recursive ? " or its subfolders" : ""));
    // A log that cannot be written would lose the failures: the run does not
    // start.  The default log lies in the output folder, which may not be
    // there yet; it is created for the check, and removed again when the
    // run does not start.
    const std::optional<std::string> datum_note = datum_warning(setup.options, setup.grid);
    std::vector<fs::path> created_folders;  // the output folder and its missing parents, innermost first
    for (fs::path folder = output_root; !folder.empty() && !fs::exists(folder, error);
         folder = folder.parent_path()) {
        created_folders.push_back(folder);
        if (folder == folder.parent_path()) break;
    }
    if (!created_folders.empty()) {
        fs::create_directories(output_root, error);
        if (error) throw RunFailure("Unable to create the new folder. " + output_root.string() + ": " + error.message());
    }
    TransformationLog log(setup.log);
    try {
        check_log(setup.log);
        if (datum_note) err << "meltro: warning: " << *datum_note << "\n";
        if (auto note = unused_grid_note(options)) err << "meltro: note: " << *note << "\n";
        MELTRO_SetFileTranHeader(options.header_mode);
        log.start(log_run_header(setup));
    } catch (const RunFailure&) {
        for (const fs::path& folder : created_folders) fs::remove(folder, error);  // only while empty
        throw;
    }
    if (datum_note) log.append("WARNING: " + *datum_note + ".\n\n");
    log.append("Beginning folder transformation...\nInput folder:   " + input_root.string() + "\n");

    // In a folder that is its own output folder, the outputs of an earlier
    // run (_a.dat beside a.dat) are no input: they are passed over.
    std::set<fs::path> outputs_of_this_run;
    if (same_folder)
        for (const FolderFile& file : found.files)
            outputs_of_this_run.insert(folder_output_path(output_root, file, true, setup.output_type));
    auto is_own_output = [&](const FolderFile& file) {
        if (!same_folder) return false;
        const fs::path as_output = file.relative.empty() ? output_root / file.input.filename()
                                                         : output_root / file.relative / file.input.filename();
        return outputs_of_this_run.count(as_output) > 0;
    };
    ZoneCheck zone_template(setup.output_type, options.output_grid ? options.zone : 0, options.output_datum);
    std::int64_t far_points_total = 0;
    std::int64_t texts_cut_total = 0;
    int files_skipped = 0;

    std::uintmax_t bytes_total = 0;
    for (const FolderFile& file : found.files)
        if (!is_own_output(file)) bytes_total += file.size;
    std::uintmax_t bytes_done = 0;
    int files_transformed = 0;
    int files_with_errors = static_cast<int>(found.errors.size());
    std::optional<fs::path> current_folder;
    std::optional<fs::path> unusable_folder;
    for (const FolderFile& file : found.files) {
        const fs::path output = folder_output_path(output_root, file, same_folder, setup.output_type);
        const std::string shown = (file.relative / file.input.filename()).string();
        if (current_folder != file.relative) {
            current_folder = file.relative;
            if (!file.relative.empty())
                log.append("\nSub folder:     " + file.relative.string() + "\n");
            // Missing output folders are created as the run reaches them.
            unusable_folder.reset();
            fs::create_directories(output.parent_path(), error);
            if (error || !fs::is_directory(output.parent_path())) {
                unusable_folder = file.relative;
                const std::string message = "Unable to create the new folder. " + output.parent_path().string();
                log.append(message + "\n");
                // The reason create_directories met; a file in the folder's
                // place gives none, but is no folder.
                err << tool_lines(message + ": " +
                                  (error ? error.message() : std::string(std::strerror(ENOTDIR))));
            }
        }
        log.append("\nFile:           " + shown + "\n");
        if (is_own_output(file)) {
            log.append(">>  Skipped: the output of an earlier run of this folder.\n");
            out << shown << ": skipped; the output of an earlier run of this folder\n";
            ++files_skipped;
            continue;
        }
        if (unusable_folder) {
            ++files_with_errors;
            bytes_done += file.size;
            continue;
        }
        if (same_file(output, file.input) || same_file(output, setup.log) ||
            (!setup.grid.empty() && same_file(output, setup.grid)) ||
            (options.grid2 && same_file(output, *options.grid2))) {
            err << "meltro: " << shown << ": the output " << output.string()
                << " would overwrite the input, the log or the grid; not transformed\n";
            ++files_with_errors;
            bytes_done += file.size;
            continue;
        }
        FileRunResult r;
        try {
            r = transform_file(
                setup, file.input.string(), output.string(), display,
                [&] {
                    if (bytes_total == 0) return 0;
                    const std::uintmax_t bytes =
                        bytes_done + static_cast<std::uintmax_t>(std::max<int32_t>(0, MELTRO_GetByteOffset()));
                    return static_cast<int>(std::min<std::uintmax_t>(100, bytes * 100 / bytes_total));
                },
                shown);
        } catch (const RunFailure& failure) {  // a path too long for the engine's record
            display.finish();
            err << tool_lines(shown + ": " + failure.what());
            ++files_with_errors;
            bytes_done += file.size;
            continue;
        }
        display.finish();
        bytes_done += file.size;
        if (r.log_incomplete()) log.note_engine_failure();
        std::int64_t far_points = 0;
        if (r.transformed() && zone_template.active()) {
            ZoneCheck zone_check = zone_template;
            far_points = zone_check.count_file(output).value_or(0);
            far_points_total += far_points;
        }
        texts_cut_total += r.texts_cut;
        if (far_points > 0) log.append(log_far_points(far_points, options.zone));
        log.append(log_folder_file_summary(r));
        if (!r.transformed()) {
            err << tool_lines(shown + ": " +
                              run_failure_text(r.status, {setup.grid, file.input.string(), output.string(), setup.log}));
        } else {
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
        if (r.fully_transformed())
            ++files_transformed;
        else
            ++files_with_errors;
    }

    char total[160];
    std::snprintf(total, sizeof total,
                  "Total number of files successfully transformed: %d.   %d file(s) had errors.\n\n",
                  files_transformed, files_with_errors);
    log.append(total);
    out << "Files transformed:            " << files_transformed << "\n";
    out << "Files with errors:            " << files_with_errors << "\n";
    if (files_skipped > 0) out << "Files skipped:                " << files_skipped << "  (outputs of an earlier run)\n";
    if (texts_cut_total > 0) out << "Texts cut to fit:             " << texts_cut_total << "\n";
    out << "Log file:     " << setup.log << "\n";
    if (far_points_total > 0) err << "meltro: warning: " << far_points_text(far_points_total, options.zone) << "\n";
    if (texts_cut_total > 0)
        err << "meltro: warning: " << texts_cut_text(texts_cut_total)
            << (log.failed() ? std::string() : "; see the log file " + setup.log) << "\n";
    if (log.failed()) {
        err << tool_lines(log.failure_text());
        return kRunFailed;
    }
    return files_with_errors > 0 ? kSomeFailed : kAllTransformed;
}

}  // namespace meltro::cli
