/*
 * Parses the arguments into one Invocation and hands it to a single command function, whose return
 * value becomes the exit status. Help and version are answered on the spot and count as success.
 * Parsing happens inside the same try block as the commands, so a refused command line and a
 * failed run both end as text on `err` with kRunFailed.
 */
#include "commands.h"

#include <filesystem>
#include <new>
#include <ostream>

#include "arguments.h"
#include "file_command.h"
#include "folder_command.h"
#include "grid_commands.h"
#include "help_text.h"
#include "point_command.h"
#include "run_failure.h"
#include "tool_lines.h"

namespace meltro::cli {

int run_tool(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
             ProgressDisplay& display) {
    try {
        const Invocation invocation = parse_arguments(arguments);
        switch (invocation.command) {
            case Command::kHelp:
                out << help_text(invocation.help_topic);
                return kAllTransformed;
            case Command::kVersion:
                out << version_text();
                return kAllTransformed;
            case Command::kPoint:
                return run_point(invocation, out, err);
            case Command::kFile:
                return run_file(invocation, out, err, display);
            case Command::kFolder:
                return run_folder(invocation, out, err, display);
            case Command::kGridInfo:
                return run_grid_info(invocation, out, err);
            case Command::kGridExport:
                return run_grid_export(invocation, out, err, display);
            case Command::kGridExtract:
                return run_grid_extract(invocation, out, err, display);
        }
    } catch (const UsageError& e) {
        // The display is finished before the message is written; the other handlers keep the same
        // order.
        display.finish();
        err << tool_lines(e.what());
        // The topic "grid" gives 'meltro grid --help', an empty one 'meltro --help'.
        err << "Try 'meltro " << (e.topic().empty() ? "" : e.topic() + " ") << "--help' for more information.\n";
        return kRunFailed;
    } catch (const RunFailure& e) {
        display.finish();
        err << tool_lines(e.what());
        return kRunFailed;
    } catch (const std::filesystem::filesystem_error& e) {
        display.finish();
        err << tool_lines(e.what());
        return kRunFailed;
    } catch (const std::bad_alloc&) {
        display.finish();
        err << "meltro: out of memory\n";
        return kRunFailed;
    }
    // Reached only when the command is no listed enumerator, since each case returns.
    return kRunFailed;
}

}  // namespace meltro::cli
