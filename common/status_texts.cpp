/*
 * Turns a numeric status code into the message a user reads, filling in the path or input record
 * that the message names. One switch picks the wording and hands its pieces to a helper that
 * appends them to the caller's string, so many messages can collect in one buffer. The
 * single-message form runs the same switch on an empty string, which keeps both wordings
 * identical. Nothing is kept between calls, and the only shared data is a constant heading.
 */
#include "status_texts.h"

#include <initializer_list>

#include "meltro.h"

namespace meltro::common {
namespace {

// Used both to write the message and to answer text_cut_heading(), so a search for the heading
// matches what was written.
constexpr std::string_view kTextCutHeading =
    "The text of the following record was cut to fit the columns of the output file:\n";

// Appends the parts in one allocation at most: records and paths are
// outside input, of any length.
void put(std::string& text, std::initializer_list<std::string_view> parts) {
    // The sum starts from what the string already holds, because reserve takes a total capacity:
    // 100 characters held and parts of 60, 20 and 1 ask for 181. No part may view `text` itself,
    // since growing it can move its characters.
    std::size_t length = text.size();
    for (const std::string_view part : parts) length += part.size();
    text.reserve(length);
    for (const std::string_view part : parts) text.append(part);
}

}  // namespace

void append_status_text(std::string& text, int code, const StatusPaths& paths,
                        std::optional<std::string_view> record) {
    // A missing record reads as an empty one here, leaving nothing after the ">>" marker. Only
    // ST_OUTSIDE_GRID tests `record` itself, so there an empty record still gets the marker form
    // and a missing one the plain sentence.
    const std::string_view line = record.value_or(std::string_view{});
    switch (code) {
        case ST_NO_GRID:
            put(text, {"A default grid file has not been selected.\n"});
            break;
        case ST_GRID_NOT_OPENED:
            // Only the exact marker text counts as no grid chosen; an empty path takes the other
            // branch and leaves a blank line where the path would stand.
            if (paths.grid == kNoGridSpecified)
                put(text, {"A grid file has not been selected.\n"});
            else
                put(text, {"Brelka could not read from the specified grid file:\n", paths.grid, "\n"});
            break;
        case ST_GRID_TYPE:
            // The extension is a temporary string that lives until this statement ends, after put
            // has copied it. Keeping a view of it for a later statement would dangle.
            put(text, {"Brelka cannot read this type of grid file: ", path_extension(paths.grid), "\n\n"});
            break;
        case ST_GRID_ERROR:
        case ST_SUBGRID_AMBIGUOUS:
            put(text, {"Brelka found an error in the specified grid file:\n", paths.grid, "\n\n"});
            break;
        case ST_INPUT_NOT_OPENED:
            put(text, {"Brelka could not read from the specified input file:\n", paths.input, "\n\n"});
            break;
        case ST_OUTPUT_NOT_CREATED:
            put(text, {"Brelka could not write to the specified output file:\n", paths.output, "\n\n"});
            break;
        case ST_INPUT_TYPE:
            put(text, {"Brelka cannot read this type of input file: ", path_extension(paths.input), "\n\n"});
            break;
        case ST_OUTPUT_TYPE:
            put(text, {"Brelka cannot produce this type of output file: ", path_extension(paths.output), "\n\n"});
            break;
        case ST_NO_DATA:
            put(text, {"No data was contained within the last input record.\n\n"});
            break;
        case ST_RECORD_SHORT:
            // A record that carries its own line end is followed by a second one: "abc\n" gives
            // ">>    abc" and then a blank line.
            put(text, {"The following record is too short to contain valid data:\n>>    ", line, "\n"});
            break;
        case ST_NOT_NUMERIC:
            put(text, {"The following record does not contain valid numeric input:\n>>    ", line, "\n"});
            break;
        case ST_NOT_EXTRACTED:
            put(text, {"The required data could not be extracted from the following record:\n>>    ", line, "\n"});
            break;
        case ST_ZONE_INVALID:
            put(text, {"The specified zone is invalid.\n"});
            break;
        case ST_OUTSIDE_GRID:
            if (record)
                put(text, {"The point lies outside the extents of the distortion grid:\n>>    ", line, "\n"});
            else
                put(text, {"The point lies outside the extents of the distortion grid.\n"});
            break;
        case ST_ASCII_SHIFTS:
            put(text,
                {"The interpolation shifts could not be retrieved from the Ascii grid file:\n", paths.grid, "\n"});
            break;
        case ST_BINARY_SHIFTS:
            put(text,
                {"The interpolation shifts could not be retrieved from the Binary grid file:\n", paths.grid, "\n"});
            break;
        case ST_CSV_FIELDS:
            // The record comes before the marker, and the marker ends the text.
            put(text, {"The following csv record does not contain sufficient records for the\n"
                       "selected input coordinate type.\n",
                       line, "\n>>    "});
            break;
        case ST_KIF_MISMATCH:
            put(text, {"The coordinate system parameters do not match the format of the specified KIF file.\n"});
            break;
        case ST_KIF_UNKNOWN:
            put(text, {"The coordinate system parameters could not be determined from the specified KIF file.\n"});
            break;
        case ST_DCDB_EMPTY:
            put(text, {"The DCDB extract \"", path_file_name(paths.output),
                       "\" contains no data. \nThe contents have been copied to the output file.\n"});
            break;
        case ST_RES_MISMATCH:
            put(text, {"The specified coordinate system parameters do not match the following RES file "
                       "cordinates:\n>>    ",
                       line, "\n"});
            break;
        case ST_RES_UNSUPPORTED:
            put(text, {"RES file coordinates of this type are not supported:\n>>    ", line, "\n"});
            break;
        case ST_LOG_NOT_WRITTEN:
            put(text, {"Brelka could not write the whole transformation log:\n", paths.log, "\n\n"});
            break;
        case ST_TEXT_CUT:
            put(text, {kTextCutHeading, ">>    ", line, "\n"});
            break;
        // The string stays unchanged here, so status_text returns an empty string for such a code.
        default:
            break;
    }
}

std::string status_text(int code, const StatusPaths& paths, std::optional<std::string_view> record) {
    std::string text;
    append_status_text(text, code, paths, record);
    return text;
}

std::string_view text_cut_heading() { return kTextCutHeading; }

std::string path_extension(std::string_view path) {
    // The last dot of the whole path decides: "grids.v2/file" gives "v2/file", and "file." gives
    // an empty string.
    const std::size_t dot = path.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot + 1));
}

std::string path_file_name(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    // No slash needs its own test: npos + 1 wraps to 0, and substr would then return the whole
    // path. "out/a.dat" has its slash at 3 and gives "a.dat"; a bare "a.dat" gives an empty
    // string.
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(slash + 1));
}

}  // namespace meltro::common
