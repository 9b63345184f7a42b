// The texts of a caller's record: fixed-size character arrays that normally
// end with a zero byte.  One that fills its array without one is read up to
// the array's end and never beyond.
#pragma once

#include <cstring>
#include <string_view>

namespace meltro {

template <std::size_t N>
std::string_view record_text(const char (&field)[N]) {
    return std::string_view(field, ::strnlen(field, N));
}

}  // namespace meltro
