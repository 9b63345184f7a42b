/*
 * Pads C strings to the eight-character header texts, strips them for messages, and tests header
 * values by comparing whole padded texts.
 */
#include "grid_headers.h"

#include <algorithm>
#include <cstring>

namespace meltro::extract {

HeaderText header_text(const char* text) {
    HeaderText value;
    value.fill(' ');
    for (std::size_t i = 0; i < value.size() && text[i] != '\0'; ++i) value[i] = text[i];
    return value;
}

std::string trimmed(const HeaderText& text) {
    // A zero byte ends the text too, so zero-padded values are cut before blanks go.
    std::string value(text.begin(), std::find(text.begin(), text.end(), '\0'));
    while (!value.empty() && value.back() == ' ') value.pop_back();
    return value;
}

bool SubGridHeader::is_top_level() const { return parent == header_text("NONE    "); }

bool GridHeaders::radians() const { return gs_type == header_text("RADIANS "); }

}  // namespace meltro::extract
