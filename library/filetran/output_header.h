// The header of a transformed formatted text or CSV file: a banner with the
// program's title, the date, and what was transformed from what, to what,
// through which grid.
#pragma once

#include <string>
#include <string_view>

#include "meltro.h"

namespace meltro {

// The title used when the caller's is shorter than 3 characters.
inline constexpr std::string_view kDefaultProgramTitle = "Meltro.dll File Output";

// A line of 93 "/" with the title, trimmed and set between 8 spaces on each
// side, written over its middle; then two line ends.
std::string header_banner(std::string_view title);

// The whole header for the record's files and `grid_path`, dated
// `date_text`.  The record's title must already be the one to show.
std::string output_header(const FileTranRecord& record, std::string_view grid_path,
                          std::string_view date_text);

// Gives a record whose title is shorter than 3 characters the default
// title.
void apply_default_title(FileTranRecord& record);

}  // namespace meltro
