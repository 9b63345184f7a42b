// The texts of the library's status codes, as the file engine writes them to
// the transformation log.  The tool prints the same words when a run fails,
// so that the screen and the log agree; the desktop program shows them too,
// and words a few its own way where its windows ask for it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace meltro::common {

// The grid path the desktop program keeps while no grid is chosen.
inline constexpr std::string_view kNoGridSpecified = "no_grid_specified";

// The paths a text may name: the grid of the run, its points files and its
// log.  Views: the caller keeps the paths while it composes.
struct StatusPaths {
    std::string_view grid;
    std::string_view input;
    std::string_view output;
    std::string_view log;
};

// Appends the text for `code` to `text`.  `record` is the input line that
// caused the report, line end included, inserted as it is given (the log
// quotes its control characters before); none when the report has no
// record.  Codes without a text (0, -2, above 24) append nothing.  The
// text of ST_NO_GRID is the front ends': the point functions report it
// when no grid is open, and the file engine's log has none.  No printf: a
// file whose every record fails composes a text per record.
void append_status_text(std::string& text, int code, const StatusPaths& paths,
                        std::optional<std::string_view> record = std::nullopt);

// The text for `code` on its own.
std::string status_text(int code, const StatusPaths& paths, std::optional<std::string_view> record = std::nullopt);

// The first line of the text of a record whose carried text was cut to fit
// the columns of the output (code 24), line end included: the front ends
// count the log entries a run wrote by it.
std::string_view text_cut_heading();

// The type of a file as a text names it: what follows the last "." of its
// path (even in a folder's name); empty when there is none.
std::string path_extension(std::string_view path);
// The name of a file as a text names it: what follows the last "/" of its
// path; empty when there is none.
std::string path_file_name(std::string_view path);

}  // namespace meltro::common
