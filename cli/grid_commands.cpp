/*
 * Carries out three grid commands: describing a distortion grid, converting one between binary and
 * ASCII, and cutting a region out of one. Each command checks its operands first, then does the
 * work, then writes its result to `out`. Describing and converting go through the MELTRO_ library
 * calls, which report by a status number, while cutting goes through the extract namespace, which
 * reports by GridError. Bad usage leaves as UsageError and most failures as RunFailure, but a
 * failed conversion is written to `err` and the log and returned as kRunFailed.
 */
#include "grid_commands.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>

#include "coordinates.h"
#include "failure_reason.h"
#include "grid_location.h"
#include "grid_writer.h"
#include "paths.h"
#include "run_failure.h"
#include "status_text.h"
#include "tool_lines.h"
#include "transform_options.h"
#include "transformation_log.h"

namespace meltro::cli {
namespace {

// A header text of the grid: at most its field, blanks at the end removed.
template <std::size_t N>
std::string header_text(const char (&field)[N]) {
    // A field may fill all N characters with no terminating zero, so the length is bounded by
    // strnlen instead of being left to the string constructor.
    std::string text(field, strnlen(field, N));
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// The format must consume exactly one double. Text beyond 63 characters is cut off by snprintf,
// not written past the buffer.
std::string printed(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Limits are kept in arc-seconds with longitudes positive west; shown as
// degrees, minutes and seconds with longitudes positive east.
std::string latitude_text(double arc_seconds) { return format_angle(MELTRO_DegtoDms(arc_seconds / 3600.0), kDms, false); }
// The negative divisor converts to degrees and turns the sign in one step: 540000 arc-seconds
// (positive west) becomes -150 degrees (positive east).
std::string longitude_text(double arc_seconds) {
    return format_angle(MELTRO_DegtoDms(arc_seconds / -3600.0), kDms, false);
}

// The record's own type text decides ASCII. The two binary layouts can be told apart here just by
// the status of the call that filled the record, so that status has to be passed along with it.
std::string layout_name(const GridFileRecord& record, int32_t status) {
    const std::string type = lower_case(header_text(record.file_type));
    if (type == "asc") return "ASCII (NTv2 ASCII)";
    if (status == ST_OBSOLETE_GRID) return "Binary (Australian NTv2 Binary, obsolete 12-byte records)";
    return "Binary (Canadian NTv2 Binary)";
}

// A path of exactly kMaxRecordPath characters still passes. Callers run this before handing the
// path to the library.
void check_record_path(const std::string& path, const char* what) {
    if (path.size() > kMaxRecordPath)
        throw RunFailure(std::string("the ") + what + " path is longer than " + std::to_string(kMaxRecordPath) +
                         " characters: " + path);
}

}  // namespace

void print_grid_info(std::ostream& out, const GridFileRecord& record, int32_t status) {
    out << "Grid file:    " << header_text(record.file_name) << "\n";
    out << "File type:    " << layout_name(record, status) << "\n";
    out << "Version:      " << header_text(record.VERSION) << "\n";
    out << "GS_TYPE:      " << header_text(record.GS_TYPE) << "\n";
    out << "From:         " << header_text(record.SYSTEM_F) << "  (semi-axes " << printed("%.3f", record.MAJOR_F)
        << " m, " << printed("%.3f", record.MINOR_F) << " m)\n";
    out << "To:           " << header_text(record.SYSTEM_T) << "  (semi-axes " << printed("%.3f", record.MAJOR_T)
        << " m, " << printed("%.3f", record.MINOR_T) << " m)\n";
    out << "Sub-grids:    " << record.NUM_FILE << "\n";

    // With no sub-grid array, or a negative NUM_FILE, the count becomes 0: the header lines above
    // still appear and both loops below are skipped.
    const int count = record.sub_grids != nullptr ? std::max(record.NUM_FILE, 0) : 0;
    // The limits of the whole grid: the envelope of its top-level sub-grids
    // (children lie inside their parents and never widen it).
    bool any_top_level = false;
    // The starting values are deliberately reversed, at 200 degrees beyond either side, so the
    // first top-level sub-grid replaces all four. As longitudes are positive west, the western
    // limit is the largest value and the eastern one the smallest: W_LONG values of 540000 and
    // 530000 give a west of 540000.
    double north = -720000, south = 720000, east = 720000, west = -720000;
    for (int i = 0; i < count; ++i) {
        const SubGridRecord& s = record.sub_grids[i];
        // The stored name is padded with blanks, and header_text removes them before the
        // comparison, so "NONE    " matches. The match is case-sensitive.
        if (header_text(s.PARENT) != "NONE") continue;
        any_top_level = true;
        north = std::max(north, s.N_LAT);
        south = std::min(south, s.S_LAT);
        east = std::min(east, s.E_LONG);
        west = std::max(west, s.W_LONG);
    }
    // Without a top-level sub-grid the reversed starting values would be printed as if they were
    // limits.
    if (any_top_level) {
        out << "Limits:       latitude " << latitude_text(south) << " to " << latitude_text(north) << "\n";
        out << "              longitude " << longitude_text(west) << " to " << longitude_text(east) << "\n";
    }
    for (int i = 0; i < count; ++i) {
        const SubGridRecord& s = record.sub_grids[i];
        out << "\nSub-grid " << (i + 1) << " of " << record.NUM_FILE << ": " << header_text(s.SUB_NAME) << "\n";
        out << "  Parent:     " << header_text(s.PARENT) << "\n";
        out << "  Created:    " << header_text(s.CREATED) << "   Updated: " << header_text(s.UPDATED) << "\n";
        // The increments stay in arc-seconds, hence the trailing double quote, while the limits
        // are converted to degrees, minutes and seconds.
        out << "  Latitude:   " << latitude_text(s.S_LAT) << " to " << latitude_text(s.N_LAT) << ", every "
            << printed("%.3f", s.LAT_INC) << "\"\n";
        out << "  Longitude:  " << longitude_text(s.W_LONG) << " to " << longitude_text(s.E_LONG) << ", every "
            << printed("%.3f", s.LONG_INC) << "\"\n";
        out << "  Nodes:      " << s.GS_COUNT << "\n";
    }
}

int run_grid_info(const Invocation& invocation, std::ostream& out, std::ostream& err) {
    // Without a grid named: the bundled grid, which the other commands use.
    const std::string grid =
        invocation.operands.empty() ? choose_grid(std::nullopt) : invocation.operands[0];
    check_record_path(grid, "grid file");
    // Zero-initialised so that sub_grids is null, which print_grid_info checks for, unless the
    // library sets it.
    GridFileRecord record{};
    int32_t status = ST_OK;
    MELTRO_ReportGridProperties(grid.c_str(), file_type(grid).c_str(), &record, &status);
    // Just a positive status ends the command. ST_OBSOLETE_GRID is tested afterwards, so it relies
    // on not being positive to reach its note and the printout.
    if (status > 0) throw RunFailure(run_failure_text(status, {grid, {}, {}, {}}));
    if (status == ST_OBSOLETE_GRID)
        err << "meltro: note: The distortion grid file you have selected is an obsolete binary file format and "
               "should be updated.\n";
    print_grid_info(out, record, status);
    return kAllTransformed;
}

// Expects two operands, GRID then OUTPUT, and indexes them without checking. All path checks come
// before the log is started and the library is called.
int run_grid_export(const Invocation& invocation, std::ostream& out, std::ostream& err, ProgressDisplay& display) {
    const std::string& grid = invocation.operands[0];
    const std::string& output = invocation.operands[1];
    check_record_path(grid, "grid file");
    check_record_path(output, "output file");
    const std::string from = file_type(grid);
    const std::string to = file_type(output);
    // The pair of extensions selects the direction. A pair of the same type, such as .gsb to .gsb,
    // matches neither and is a usage error.
    const bool to_ascii = from == "gsb" && to == "asc";
    const bool to_binary = from == "asc" && to == "gsb";
    if (!to_ascii && !to_binary)
        throw UsageError("grid export converts a binary grid (.gsb) to ASCII (.asc) or an ASCII grid to binary; "
                         "the extensions of GRID and OUTPUT say which (here ." +
                             (from.empty() ? std::string("?") : from) + " to ." + (to.empty() ? std::string("?") : to) +
                             ")",
                         "grid");
    if (same_file(grid, output)) throw UsageError("the output would overwrite the grid itself: " + output, "grid");
    if (invocation.transform.log && (same_file(*invocation.transform.log, grid) ||
                                     same_file(*invocation.transform.log, output)))
        throw UsageError("the log must be a file of its own: " + *invocation.transform.log, "grid");

    TransformationLog log(invocation.transform.log);
    log.start("Exporting  '" + grid + "'  to:  '" + output + "'...\n");
    const std::string label = "exporting " + file_name_text("/" + output);
    // The library writes the grid beside the output and moves it into place
    // when complete: an export that stops part way replaces nothing.
    int32_t status = ST_OK;
    // The work's return value is a constant 0; the real outcome travels through `status`, captured
    // by reference and read once run_with_progress has returned.
    run_with_progress(
        [&] {
            if (to_ascii)
                MELTRO_ExportToAscii(grid.c_str(), "gsb", output.c_str(), &status);
            else
                MELTRO_ExportToBinary(grid.c_str(), "asc", output.c_str(), &status);
            return 0;
        },
        [] { return MELTRO_ReturnFileProgress(); }, [&] { return label; }, display);
    // The progress display is ended before any result or error text is written.
    display.finish();

    // Stricter than run_grid_info: any status other than ST_OK counts as a failed export here.
    if (status != ST_OK) {
        const MessagePaths paths{grid, grid, output, log.path().value_or("")};
        log.append("** ERROR: " + status_text(status, paths) + "Export aborted.\n\n");
        err << tool_lines(run_failure_text(status, paths) + "\nExport aborted.");
        if (log.failed()) err << tool_lines(log.failure_text());
        return kRunFailed;
    }
    log.append("The grid file was successfully exported.\n\n");
    out << grid << " was successfully exported to " << output << "\n";
    // A log failure turns the exit code into kRunFailed even though the grid was exported and the
    // success line is already printed.
    if (log.failed()) {
        err << tool_lines(log.failure_text());
        return kRunFailed;
    }
    return kAllTransformed;
}

}  // namespace meltro::cli

namespace meltro::cli {

// Unlike export, any pairing of the two formats is accepted, binary to binary included. `err` is
// unused because failures leave as exceptions.
int run_grid_extract(const Invocation& invocation, std::ostream& out, std::ostream&, ProgressDisplay& display) {
    const std::string& grid = invocation.operands[0];
    const std::string& output = invocation.operands[1];
    if (!extract::is_binary_path(grid) && !extract::is_ascii_path(grid))
        throw UsageError("the grid to extract from must be a binary (.gsb) or ASCII (.asc) grid: " + grid, "grid");
    if (!extract::is_binary_path(output) && !extract::is_ascii_path(output))
        throw UsageError("the extracted grid must be named .gsb (binary) or .asc (ASCII): " + output, "grid");
    if (same_file(grid, output)) throw UsageError("the output would overwrite the grid itself: " + output, "grid");
    // The four limits are dereferenced unchecked, so they must have been set before this command
    // is called.
    const extract::Region region{*invocation.north, *invocation.south, *invocation.west, *invocation.east};
    const extract::OutputLayout layout = extract::output_layout_of(output);

    try {
        extract::SourceGrid source = extract::SourceGrid::open(grid);
        const extract::ExtractionPlan plan = extract::plan_extraction(source.headers(), region, layout);
        // Nothing is written for a region the grid does not cover.
        if (plan.empty())
            throw RunFailure("the region meets no sub-grid of " + grid + "; nothing was written");

        // Written by the extraction and read by the progress callback, which may be on different
        // threads. Relaxed order is enough because no other data is read on the strength of this
        // number.
        std::atomic<int> percent{0};
        std::string failure;
        const std::string label = "extracting " + file_name_text("/" + output);
        run_with_progress(
            [&] {
                // Exceptions are turned into text inside the work, so that none derived from
                // std::exception escapes through run_with_progress. An empty `failure` afterwards
                // means success.
                try {
                    extract::write_extraction(source, plan, output, layout, [&](double share) {
                        // The cast drops the fraction, so 42.9 is shown as 42.
                        percent.store(static_cast<int>(share), std::memory_order_relaxed);
                        return true;
                    });
                } catch (const extract::GridError& e) {
                    failure = e.what();
                } catch (const std::exception& e) {
                    failure = std::string("the extraction failed: ") + e.what();
                }
                return 0;
            },
            [&] { return percent.load(std::memory_order_relaxed); }, [&] { return label; }, display);
        display.finish();
        if (!failure.empty()) {
            // The extractor names the output it could not write but not
            // always why ("could not be written completely"): the reason
            // writing beside it meets now, when there is one.
            const std::optional<std::string> reason = failure.starts_with("The output file " + output)
                                                          ? writing_failure(output, Writing::kReplacing)
                                                          : std::nullopt;
            // The reason is added just when the message does not already contain it. Full stops at
            // the end are stripped first, so the reason does not follow a finished sentence.
            if (reason && failure.find(*reason) == std::string::npos) {
                while (!failure.empty() && failure.back() == '.') failure.pop_back();
                failure = with_reason(failure, reason);
            }
            throw RunFailure(failure);
        }

        // Summed in 64 bits, so many large sub-grids cannot overflow a 32-bit total.
        std::int64_t nodes = 0;
        for (const extract::SubGridCrop& crop : plan.sub_grids) nodes += crop.gs_count();
        out << grid << ": " << plan.sub_grids.size() << (plan.sub_grids.size() == 1 ? " sub-grid" : " sub-grids")
            << " with " << nodes << " nodes extracted to " << output << " ("
            << extract::output_size(source.headers(), plan, layout) << " bytes)\n";
        for (const extract::SubGridCrop& crop : plan.sub_grids) {
            // `source` is the crop's index into the headers of the opened grid, which gives the
            // original name, parent and size to set beside the cropped rows and columns.
            const extract::SubGridHeader& s = source.headers().sub_grids[crop.source];
            out << "  " << extract::trimmed(s.name);
            if (!s.is_top_level()) out << " (in " << extract::trimmed(s.parent) << ")";
            out << ": " << crop.rows << " x " << crop.columns << " nodes of " << s.rows << " x " << s.columns << "\n";
        }
    } catch (const extract::GridError& e) {
        // Reached by GridErrors from opening, planning or the summary; those from writing were
        // already caught inside the work. Callers thus see RunFailure for both.
        throw RunFailure(e.what());
    }
    return kAllTransformed;
}

}  // namespace meltro::cli
