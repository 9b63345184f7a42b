// printf-style formatting into std::string. The program's texts are fixed
// C formats; every one of them goes through these so that no fixed buffer
// can be overrun, whatever the length of a path or a station name.
#pragma once

#include <cstdarg>
#include <string>

namespace brelka {

std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string vformat(const char* pattern, std::va_list arguments);

// The characters of a UTF-8 text as the user counts them, not its bytes: a
// degree sign or an accented letter is one.
int characterCount(const std::string& text);

// Cuts a text to at most `limit` bytes (the width of a stored field).
std::string cut(const std::string& text, std::size_t limit);

}  // namespace brelka
