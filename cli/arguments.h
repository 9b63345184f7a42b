// The command line: which command, its operands and its options.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "transform_options.h"

namespace meltro::cli {

enum class Command {
    kHelp,        // help for the tool or one command
    kVersion,
    kPoint,       // meltro point LAT LON | point --grid-coords EASTING NORTHING ZONE
    kFile,        // meltro file INPUT OUTPUT
    kFolder,      // meltro folder INPUT_DIR OUTPUT_DIR
    kGridInfo,    // meltro grid info [GRID]
    kGridExport,  // meltro grid export GRID OUTPUT
    kGridExtract, // meltro grid extract --north .. --south .. --west .. --east .. GRID OUTPUT
};

struct Invocation {
    Command command = Command::kHelp;
    // For kHelp: "" for the tool, else "point", "file", "folder" or "grid".
    std::string help_topic;
    std::vector<std::string> operands;
    TransformOptions transform;
    // Folder transformation (and, for `file`, the types of its operands
    // instead of their extensions).
    bool recursive = false;
    std::string input_type = "dat";
    bool input_type_given = false;  // --type was given
    std::optional<std::string> output_type;
    // Grid extraction: the region's limits in degrees, positive north and east.
    std::optional<double> north, south, west, east;
};

// A command line that cannot be run; `topic` names the help to point to.
class UsageError : public std::runtime_error {
public:
    UsageError(const std::string& message, std::string topic)
        : std::runtime_error(message), topic_(std::move(topic)) {}
    const std::string& topic() const { return topic_; }

private:
    std::string topic_;
};

// Reads the arguments after the program name.  Throws UsageError.
Invocation parse_arguments(const std::vector<std::string>& arguments);

// The name of a command as typed ("point", "grid export", ...).
std::string command_name(Command command);

}  // namespace meltro::cli
