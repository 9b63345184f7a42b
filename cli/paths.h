// Paths as the tool handles them: file types from extensions, the test for
// one file under two names, and the folder the program runs from.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "same_file.h"
#include "status_texts.h"

namespace meltro::cli {

// The longest path the library's records hold.
inline constexpr std::size_t kMaxRecordPath = 600;

// The text after the last "." of a path, as the library's messages name a
// file's type; empty when there is none.
inline std::string extension_text(std::string_view path) { return common::path_extension(path); }
// The text after the last "/" of a path; empty when there is none.
inline std::string file_name_text(std::string_view path) { return common::path_file_name(path); }

// The type of a points or grid file: the extension of its file name (not of
// a folder above it), without the dot, in lower case; empty when the name
// has none.
std::string file_type(const std::filesystem::path& path);

// True when the two names lead to the same file (or would, for a file that
// does not exist yet): links, "." and ".." and repeated separators count.
using common::same_file;

// True when `inner` is `outer` or lies somewhere below it.
bool is_within(const std::filesystem::path& inner, const std::filesystem::path& outer);

// The folder of the running program, when the platform tells it.
std::optional<std::filesystem::path> executable_folder();

// Lower-case copy of an ASCII text.
std::string lower_case(std::string_view text);

}  // namespace meltro::cli
