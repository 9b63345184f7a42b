/*
 * Turns the current clock reading into local-time text in the caller's format.
 */
#include "filetran/local_time_text.h"

#include <ctime>

namespace meltro {

std::string local_time_text(const char* strftime_format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) == nullptr) return {};
    char text[256];
    // strftime returns 0 when text and terminator exceed 256 bytes, giving an empty string.
    const std::size_t length = std::strftime(text, sizeof text, strftime_format, &local);
    return std::string(text, length);
}

}  // namespace meltro
