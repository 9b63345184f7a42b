#include "filetran/printf_format.h"

#include <cmath>
#include <iterator>
#include <stdexcept>

#include <fmt/format.h>

namespace meltro {
namespace {

void pad(std::string& out, std::size_t count) { out.append(count, ' '); }

// A text of `length` characters placed in `width` columns, as printf pads.
template <typename Append>
void aligned(std::string& out, std::size_t length, int width, bool left_align, Append append) {
    const std::size_t field = width > 0 ? static_cast<std::size_t>(width) : 0;
    const std::size_t padding = field > length ? field - length : 0;
    if (!left_align) pad(out, padding);
    append();
    if (left_align) pad(out, padding);
}

struct Spec {
    bool left_align = false;
    int width = 0;
    int precision = -1;  // none given
};

// Reads a width or precision: digits, or "*" taken from the arguments.
int read_count(std::string_view format, std::size_t& i, const PrintfArgument*& next,
               const PrintfArgument* end) {
    if (i < format.size() && format[i] == '*') {
        ++i;
        if (next == end || next->kind() != PrintfArgument::Kind::Integer)
            throw std::invalid_argument("printf format: \"*\" needs an int argument");
        return (next++)->integer();
    }
    int count = 0;
    while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
        if (count < 100000) count = count * 10 + (format[i] - '0');
        ++i;
    }
    return count;
}

}  // namespace

void append_fixed(std::string& out, double value, int width, int precision, bool left_align) {
    if (precision < 0) precision = 6;
    if (!std::isfinite(value)) {
        // Written as the C library writes them; fmt would align them
        // differently.
        const std::string_view text = std::isnan(value) ? (std::signbit(value) ? "-nan" : "nan")
                                                         : (value < 0 ? "-inf" : "inf");
        aligned(out, text.size(), width, left_align, [&] { out.append(text); });
        return;
    }
    fmt::memory_buffer digits;
    fmt::format_to(std::back_inserter(digits), "{:.{}f}", value, precision);
    aligned(out, digits.size(), width, left_align, [&] { out.append(digits.data(), digits.size()); });
}

void append_printf(std::string& out, std::string_view format,
                   std::initializer_list<PrintfArgument> arguments) {
    const PrintfArgument* next = arguments.begin();
    const PrintfArgument* const end = arguments.end();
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
        if (i < format.size() && format[i] == 'l') ++i;  // %lf is %f
        if (i >= format.size()) throw std::invalid_argument("printf format: unfinished conversion");

        switch (format[i++]) {
            case 'f':
                append_fixed(out, take(PrintfArgument::Kind::Real).real(), spec.width, spec.precision,
                             spec.left_align);
                break;
            case 'd': {
                if (spec.precision >= 0) throw std::invalid_argument("printf format: %d with a precision");
                const fmt::format_int digits(take(PrintfArgument::Kind::Integer).integer());
                aligned(out, digits.size(), spec.width, spec.left_align,
                        [&] { out.append(digits.data(), digits.size()); });
                break;
            }
            case 's': {
                std::string_view text = take(PrintfArgument::Kind::Text).text();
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
