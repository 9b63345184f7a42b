#include "status_text.h"

#include "meltro.h"
#include "paths.h"

namespace meltro::cli {
namespace {

// The grid path the desktop program keeps while no grid is chosen.
constexpr std::string_view kNoGridSpecified = "no_grid_specified";

constexpr std::string_view kTextCutHeading =
    "The text of the following record was cut to fit the columns of the output file:\n";

std::string with(std::string_view before, std::string_view value, std::string_view after) {
    std::string text;
    text.reserve(before.size() + value.size() + after.size());
    text.append(before).append(value).append(after);
    return text;
}

}  // namespace

std::string status_text(int code, const MessagePaths& paths, std::optional<std::string_view> record) {
    const std::string_view line = record.value_or(std::string_view{});
    switch (code) {
        case ST_NO_GRID:
            return "A default grid file has not been selected.\n";
        case ST_GRID_NOT_OPENED:
            if (paths.grid == kNoGridSpecified) return "A grid file has not been selected.\n";
            return with("Brelka could not read from the specified grid file:\n", paths.grid, "\n");
        case ST_GRID_TYPE:
            return with("Brelka cannot read this type of grid file: ", extension_text(paths.grid), "\n\n");
        case ST_GRID_ERROR:
        case ST_SUBGRID_AMBIGUOUS:
            return with("Brelka found an error in the specified grid file:\n", paths.grid, "\n\n");
        case ST_INPUT_NOT_OPENED:
            return with("Brelka could not read from the specified input file:\n", paths.input, "\n\n");
        case ST_OUTPUT_NOT_CREATED:
            return with("Brelka could not write to the specified output file:\n", paths.output, "\n\n");
        case ST_INPUT_TYPE:
            return with("Brelka cannot read this type of input file: ", extension_text(paths.input), "\n\n");
        case ST_OUTPUT_TYPE:
            return with("Brelka cannot produce this type of output file: ", extension_text(paths.output), "\n\n");
        case ST_NO_DATA:
            return "No data was contained within the last input record.\n\n";
        case ST_RECORD_SHORT:
            return with("The following record is too short to contain valid data:\n>>    ", line, "\n");
        case ST_NOT_NUMERIC:
            return with("The following record does not contain valid numeric input:\n>>    ", line, "\n");
        case ST_NOT_EXTRACTED:
            return with("The required data could not be extracted from the following record:\n>>    ", line,
                        "\n");
        case ST_ZONE_INVALID:
            return "The specified zone is invalid.\n";
        case ST_OUTSIDE_GRID:
            if (!record) return "The point lies outside the extents of the distortion grid.\n";
            return with("The point lies outside the extents of the distortion grid:\n>>    ", line, "\n");
        case ST_ASCII_SHIFTS:
            return with("The interpolation shifts could not be retrieved from the Ascii grid file:\n", paths.grid,
                        "\n");
        case ST_BINARY_SHIFTS:
            return with("The interpolation shifts could not be retrieved from the Binary grid file:\n", paths.grid,
                        "\n");
        case ST_CSV_FIELDS:
            return with(
                "The following csv record does not contain sufficient records for the\n"
                "selected input coordinate type.\n",
                line, "\n>>    ");
        case ST_KIF_MISMATCH:
            return "The coordinate system parameters do not match the format of the specified KIF file.\n";
        case ST_KIF_UNKNOWN:
            return "The coordinate system parameters could not be determined from the specified KIF file.\n";
        case ST_DCDB_EMPTY:
            return with("The DCDB extract \"", file_name_text(paths.output),
                        "\" contains no data. \nThe contents have been copied to the output file.\n");
        case ST_RES_MISMATCH:
            return with(
                "The specified coordinate system parameters do not match the following RES file cordinates:\n>>    ",
                line, "\n");
        case ST_RES_UNSUPPORTED:
            return with("RES file coordinates of this type are not supported:\n>>    ", line, "\n");
        case ST_LOG_NOT_WRITTEN:
            return with("Brelka could not write the whole transformation log:\n", paths.log, "\n\n");
        case ST_TEXT_CUT:
            return with(std::string(kTextCutHeading).append(">>    "), line, "\n");
        default:
            return {};
    }
}

std::string trimmed_message(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.remove_suffix(1);
    return std::string(text);
}

std::string tool_message(std::string_view text) {
    constexpr std::string_view kProgram = "Brelka ";
    if (text.starts_with(kProgram)) text.remove_prefix(kProgram.size());
    const std::string trimmed = trimmed_message(text);
    // The lines joined by one space, each without the blanks it ends in.
    std::string line;
    line.reserve(trimmed.size());
    for (const char c : trimmed) {
        if (c == '\n') {
            while (!line.empty() && line.back() == ' ') line.pop_back();
            line += ' ';
        } else {
            line += c;
        }
    }
    return line;
}

std::string_view text_cut_heading() { return kTextCutHeading; }

}  // namespace meltro::cli
