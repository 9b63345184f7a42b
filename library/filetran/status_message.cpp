#include "filetran/status_message.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "meltro.h"

namespace meltro {
namespace {

// The texts' printf formats hold "%s" alone: each is put together here as
// snprintf would, each text up to its terminating NUL, into a string of any
// length (records and paths are outside input, longer than any fixed
// buffer).  A file whose every point is reported composes a message per
// point, and the C library's formatting would cost more than the point.
template <typename... Args>
std::string format_text(const char* format, const Args&... args) {
    const std::array<const char*, sizeof...(Args)> texts{args...};
    std::size_t length = std::strlen(format);
    for (const char* t : texts) length += std::strlen(t);
    std::string text;
    text.reserve(length);
    std::size_t next = 0;
    for (const char* f = format;;) {
        const char* const percent = std::strchr(f, '%');
        if (percent == nullptr) return text.append(f);
        text.append(f, static_cast<std::size_t>(percent - f));
        if (percent[1] == 's' && next < texts.size()) {
            text.append(texts[next++]);
            f = percent + 2;
        } else if (percent[1] == '%') {
            text.push_back('%');
            f = percent + 2;
        } else {
            text.push_back('%');
            f = percent + 1;
        }
    }
}

// The length of the character that starts `text` when it is one a log
// can show as it is: printable ASCII, a tab or a line end; a whole,
// shortest-form UTF-8 character other than a control character; or a lone
// byte from 0xA0 up, a printable character of the Latin-1 files written on
// Windows (a degree sign 0xB0).  0 for a control character (C0, DEL, or a
// lone byte from 0x80 to 0x9F, which terminals take as C1 controls).
std::size_t text_character_length(const unsigned char* text) {
    const unsigned char lead = text[0];
    if (lead >= 0x20 && lead < 0x7F) return 1;
    if (lead == '\t' || lead == '\n') return 1;
    if (lead < 0xA0) return 0;
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 1;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((text[i] & 0xC0u) != 0x80u) return 1;  // a NUL ends the text here too
        code = (code << 6) | (text[i] & 0x3Fu);
    }
    const bool shortest = (length == 3 && code >= 0x800) || (length == 4 && code >= 0x10000) || length == 2;
    const bool character = code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
    if (!shortest || !character) return 1;  // a Latin-1 byte, the next one judged on its own
    const bool control = code >= 0x80 && code <= 0x9F;
    return control ? 0 : length;
}

}  // namespace

const char* printable_record(const char* record, std::string& scratch) {
    const auto* text = reinterpret_cast<const unsigned char*>(record);
    std::size_t at = 0;
    // Almost every record is text: it is given back as it is.
    while (text[at] != 0) {
        const std::size_t length = text_character_length(text + at);
        if (length == 0) break;
        at += length;
    }
    if (text[at] == 0) return record;
    scratch.assign(record, at);
    while (text[at] != 0) {
        const std::size_t length = text_character_length(text + at);
        if (length > 0) {
            scratch.append(record + at, length);
            at += length;
            continue;
        }
        char quoted[5];
        std::snprintf(quoted, sizeof quoted, "\\x%02X", static_cast<unsigned>(text[at]));
        scratch.append(quoted);
        ++at;
    }
    return scratch.c_str();
}

std::string path_extension(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(path.substr(dot + 1));
}

std::string path_file_name(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(slash + 1));
}

void StatusMessage::compose(int code, const char* record) {
    message.clear();
    const char* line = record != nullptr ? printable_record(record, quoted_) : "";
    switch (code) {
        case ST_GRID_NOT_OPENED:
            message = grid_path == kNoGridSpecified
                          ? std::string("A grid file has not been selected.\n")
                          : format_text("Brelka could not read from the specified grid file:\n%s\n",
                                        grid_path.c_str());
            break;
        case ST_GRID_TYPE:
            message = format_text("Brelka cannot read this type of grid file: %s\n\n",
                                  path_extension(grid_path).c_str());
            break;
        case ST_GRID_ERROR:
        case ST_SUBGRID_AMBIGUOUS:
            message = format_text("Brelka found an error in the specified grid file:\n%s\n\n",
                                  grid_path.c_str());
            break;
        case ST_INPUT_NOT_OPENED:
            message = format_text("Brelka could not read from the specified input file:\n%s\n\n",
                                  input_path.c_str());
            break;
        case ST_OUTPUT_NOT_CREATED:
            message = format_text("Brelka could not write to the specified output file:\n%s\n\n",
                                  output_path.c_str());
            break;
        case ST_INPUT_TYPE:
            message = format_text("Brelka cannot read this type of input file: %s\n\n",
                                  path_extension(input_path).c_str());
            break;
        case ST_OUTPUT_TYPE:
            message = format_text("Brelka cannot produce this type of output file: %s\n\n",
                                  path_extension(output_path).c_str());
            break;
        case ST_NO_DATA:
            message = "No data was contained within the last input record.\n\n";
            break;
        case ST_RECORD_SHORT:
            message = format_text("The following record is too short to contain valid data:\n>>    %s\n", line);
            break;
        case ST_NOT_NUMERIC:
            message = format_text("The following record does not contain valid numeric input:\n>>    %s\n", line);
            break;
        case ST_NOT_EXTRACTED:
            message = format_text(
                "The required data could not be extracted from the following record:\n>>    %s\n", line);
            break;
        case ST_ZONE_INVALID:
            message = "The specified zone is invalid.\n";
            break;
        case ST_OUTSIDE_GRID:
            message = record != nullptr
                          ? format_text("The point lies outside the extents of the distortion grid:\n>>    %s\n", line)
                          : std::string("The point lies outside the extents of the distortion grid.\n");
            break;
        case ST_ASCII_SHIFTS:
            message = format_text(
                "The interpolation shifts could not be retrieved from the Ascii grid file:\n%s\n",
                grid_path.c_str());
            break;
        case ST_BINARY_SHIFTS:
            message = format_text(
                "The interpolation shifts could not be retrieved from the Binary grid file:\n%s\n",
                grid_path.c_str());
            break;
        case ST_CSV_FIELDS:
            message = format_text(
                "The following csv record does not contain sufficient records for the\n"
                "selected input coordinate type.\n%s\n>>    ",
                line);
            break;
        case ST_KIF_MISMATCH:
            message = "The coordinate system parameters do not match the format of the specified KIF file.\n";
            break;
        case ST_KIF_UNKNOWN:
            message = "The coordinate system parameters could not be determined from the specified KIF file.\n";
            break;
        case ST_DCDB_EMPTY:
            message = format_text(
                "The DCDB extract \"%s\" contains no data. \nThe contents have been copied to the output file.\n",
                path_file_name(output_path).c_str());
            break;
        case ST_RES_MISMATCH:
            message = format_text(
                "The specified coordinate system parameters do not match the following RES file cordinates:\n>>    %s\n",
                line);
            break;
        case ST_RES_UNSUPPORTED:
            message = format_text("RES file coordinates of this type are not supported:\n>>    %s\n", line);
            break;
        case ST_LOG_NOT_WRITTEN:
            message = format_text("Brelka could not write the whole transformation log:\n%s\n\n", log_path.c_str());
            break;
        case ST_TEXT_CUT:
            message = format_text(
                "The text of the following record was cut to fit the columns of the output file:\n>>    %s\n", line);
            break;
        default:
            break;
    }
}

}  // namespace meltro
