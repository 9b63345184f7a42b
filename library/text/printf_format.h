// Output records and angle texts are defined by printf formats ("%16.12f",
// "%-11s", ...).
// These functions produce exactly the text those formats produce: %f is
// computed exactly from the binary value (the fmt library takes the values
// too large for that), which is several times faster than the C library
// and independent of the process's locale (a desktop program may set
// LC_NUMERIC to a decimal comma; the files must keep the decimal point).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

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

// A printf format read once, for the records written again and again.
// The conversions understood are those of the point-file formats: %s, %d,
// %f (also written %lf) and %%, with the flag "-", a width and a
// precision, each of which may be "*".  Any other conversion throws
// std::invalid_argument when the format is read; an argument of the wrong
// kind throws when the format is used.  Both are faults of the calling
// code.
class PrintfFormat {
public:
    explicit PrintfFormat(std::string_view format);

    // Appends to `out` what snprintf would write for the arguments.
    void append(std::string& out, std::initializer_list<PrintfArgument> arguments) const;

private:
    struct Conversion {
        std::string literal;  // the text before it, "%%" read as "%"
        char short_literal[8] = {};  // the same, when it is that short, for a copy of fixed length
        char kind = 0;             // 'f', 'd' or 's'; 0 for the closing text alone
        bool left_align = false;
        bool width_argument = false;
        bool precision_argument = false;
        int width = 0;
        int precision = -1;  // none given
    };
    std::vector<Conversion> conversions_;
};

// The same with a format read on the spot.
void append_printf(std::string& out, std::string_view format, std::initializer_list<PrintfArgument> arguments);
std::string printf_text(std::string_view format, std::initializer_list<PrintfArgument> arguments);

// "%*.*f" of one value: the fixed-point text of `value`, right-aligned in
// `width` characters (left-aligned when `left_align`).
void append_fixed(std::string& out, double value, int width, int precision, bool left_align = false);

}  // namespace meltro
