// Entries of one kind among those a run appended to the transformation log.
// The file engine reports to its caller only its counts and the status of
// its last record; what else it met is in the log.  A front end (the tool,
// the desktop program) notes the log's length before a run and reads what
// the run appended.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace meltro::common {

// The entries that start with the line `heading` (without its line end) in
// the log from byte `from` on.  An entry's heading is a line of its own (or
// follows the ">>    " that ends a CSV-fields entry) and is followed by the
// record it reports, on a line that starts with ">>    ".
// None when the log cannot be read (a pipe or a device).
std::optional<std::int64_t> count_log_entries(const std::filesystem::path& log, std::uintmax_t from,
                                              std::string_view heading);

// The same in a text.
std::int64_t count_entries_in(std::string_view text, std::string_view heading);

}  // namespace meltro::common
