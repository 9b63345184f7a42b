/*
 * Formats numbers and text into a string by printf-style format strings, taking typed arguments
 * from a list instead of C varargs. append_printf copies literal text and parses each conversion
 * into a Spec, and the arguments are used up strictly from left to right, "*" counts included.
 * Reals go to append_fixed, which rounds them with 128-bit integer arithmetic and turns to fmt
 * when the scaled number does not fit in 64 bits. Padding for each conversion is done in aligned,
 * with spaces. A format that does not match its arguments throws std::invalid_argument.
 */
#include "filetran/printf_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <stdexcept>

#include <fmt/format.h>

namespace meltro {
namespace {

void pad(std::string& out, std::size_t count) { out.append(count, ' '); }

// A text of `length` characters placed in `width` columns, as printf pads.
template <typename Append>
void aligned(std::string& out, std::size_t length, int width, bool left_align, Append append) {
    // A text longer than its field is written whole, since the width is a minimum. The callback
    // must append exactly `length` characters, because the padding is worked out before it runs.
    const std::size_t field = width > 0 ? static_cast<std::size_t>(width) : 0;
    const std::size_t padding = field > length ? field - length : 0;
    if (!left_align) pad(out, padding);
    append();
    if (left_align) pad(out, padding);
}

// Precision -1 must stay distinct from 0: "%f" falls back to six decimals, while "%.0f" and "%.f"
// write none.
struct Spec {
    bool left_align = false;
    int width = 0;
    int precision = -1;  // none given
};

// Reads a width or precision: digits, or "*" taken from the arguments.
int read_count(std::string_view format, std::size_t& i, const PrintfArgument*& next,
               const PrintfArgument* end) {
    // A "*" takes its count from the same cursor as the values, so "%*.*f" uses up width,
    // precision and number in that order.
    if (i < format.size() && format[i] == '*') {
        ++i;
        if (next == end || next->kind() != PrintfArgument::Kind::Integer)
            throw std::invalid_argument("printf format: \"*\" needs an int argument");
        return (next++)->integer();
    }
    // With no digits the count is 0, which gives "%f" no width and "%.f" a precision of 0.
    int count = 0;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
        // Growth stops once the count has six digits, so the int cannot overflow; further digits
        // are still read past, or they would be taken for the conversion letter.
        if (count < 100000) count = count * 10 + (format[i] - '0');
        ++i;
    }
    return count;
}

}  // namespace

namespace {

constexpr std::uint64_t kPowersOfTen[] = {1ull,
                                          10ull,
                                          100ull,
                                          1000ull,
                                          10000ull,
                                          100000ull,
                                          1000000ull,
                                          10000000ull,
                                          100000000ull,
                                          1000000000ull,
                                          10000000000ull,
                                          100000000000ull,
                                          1000000000000ull,
                                          10000000000000ull,
                                          100000000000000ull,
                                          1000000000000000ull,
                                          10000000000000000ull,
                                          100000000000000000ull,
                                          1000000000000000000ull,
                                          10000000000000000000ull};
// 10^19 is the largest power of ten that 64 bits hold, and the last entry of the table.
constexpr int kMaxExactPrecision = 19;

__extension__ typedef unsigned __int128 Unsigned128;  // GCC and clang

// |value| x 10^precision rounded to a whole number the way printf rounds:
// exactly, from the binary value itself, with a tie going to the even
// neighbour.  A double is m x 2^e exactly; m x 10^precision fits in 128
// bits for any precision up to 19.  False when the result would not fit in
// 64 bits (values of many digits), which are left to the general method.
bool scaled_whole_number(double value, int precision, std::uint64_t& scaled) {
    // The precision also indexes the table, so it must not be negative; append_fixed replaces
    // negative values before calling.
    if (precision > kMaxExactPrecision) return false;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const int biased_exponent = static_cast<int>((bits >> 52) & 0x7ff);
    // Only the fraction bits are kept, so the sign is dropped here and append_fixed puts it back.
    std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
    int e = -1074;  // subnormal
    if (biased_exponent != 0) {
        m |= std::uint64_t{1} << 52;
        e = biased_exponent - 1075;
    }
    // m is below 2^53 and the power below 2^64, so the product stays below 2^117.
    const Unsigned128 product = static_cast<Unsigned128>(m) * kPowersOfTen[precision];
    if (e >= 0) {
        // The test of e comes first because 64 - e must be a valid shift count. From e = 64 on, a
        // normal m of at least 2^52 cannot fit anyway.
        if (e >= 64 || (product >> (64 - e)) != 0) return false;
        scaled = static_cast<std::uint64_t>(product << e);
        return true;
    }
    const int shift = -e;
    // The product is below 2^117, so the quotient here is under 2^-11 and rounds to 0. Zero itself
    // takes this path, with a shift of 1074, and larger shifts never reach the 128-bit operations
    // below.
    if (shift >= 128) {  // below half a unit of the last place
        scaled = 0;
        return true;
    }
    Unsigned128 whole = product >> shift;
    const Unsigned128 rest = product - (whole << shift);
    const Unsigned128 half = static_cast<Unsigned128>(1) << (shift - 1);
    // For 0.125 at two decimals the quotient is 12.5: rest equals half and 12 is even, so it stays
    // 12, giving 0.12. For 0.375 it is 37.5, and the odd 37 goes up to 38.
    if (rest > half || (rest == half && (whole & 1) != 0)) ++whole;
    // Tested after rounding, since the step up can itself carry past 64 bits.
    if ((whole >> 64) != 0) return false;
    scaled = static_cast<std::uint64_t>(whole);
    return true;
}

}  // namespace

void append_fixed(std::string& out, double value, int width, int precision, bool left_align) {
    // Covers both a format without a precision and a negative "*" precision, which printf treats
    // as not given.
    if (precision < 0) precision = 6;
    if (!std::isfinite(value)) {
        // Written as the C library writes them; fmt would align them
        // differently.
        const std::string_view text = std::isnan(value) ? (std::signbit(value) ? "-nan" : "nan")
                                                         : (value < 0 ? "-inf" : "inf");
        aligned(out, text.size(), width, left_align, [&] { out.append(text); });
        return;
    }

    std::uint64_t scaled = 0;
    // The fallback serves precisions above 19 and large results: 1e10 at 12 decimals would need
    // 10^22.
    if (!scaled_whole_number(value, precision, scaled)) {
        fmt::memory_buffer digits;
        fmt::format_to(std::back_inserter(digits), "{:.{}f}", value, precision);
        aligned(out, digits.size(), width, left_align, [&] { out.append(digits.data(), digits.size()); });
        return;
    }

    // The digits of the scaled number with the decimal point set
    // `precision` places from the right, at least one digit before it.
    char digits[24];
    const char* const digits_end = std::to_chars(std::begin(digits), std::end(digits), scaled).ptr;
    const auto count = static_cast<std::size_t>(digits_end - digits);
    const auto decimals = static_cast<std::size_t>(precision);
    // 0.05 at two decimals scales to 5, one digit, so two zeros make "005" and the point then
    // gives "0.05".
    const std::size_t zeros = count <= decimals ? decimals + 1 - count : 0;  // leading zeros

    char text[48];  // sign, 20 digits and 19 zeros, point
    char* t = text;
    // The sign bit is read rather than comparing with zero, so -0.001 at two decimals gives
    // "-0.00", as printf writes it.
    if (std::signbit(value)) *t++ = '-';
    t = std::fill_n(t, zeros, '0');
    t = std::copy(static_cast<const char*>(digits), digits_end, t);
    if (decimals > 0) {
        // Moves the decimals one place right to free the slot for the point; the copy runs
        // backward because the ranges overlap.
        std::copy_backward(t - decimals, t, t + 1);
        *(t - decimals) = '.';
        ++t;
    }
    const auto length = static_cast<std::size_t>(t - text);
    aligned(out, length, width, left_align, [&] { out.append(text, length); });
}

// Text is appended to `out` as the format is read, so when a later conversion throws, what came
// before it stays in `out`.
void append_printf(std::string& out, std::string_view format,
                   std::initializer_list<PrintfArgument> arguments) {
    const PrintfArgument* next = arguments.begin();
    const PrintfArgument* const end = arguments.end();
    // The kind must match exactly: an integer given to "%f" throws instead of being converted.
    auto take = [&](PrintfArgument::Kind kind) -> const PrintfArgument& {
        if (next == end || next->kind() != kind)
            throw std::invalid_argument("printf format: argument of the wrong kind");
        return *next++;
    };

    std::size_t i = 0;
    while (i < format.size()) {
        const std::size_t percent = format.find('%', i);
        if (percent == std::string_view::npos) {
            out.append(format.substr(i));
            break;
        }
        out.append(format.substr(i, percent - i));
        i = percent + 1;
        if (i < format.size() && format[i] == '%') {
            out.push_back('%');
            ++i;
            continue;
        }

        Spec spec;
        while (i < format.size() && format[i] == '-') {
            spec.left_align = true;
            ++i;
        }
        spec.width = read_count(format, i, next, end);
        if (spec.width < 0) {  // a negative "*" width is the "-" flag
            spec.left_align = true;
            spec.width = -spec.width;
        }
        if (i < format.size() && format[i] == '.') {
            ++i;
            spec.precision = read_count(format, i, next, end);
        }
        // One "l" is passed over before whichever conversion follows, so "%ld" also takes an
        // Integer argument.
        if (i < format.size() && format[i] == 'l') ++i;  // %lf is %f
        if (i >= format.size()) throw std::invalid_argument("printf format: unfinished conversion");

        switch (format[i++]) {
            case 'f':
                append_fixed(out, take(PrintfArgument::Kind::Real).real(), spec.width, spec.precision,
                             spec.left_align);
                break;
            case 'd': {
                // A negative "*" precision passes this test, since it counts as none given.
                if (spec.precision >= 0) throw std::invalid_argument("printf format: %d with a precision");
                const fmt::format_int digits(take(PrintfArgument::Kind::Integer).integer());
                aligned(out, digits.size(), spec.width, spec.left_align,
                        [&] { out.append(digits.data(), digits.size()); });
                break;
            }
            case 's': {
                std::string_view text = take(PrintfArgument::Kind::Text).text();
                // The cut comes before the padding, so "abc" under "%5.2s" becomes "ab" after
                // three spaces.
                if (spec.precision >= 0 && text.size() > static_cast<std::size_t>(spec.precision))
                    text = text.substr(0, static_cast<std::size_t>(spec.precision));
                aligned(out, text.size(), spec.width, spec.left_align, [&] { out.append(text); });
                break;
            }
            default:
                throw std::invalid_argument("printf format: conversion not supported");
        }
    }
}

std::string printf_text(std::string_view format, std::initializer_list<PrintfArgument> arguments) {
    std::string text;
    append_printf(text, format, arguments);
    return text;
}

}  // namespace meltro
