#include "filetran/number_scan.h"

#include "meltro.h"

#include <bit>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>
#include <system_error>

namespace meltro {
namespace {

std::size_t skip_space(std::string_view text, std::size_t i) {
    while (i < text.size() && is_c_space(text[i])) ++i;
    return i;
}

bool is_hex_digit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Out-of-range and hexadecimal numbers are rare in point files; they go to
// the C library, in a "C" locale of their own.
double c_library_decimal(std::string_view text, std::size_t& used) {
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    const std::string copy(text);
    char* end = nullptr;
    const double value = strtod_l(copy.c_str(), &end, c_locale);
    used = static_cast<std::size_t>(end - copy.c_str());
    return value;
}

// Eight characters at `text`, read as one little-endian word.
static_assert(std::endian::native == std::endian::little, "the first character is the lowest byte");
std::uint64_t eight_characters(const char* text) {
    std::uint64_t word = 0;
    std::memcpy(&word, text, sizeof word);
    return word;
}

// True when all eight characters of the word are digits: each byte's high
// half is 3, and stays 3 when 6 is added (which carries "9" over to ":").
bool are_eight_digits(std::uint64_t word) {
    return ((word & 0xF0F0F0F0F0F0F0F0ull) | (((word + 0x0606060606060606ull) & 0xF0F0F0F0F0F0F0F0ull) >> 4)) ==
           0x3333333333333333ull;
}

// The value of eight digits in one word, first digit in the lowest byte:
// neighbouring digits joined into pairs, pairs into fours, fours into the
// whole, each step one multiplication for all lanes at once.
std::uint32_t eight_digits_value(std::uint64_t word) {
    word -= 0x3030303030303030ull;
    word = (word * 10) + (word >> 8);
    word = (((word & 0x000000FF000000FFull) * (100 + (1000000ull << 32))) +
            (((word >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32)))) >>
           32;
    return static_cast<std::uint32_t>(word);
}

// The usual number of a points file, digits with a decimal point and no
// exponent ("-33.861234567"), read without the general method: as a whole
// number of at most 15 digits divided by a power of ten up to 10^22, both
// exact in a double, so that the one rounding of the division gives the
// correctly rounded value, as from_chars does.  False, with nothing taken,
// for any other form.
bool read_plain_decimal(std::string_view text, std::size_t start, double& value, std::size_t& used) {
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    constexpr std::uint64_t kMostExact = std::uint64_t{1} << 53;
    constexpr int kMostDigits = 18;  // and more are left to the general method
    std::size_t i = start;
    std::uint64_t whole = 0;
    int digits = 0;
    // A run of digits, eight at a time while the whole number has room for
    // them, then one at a time.  Returns the run's length.
    auto take_digits = [&]() {
        const int first = digits;
        while (digits + 8 < kMostDigits && text.size() - i >= 8) {
            const std::uint64_t word = eight_characters(text.data() + i);
            if (!are_eight_digits(word)) break;
            whole = whole * 100000000u + eight_digits_value(word);
            i += 8;
            digits += 8;
        }
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits)
            if (digits < kMostDigits) whole = whole * 10 + static_cast<std::uint64_t>(text[i] - '0');
        return digits - first;
    };
    if (take_digits() == 0) return false;
    int decimals = 0;
    if (i < text.size() && text[i] == '.') {
        ++i;
        decimals = take_digits();
        if (decimals == 0) return false;
    }
    // An exponent, a hexadecimal or any other form goes the general way.
    if (i < text.size()) {
        const char c = text[i];
        if (c == 'e' || c == 'E' || c == 'x' || c == 'X' || c == 'p' || c == 'P' || c == '.') return false;
    }
    if (digits >= kMostDigits || whole >= kMostExact || decimals > 22) return false;
    value = static_cast<double>(whole) / kPowers[decimals];
    used = i;
    return true;
}

}  // namespace

// read_decimal, saying in `plain` whether the number was a plain decimal.
double read_decimal(std::string_view text, std::size_t& used, bool& plain) {
    plain = false;
    used = 0;
    const std::size_t start = skip_space(text, 0);
    std::size_t i = start;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // One sign only: from_chars below would take a second "-" as its own.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) return 0.0;

    // "0x" followed by a hexadecimal digit (or a point and one) is a
    // hexadecimal float to strtod.
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        const std::size_t h = i + 2;
        const bool digits = (h < text.size() && is_hex_digit(text[h])) ||
                            (h + 1 < text.size() && text[h] == '.' && is_hex_digit(text[h + 1]));
        if (digits) {
            const double value = c_library_decimal(text.substr(start), used);
            used += start;
            return value;
        }
    }

    double value = 0.0;
    if (read_plain_decimal(text, i, value, used)) {
        plain = true;
        return negative ? -value : value;
    }
    const char* first = text.data() + i;
    const char* last = text.data() + text.size();
    const std::from_chars_result result = std::from_chars(first, last, value, std::chars_format::general);
    if (result.ec == std::errc::invalid_argument) return 0.0;
    if (result.ec == std::errc::result_out_of_range) {
        const double c_value = c_library_decimal(text.substr(start), used);
        used += start;
        return c_value;
    }
    used = static_cast<std::size_t>(result.ptr - text.data());
    return negative ? -value : value;
}

double read_decimal(std::string_view text, std::size_t& used) {
    bool plain = false;
    return read_decimal(text, used, plain);
}

int read_whole_number(std::string_view text, std::size_t& used) {
    used = 0;
    std::size_t i = skip_space(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // Accumulated as a negative number, which holds LONG_MIN.
    long value = 0;
    bool saturated = false;
    const std::size_t digits = i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        if (saturated || value < (LONG_MIN + digit) / 10) {
            saturated = true;
            continue;
        }
        value = value * 10 - digit;
    }
    if (i == digits) return 0;
    used = i;
    long result = 0;
    if (saturated) result = negative ? LONG_MIN : LONG_MAX;
    else result = negative ? value : (value == LONG_MIN ? LONG_MAX : -value);
    return static_cast<int>(result);  // modular, as atoi on this platform
}

namespace {

std::string_view without_blanks(std::string_view text) {
    while (!text.empty() && is_c_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_c_space(text.back())) text.remove_suffix(1);
    return text;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool is_one_decimal(std::string_view text) {
    text = without_blanks(text);
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    for (; i < text.size() && is_digit(text[i]); ++i) ++digits;
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && is_digit(text[i]); ++i) ++digits;
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        const std::size_t exponent = i;
        while (i < text.size() && is_digit(text[i])) ++i;
        if (i == exponent) return false;
    }
    return i == text.size();
}

double decimal_field(std::string_view text, bool& one_decimal) {
    std::size_t used = 0;
    bool plain = false;
    const double value = read_decimal(text, used, plain);
    // A plain decimal (a sign, digits, a point and digits) followed by
    // blanks alone is one decimal; any other field is looked at in full.
    if (plain) {
        std::size_t i = used;
        while (i < text.size() && is_c_space(text[i])) ++i;
        one_decimal = i == text.size();
        if (one_decimal) return value;
    }
    one_decimal = is_one_decimal(text);
    return value;
}

bool is_one_whole_number(std::string_view text) {
    text = without_blanks(text);
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t digits = i;
    while (i < text.size() && is_digit(text[i])) ++i;
    return i > digits && i == text.size();
}

std::size_t scan_numbers(std::string_view text, std::span<double> out, std::size_t* end) {
    std::size_t count = 0;
    std::size_t position = 0;
    while (count < out.size()) {
        std::size_t used = 0;
        const double value = read_decimal(text.substr(position), used);
        if (used == 0) break;
        out[count++] = value;
        position += used;
    }
    if (end != nullptr) *end = position;
    return count;
}

int position_status(NumbersFound found) {
    switch (found) {
        case NumbersFound::All: return ST_OK;
        case NumbersFound::TooFew: return ST_NOT_EXTRACTED;
        case NumbersFound::MoreAfter: return ST_NOT_NUMERIC;
    }
    return ST_NOT_EXTRACTED;
}

NumbersFound scan_only_numbers(std::string_view text, std::span<double> out) {
    std::size_t end = 0;
    if (scan_numbers(text, out, &end) != out.size()) return NumbersFound::TooFew;
    return is_blank(text.substr(end)) ? NumbersFound::All : NumbersFound::MoreAfter;
}

}  // namespace meltro
