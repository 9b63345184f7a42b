/*
 * Formats text in two passes, measuring first and then writing into a buffer of that size, and
 * counts or cuts text.
 */
#include "shell/text_format.h"

#include <cstdio>
#include <vector>

namespace brelka {

std::string vformat(const char* pattern, std::va_list arguments) {
    std::va_list measure;
    // The first pass uses up the list it is given, so it gets a copy and the second pass the
    // original.
    va_copy(measure, arguments);
    const int length = std::vsnprintf(nullptr, 0, pattern, measure);
    va_end(measure);
    // A negative length means a formatting error, which gives an empty text just as zero does.
    if (length <= 0) return {};
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), pattern, arguments);
    return std::string(buffer.data(), static_cast<std::size_t>(length));
}

std::string format(const char* pattern, ...) {
    std::va_list arguments;
    va_start(arguments, pattern);
    std::string text = vformat(pattern, arguments);
    va_end(arguments);
    return text;
}

std::string cut(const std::string& text, std::size_t limit) {
    return text.size() <= limit ? text : text.substr(0, limit);
}

int characterCount(const std::string& text) {
    int count = 0;
    // Continuation bytes have the form 10xxxxxx: é is C3 A9, and only C3 counts.
    for (const unsigned char c : text) count += (c & 0xC0) != 0x80;  // every byte but a continuation
    return count;
}

}  // namespace brelka
