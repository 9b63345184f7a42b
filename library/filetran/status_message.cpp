#include "filetran/status_message.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "meltro.h"

namespace meltro {
namespace {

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

void StatusMessage::compose(int code, const char* record) {
    message.clear();
    // The point functions' report of no grid open: the log has no text for it.
    if (code == ST_NO_GRID) return;
    std::optional<std::string_view> line;
    if (record != nullptr) line = printable_record(record, quoted_);
    // Appended to the cleared message, which keeps its storage from one
    // failing record to the next.
    common::append_status_text(message, code, {grid_path, input_path, output_path, log_path}, line);
}

}  // namespace meltro
