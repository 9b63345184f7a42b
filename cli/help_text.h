// The texts of --help and --version.
#pragma once

#include <string>

namespace meltro::cli {

// Help for the tool ("") or for one command ("point", "file", "folder", "grid").
std::string help_text(const std::string& topic);
std::string version_text();

}  // namespace meltro::cli
