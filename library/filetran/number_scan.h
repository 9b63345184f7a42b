// Reading numbers from point records as the C library's strtod and strtol
// read them in the "C" locale: leading white space skipped, the longest
// prefix that forms a number taken, the rest left.  Independent of the
// process's locale, so a decimal point is a decimal point whatever
// LC_NUMERIC the calling program chose.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace meltro {

// White space as isspace() knows it in the "C" locale.
constexpr bool is_c_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// strtod: the number at the start of `text` (after white space).  `used`
// receives the characters taken, 0 when no number starts there (the
// value is then 0).
double read_decimal(std::string_view text, std::size_t& used);

// atof: as read_decimal, 0 when no number starts there.
inline double decimal_value(std::string_view text) {
    std::size_t used = 0;
    return read_decimal(text, used);
}

// strtol in base 10: the whole number at the start of `text`, after white
// space and an optional sign, up to the first non-digit.  `used` receives
// the characters taken, 0 when no digit follows (the value is then 0).  A
// value beyond the range of long saturates, then wraps to int as the C
// library's atoi and sscanf's "%d" do.
int read_whole_number(std::string_view text, std::size_t& used);

// atoi: as read_whole_number, 0 when no number starts there.
inline int whole_number_value(std::string_view text) {
    std::size_t used = 0;
    return read_whole_number(text, used);
}

// True when `text`, blanks around it aside, is one decimal number and
// nothing else: a sign, digits with an optional decimal point, an optional
// exponent.  Empty text, letters, a second number, "inf", "nan" and
// hexadecimal forms are not.
bool is_one_decimal(std::string_view text);

// atof of a field with is_one_decimal's answer, read in one pass where the
// field is the usual plain decimal.
double decimal_field(std::string_view text, bool& one_decimal);

// The same for a whole number: a sign and digits only.
bool is_one_whole_number(std::string_view text);

// White space alone, or nothing.
inline bool is_blank(std::string_view text) {
    for (const char c : text)
        if (!is_c_space(c)) return false;
    return true;
}

// sscanf with "%lf %lf ...": reads up to out.size() numbers in order, each
// after optional white space, stopping at the first text that is not a
// number.  Returns how many were read; `end`, when given, receives where
// the last of them ends.
std::size_t scan_numbers(std::string_view text, std::span<double> out, std::size_t* end = nullptr);

// The numbers of a position given in free format, which holds those
// numbers and nothing else: all out.size() of them and white space alone
// after them; too few; or more text after them (a number more, letters),
// which makes the numbers doubtful - "144 57 47.52xyz", or d m s read where
// one packed number was expected.
enum class NumbersFound { All, TooFew, MoreAfter };
NumbersFound scan_only_numbers(std::string_view text, std::span<double> out);

// The status of a record whose position was found so: 0; 11 when numbers
// are missing; 10 when the text holds more than the position.
int position_status(NumbersFound found);

}  // namespace meltro
