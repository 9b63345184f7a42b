#include "text/printf_format.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <stdexcept>

#include <fmt/format.h>

namespace meltro {
namespace {

// The text of one record, gathered in a fixed block and appended to its
// string in one piece: a record of many short fields costs one append, and
// padding is one fill.  A text longer than the block goes on directly.
class RecordText {
public:
    explicit RecordText(std::string& out) : out_(out) {}

    void put(const char* text, std::size_t size) {
        // An empty field may come as no text at all (a null pointer), which
        // no copy may be given.
        if (size == 0) return;
        // The short literals between fields ("," for one) without a call.
        if (size <= kShort && kSize - used_ >= kShort) {
            for (std::size_t i = 0; i < size; ++i) block_[used_ + i] = text[i];
            used_ += size;
            return;
        }
        if (size > kSize - used_) {
            flush();
            if (size > kSize) {
                out_.append(text, size);
                return;
            }
        }
        std::memcpy(block_ + used_, text, size);
        used_ += size;
    }
    void put(std::string_view text) { put(text.data(), text.size()); }

    // A text of `size` characters, at most eight, held at the start of an
    // eight-character word: the word is copied whole, counted as far as
    // the text goes.
    void put_short(const char (&word)[8], std::size_t size) {
        if (kSize - used_ < sizeof word) flush();
        std::memcpy(block_ + used_, word, sizeof word);
        used_ += size;
    }

    void spaces(std::size_t count) {
        // A field's padding, from a row of spaces of a fixed length (copied
        // whole, counted as far as it is needed); a longer one, or one at
        // the end of the block, apart, so that this stays a few
        // instructions where it is used.
        static constexpr char kRow[kRowLength + 1] = "                                ";
        if (count <= kRowLength && kSize - used_ >= kRowLength) {
            std::memcpy(block_ + used_, kRow, kRowLength);
            used_ += count;
            return;
        }
        many_spaces(count);
    }

    [[gnu::noinline]] void many_spaces(std::size_t count) {
        while (count > 0) {
            if (used_ == kSize) flush();
            const std::size_t take = std::min(count, kSize - used_);
            std::memset(block_ + used_, ' ', take);
            used_ += take;
            count -= take;
        }
    }

    // A text of `length` characters placed in `width` columns, as printf
    // pads it.
    void aligned(const char* text, std::size_t length, int width, bool left_align) {
        const std::size_t field = width > 0 ? static_cast<std::size_t>(width) : 0;
        const std::size_t padding = field > length ? field - length : 0;
        if (!left_align) spaces(padding);
        put(text, length);
        if (left_align) spaces(padding);
    }

    // Room for `size` characters (at most kReserveLimit) written in place,
    // then counted with commit().
    char* reserve(std::size_t size) {
        if (size > kSize - used_) flush();
        return block_ + used_;
    }
    void commit(std::size_t size) { used_ += size; }
    static constexpr std::size_t kReserveLimit = 64;

    void flush() {
        out_.append(block_, used_);
        used_ = 0;
    }

private:
    static constexpr std::size_t kSize = 256;
    static constexpr std::size_t kShort = 8;
    static constexpr std::size_t kRowLength = 32;
    std::string& out_;
    char block_[kSize];
    std::size_t used_ = 0;
};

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
constexpr int kMaxExactPrecision = 19;

__extension__ typedef unsigned __int128 Unsigned128;  // GCC and clang

// |value| x 10^precision rounded to a whole number the way printf rounds:
// exactly, from the binary value itself, with a tie going to the even
// neighbour.  A double is m x 2^e exactly; m x 10^precision fits in 128
// bits for any precision up to 19.  False when the result would not fit in
// 64 bits (values of many digits), which are left to the general method.
bool scaled_whole_number(double value, int precision, std::uint64_t& scaled) {
    if (precision > kMaxExactPrecision) return false;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const int biased_exponent = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
    int e = -1074;  // subnormal
    if (biased_exponent != 0) {
        m |= std::uint64_t{1} << 52;
        e = biased_exponent - 1075;
    }
    const Unsigned128 product = static_cast<Unsigned128>(m) * kPowersOfTen[precision];
    if (e >= 0) {
        if (e >= 64 || (product >> (64 - e)) != 0) return false;
        scaled = static_cast<std::uint64_t>(product << e);
        return true;
    }
    const int shift = -e;
    if (shift >= 128) {  // below half a unit of the last place
        scaled = 0;
        return true;
    }
    Unsigned128 whole = product >> shift;
    const Unsigned128 rest = product - (whole << shift);
    const Unsigned128 half = static_cast<Unsigned128>(1) << (shift - 1);
    // Without a branch: which way a coordinate rounds is a coin toss, and a
    // mispredicted branch costs more than the rest of the conversion.
    whole += static_cast<unsigned>((rest > half) | ((rest == half) & ((whole & 1) != 0)));
    if ((whole >> 64) != 0) return false;
    scaled = static_cast<std::uint64_t>(whole);
    return true;
}

// The eight digits of a number below 10^8 as eight characters, the first
// digit in the lowest byte: the number split into two fours, each four into
// two pairs, each pair into two digits, every step one multiplication for
// all lanes of the word at once (x * 10486 >> 20 is x / 100 below 10^4,
// x * 103 >> 10 is x / 10 below 100).
static_assert(std::endian::native == std::endian::little, "digits are stored lowest byte first");
std::uint64_t eight_digit_characters(std::uint32_t n) {
    std::uint64_t v = (n / 10000) | (std::uint64_t{n % 10000} << 32);
    const std::uint64_t hundreds = ((v * 10486) >> 20) & 0x0000007F0000007Full;
    v = hundreds | ((v - hundreds * 100) << 16);
    const std::uint64_t tens = ((v * 103) >> 10) & 0x000F000F000F000Full;
    v = tens | ((v - tens * 10) << 8);
    return v + 0x3030303030303030ull;
}

}  // namespace

namespace {

// "%*.*f" of one value into `text`.
void put_fixed(RecordText& text, double value, int width, int precision, bool left_align) {
    if (precision < 0) precision = 6;
    if (!std::isfinite(value)) {
        // Written as the C library writes them; fmt would align them
        // differently.
        const std::string_view word = std::isnan(value) ? (std::signbit(value) ? "-nan" : "nan")
                                                         : (value < 0 ? "-inf" : "inf");
        text.aligned(word.data(), word.size(), width, left_align);
        return;
    }

    std::uint64_t scaled = 0;
    if (!scaled_whole_number(value, precision, scaled)) {
        fmt::memory_buffer digits;
        fmt::format_to(std::back_inserter(digits), "{:.{}f}", value, precision);
        text.aligned(digits.data(), digits.size(), width, left_align);
        return;
    }

    // The digits of the scaled number, at least one before the decimal
    // point `precision` places from the right (zeros where the number has
    // fewer digits), written from the right straight into the record: the
    // decimals eight at a time where there are eight, then two at a time.
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    const int bits = std::bit_width(scaled | 1);
    const int estimate = bits * 1233 >> 12;  // log10 of 2^bits, from below
    const int digit_count = estimate - (scaled < kPowersOfTen[estimate] ? 1 : 0) + 1;
    const bool negative = std::signbit(value);
    const std::size_t length = (negative ? 1u : 0u) + static_cast<std::size_t>(std::max(digit_count, precision + 1)) +
                               (precision > 0 ? 1u : 0u);  // at most 1 + 20 + 1: within kReserveLimit
    const std::size_t field = width > 0 ? static_cast<std::size_t>(width) : 0;
    const std::size_t padding = field > length ? field - length : 0;
    if (!left_align) text.spaces(padding);

    char* const start = text.reserve(length);
    char* first = start + length;
    int place = 0;
    for (; place + 8 <= precision; place += 8) {
        const std::uint64_t characters = eight_digit_characters(static_cast<std::uint32_t>(scaled % 100000000));
        scaled /= 100000000;
        first -= 8;
        std::memcpy(first, &characters, sizeof characters);
    }
    for (; place + 2 <= precision; place += 2) {
        const auto pair = static_cast<std::size_t>(scaled % 100) * 2;
        scaled /= 100;
        *--first = kPairs[pair + 1];
        *--first = kPairs[pair];
    }
    if (place < precision) {
        *--first = static_cast<char>('0' + scaled % 10);
        scaled /= 10;
    }
    if (precision > 0) *--first = '.';
    while (scaled >= 100) {
        const auto pair = static_cast<std::size_t>(scaled % 100) * 2;
        scaled /= 100;
        *--first = kPairs[pair + 1];
        *--first = kPairs[pair];
    }
    if (scaled >= 10) {
        const auto pair = static_cast<std::size_t>(scaled) * 2;
        *--first = kPairs[pair + 1];
        *--first = kPairs[pair];
    } else {
        *--first = static_cast<char>('0' + scaled);
    }
    if (negative) *--first = '-';
    text.commit(length);
    if (left_align) text.spaces(padding);
}

}  // namespace

void append_fixed(std::string& out, double value, int width, int precision, bool left_align) {
    RecordText text(out);
    put_fixed(text, value, width, precision, left_align);
    text.flush();
}

PrintfFormat::PrintfFormat(std::string_view format) {
    std::size_t i = 0;
    for (;;) {
        Conversion c;
        std::size_t percent = format.find('%', i);
        // "%%" is a literal "%": the literal runs on to the next conversion.
        while (percent != std::string_view::npos && percent + 1 < format.size() && format[percent + 1] == '%') {
            percent = format.find('%', percent + 2);
        }
        const std::string_view literal =
            format.substr(i, percent == std::string_view::npos ? std::string_view::npos : percent - i);
        for (std::size_t from = 0;;) {  // "%%" stands for one "%"
            const std::size_t escaped = literal.find("%%", from);
            c.literal.append(literal.substr(from, escaped == std::string_view::npos ? std::string_view::npos
                                                                                    : escaped + 1 - from));
            if (escaped == std::string_view::npos) break;
            from = escaped + 2;
        }
        c.literal.copy(c.short_literal, std::min(c.literal.size(), sizeof c.short_literal));
        if (percent == std::string_view::npos) {
            conversions_.push_back(c);
            return;
        }
        i = percent + 1;
        while (i < format.size() && format[i] == '-') {
            c.left_align = true;
            ++i;
        }
        auto count = [&](bool& from_argument) {
            if (i < format.size() && format[i] == '*') {
                from_argument = true;
                ++i;
                return 0;
            }
            int value = 0;
            for (; i < format.size() && format[i] >= '0' && format[i] <= '9'; ++i)
                if (value < 100000) value = value * 10 + (format[i] - '0');
            return value;
        };
        c.width = count(c.width_argument);
        if (i < format.size() && format[i] == '.') {
            ++i;
            c.precision = count(c.precision_argument);
        }
        if (i < format.size() && format[i] == 'l') ++i;  // %lf is %f
        if (i >= format.size()) throw std::invalid_argument("printf format: unfinished conversion");
        c.kind = format[i++];
        if (c.kind != 'f' && c.kind != 'd' && c.kind != 's')
            throw std::invalid_argument("printf format: conversion not supported");
        if (c.kind == 'd' && (c.precision >= 0 || c.precision_argument))
            throw std::invalid_argument("printf format: %d with a precision");
        conversions_.push_back(c);
    }
}

void PrintfFormat::append(std::string& out, std::initializer_list<PrintfArgument> arguments) const {
    const PrintfArgument* next = arguments.begin();
    const PrintfArgument* const end = arguments.end();
    auto take = [&](PrintfArgument::Kind kind) -> const PrintfArgument& {
        if (next == end || next->kind() != kind)
            throw std::invalid_argument("printf format: argument of the wrong kind");
        return *next++;
    };

    RecordText text(out);
    for (const Conversion& c : conversions_) {
        if (c.literal.size() <= sizeof c.short_literal) text.put_short(c.short_literal, c.literal.size());
        else text.put(c.literal);
        if (c.kind == 0) break;

        bool left_align = c.left_align;
        int width = c.width;
        if (c.width_argument) {
            width = take(PrintfArgument::Kind::Integer).integer();
            if (width < 0) {  // a negative "*" width is the "-" flag
                left_align = true;
                width = -width;
            }
        }
        int precision = c.precision;
        if (c.precision_argument) precision = take(PrintfArgument::Kind::Integer).integer();

        switch (c.kind) {
            case 'f':
                put_fixed(text, take(PrintfArgument::Kind::Real).real(), width, precision, left_align);
                break;
            case 'd': {
                const fmt::format_int digits(take(PrintfArgument::Kind::Integer).integer());
                text.aligned(digits.data(), digits.size(), width, left_align);
                break;
            }
            default: {
                std::string_view field = take(PrintfArgument::Kind::Text).text();
                if (precision >= 0 && field.size() > static_cast<std::size_t>(precision))
                    field = field.substr(0, static_cast<std::size_t>(precision));
                text.aligned(field.data(), field.size(), width, left_align);
                break;
            }
        }
    }
    if (next != end) throw std::invalid_argument("printf format: more arguments than conversions");
    text.flush();
}

void append_printf(std::string& out, std::string_view format, std::initializer_list<PrintfArgument> arguments) {
    PrintfFormat(format).append(out, arguments);
}

std::string printf_text(std::string_view format, std::initializer_list<PrintfArgument> arguments) {
    std::string text;
    append_printf(text, format, arguments);
    return text;
}

}  // namespace meltro
