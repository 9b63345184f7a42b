// meltro folder: every points file of one type in a folder (and, on request,
// its subfolders) through the file transformation engine, into an output
// folder tree of the same shape.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "arguments.h"
#include "progress.h"

namespace meltro::cli {

// The output types a folder run offers for an input type; the first is the
// one chosen when none is asked for.  Empty for an unknown input type.
std::vector<std::string> folder_output_types(const std::string& input_type);

struct FolderFile {
    std::filesystem::path input;     // the file
    std::filesystem::path relative;  // its folder, relative to the input folder ("" for the input folder itself)
    std::uintmax_t size = 0;
};

struct FolderSearch {
    std::vector<FolderFile> files;
    std::vector<std::string> errors;  // folders that could not be read
};

// The files of the input folder whose extension is `type` (letter case
// ignored), by name, each folder's files before its subfolders.  Subfolders
// are searched when `recursive`; `skip_folder` (an output folder inside the
// input folder) is never searched.
// Links to folders are not followed.
FolderSearch find_folder_files(const std::filesystem::path& root, const std::string& type, bool recursive,
                               const std::optional<std::filesystem::path>& skip_folder);

// Where a file's output goes: the same place below the output folder, under
// the same name - with an underscore in front when the output folder is the
// input folder, and with the output type as extension when it differs from
// the file's own.
std::filesystem::path folder_output_path(const std::filesystem::path& output_root, const FolderFile& file,
                                         bool same_folder, const std::string& output_type);

int run_folder(const Invocation& invocation, std::ostream& out, std::ostream& err, ProgressDisplay& display);

}  // namespace meltro::cli
