// Output records are defined by printf formats ("%16.12f", "%-11s", ...).
// These functions produce exactly the text those formats produce, through
// the fmt library's exact fixed-point conversion, which is several times
// faster than the C library's and independent of the process's locale (a
// desktop program may set LC_NUMERIC to a decimal comma; the files must
// keep the decimal point).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace meltro {

// One argument of a printf-style format: a number or a text.
class PrintfArgument {
public:
    enum class Kind { Integer, Real, Text };

    PrintfArgument(int value) : kind_(Kind::Integer), integer_(value) {}
    PrintfArgument(double value) : kind_(Kind::Real), real_(value) {}
    PrintfArgument(std::string_view text) : kind_(Kind::Text), text_(text) {}
    PrintfArgument(const char* text) : kind_(Kind::Text), text_(text != nullptr ? text : "(null)") {}
    PrintfArgument(const std::string& text) : kind_(Kind::Text), text_(text) {}

    Kind kind() const { return kind_; }
    int integer() const { return integer_; }
    double real() const { return real_; }
    std::string_view text() const { return text_; }

private:
    Kind kind_;
    int integer_ = 0;
    double real_ = 0.0;
    std::string_view text_;
};

// Appends to `out` the text of `format` with its arguments, as snprintf
// would write it.  The conversions understood are those of the point-file
// formats: %s, %d, %f (also written %lf) and %%, with the flag "-", a
// width and a precision, each of which may be "*".  Any other conversion,
// or an argument of the wrong kind, is a fault of the calling code and
// throws std::invalid_argument.
void append_printf(std::string& out, std::string_view format,
                   std::initializer_list<PrintfArgument> arguments);

// The same, into a fresh text.
std::string printf_text(std::string_view format, std::initializer_list<PrintfArgument> arguments);

// "%*.*f" of one value: the fixed-point text of `value`, right-aligned in
// `width` characters (left-aligned when `left_align`).
void append_fixed(std::string& out, double value, int width, int precision, bool left_align = false);

}  // namespace meltro
