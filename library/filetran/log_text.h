// A text as the transformation log receives it: the first "<< Date >>" in
// it replaced by the local date and time, nothing else changed (the text is
// never used as a format, so a "%" stays a "%").
#pragma once

#include <string>

namespace meltro {

inline constexpr const char* kDateMarker = "<< Date >>";

// `text` may be null, which is an empty text.
std::string log_text(const char* text);

}  // namespace meltro
