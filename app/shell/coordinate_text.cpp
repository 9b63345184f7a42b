/*
 * Turns typed text into numbers and numbers into the text shown in the coordinate fields. Angles
 * are packed: the digits after the point are minutes and then seconds (format 0) or minutes and
 * their decimals (format 1), while format 2 gets no symbols. readTypedValue combines the lenient
 * and the strict parser, and displayForm works on the characters alone, without converting them to
 * a number.
 */
#include "shell/coordinate_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "meltro_angle_text.h"
#include "shell/text_format.h"

namespace brelka {

namespace {

// A single QChar, so inserting it moves the later text by one place; the offsets in displayForm
// count on that.
const QChar kDegree(0x00B0);

bool isLatitude(DisplayKind kind) { return kind == DisplayKind::Input1 || kind == DisplayKind::Output1; }
bool isInput(DisplayKind kind) { return kind == DisplayKind::Input1 || kind == DisplayKind::Input2; }

}  // namespace

// Reads as far as the number goes and ignores the rest: "12x" gives 12. Text without a number, or
// one out of range for a double, gives 0, so the result alone cannot tell a typed zero from bad
// input.
double leadingNumber(const QString& text) {
    const std::string bytes = text.toStdString();
    std::size_t start = 0;
    while (start < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[start]))) ++start;
    // from_chars reads no "+"; a plus sign is simply skipped.
    if (start < bytes.size() && bytes[start] == '+') ++start;
    double value = 0;
    const auto result = std::from_chars(bytes.data() + start, bytes.data() + bytes.size(), value);
    return result.ec == std::errc() ? value : 0.0;
}

std::optional<double> wholeNumber(const QString& text) {
    const std::string bytes = text.trimmed().toStdString();
    std::size_t start = 0;
    if (!bytes.empty() && bytes[0] == '+') start = 1;
    // from_chars reads no "+"; a second sign after it is no number.
    if (start == bytes.size() || (start == 1 && bytes[start] == '-')) return std::nullopt;
    double value = 0;
    const auto result = std::from_chars(bytes.data() + start, bytes.data() + bytes.size(), value);
    // The number must reach the end of the trimmed text, so "12x" is refused here although
    // leadingNumber accepts it.
    if (result.ec != std::errc() || result.ptr != bytes.data() + bytes.size()) return std::nullopt;
    // "inf" and "nan" are no coordinates.
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// Rounding can leave 60 in the minutes or seconds: 27.59596 with 4 decimals is written "27.5960".
// Formats 0 and 1 therefore go through the carry; other formats keep the plain rounded text.
std::string packedAngleText(double packed, int angleFormat, int decimals) {
    std::string text = format("%.*f", decimals, packed);
    if (angleFormat != 0 && angleFormat != 1) return text;
    // The carry the library's writers make, on the digits written.
    text.append(2, '\0');
    // The two added zeros and the string's own terminator are the spare room for the text to
    // change in place. A result of 0 means no new length, and the text is then cut at its first
    // zero to drop the padding.
    const std::size_t carried = meltro_carry_packed_text(text.data(), text.size() + 1, angleFormat == 1 ? 1 : 0);
    text.resize(carried != 0 ? carried : std::strlen(text.c_str()));
    return text;
}

TypedValue readTypedValue(const QString& fieldText, const QString& emptyText) {
    TypedValue typed;
    typed.text = fieldText.trimmed();
    if (typed.text.isEmpty()) typed.text = emptyText;
    // For an empty field this is the value of emptyText, while number stays false; callers must
    // look at number to know whether something was typed.
    typed.value = leadingNumber(typed.text);
    // A field left empty holds no number, whatever it shows.
    typed.number = !fieldText.trimmed().isEmpty() && wholeNumber(typed.text).has_value();
    return typed;
}

QString displayForm(const QString& text, const UserSettings& settings, DisplayKind kind) {
    QString r = text;
    qsizetype p = text.indexOf('.');
    const bool input = isInput(kind);
    const int type = input ? settings.InputProj : settings.OutputProj;
    const int format = input ? settings.InputDMS : settings.OutputDMS;
    const bool geographic = type == 0;

    qsizetype d = 0;
    // d counts the digits after the point. Input takes it from the text, output from the precision
    // settings, so output text that gets symbols must already hold that many decimals.
    if (input) d = p < 0 ? text.size() : text.size() - p - 1;
    else if (!geographic) d = settings.MetPrecision;
    else d = settings.GeoPrecision + (format == 1 ? 2 : 4);

    const bool withSymbols = settings.AddSymbols != 0 && geographic && format != 2;
    if (!withSymbols) {
        if (p >= 0) {
            if (p == 0) {
                r.insert(0, '0');
                p = 1;
            }
            // Cuts without rounding: with d = 3, "502000.1239" becomes "502000.123".
            if (r.size() > p + 1 + d) r.truncate(p + 1 + d);
        }
    } else if (p < 0) {
        r.append(kDegree);
    } else {
        if (p == 0) {
            r.insert(0, '0');
            p = 1;
        }
        // Degrees, the degree sign, a space, then the digits after the point.
        r[p] = ' ';
        r.insert(p, kDegree);
        const qsizetype q = p + 4;  // after the first two of those digits
        if (format == 0) {
            // Completes a half-typed pair of digits, so "27.301" is treated as "27.3010" and shows
            // 10 seconds, not 1.
            if (input && (d == 1 || d == 3)) {
                r.append('0');
                ++d;
            }
            if (d > 1) r.insert(q, QStringLiteral("' "));
            if (d > 3) r.insert(p + 8, '"');
            // The mark just placed after the whole seconds turns into the decimal point and a new
            // one goes to the end. Input "27.3012345" ends as 27° 30' 12.345".
            if (d > 4) {
                r[p + 8] = '.';
                r.append('"');
            }
        } else {
            if (input && d == 1) {
                r.append('0');
                d = 2;
            }
            if (d >= 2) r.insert(q, '\'');
            // The same exchange for minutes: "27.30123" ends as 27° 30.123'.
            if (d > 2) {
                r[q] = '.';
                r.append('\'');
            }
        }
    }

    if (settings.AddPrefix != 0 && geographic && !r.isEmpty()) {
        // Taken from text, since r may have gained a leading 0. A sign or letter found here is
        // still the first character of r and is replaced: output latitude "-27.5" without symbols
        // becomes "S 27.5".
        const QChar first = text.isEmpty() ? QChar() : text.at(0);
        const QChar hemisphere = isLatitude(kind) ? 'S' : 'W';
        if (first == '-' || first == 's' || first == 'S' || first == 'w' || first == 'W') {
            r[0] = hemisphere;
        } else if (kind == DisplayKind::Input1) {
            r.prepend(settings.PosSouth != 0 ? 'S' : 'N');
        } else if (kind == DisplayKind::Output1) {
            r.prepend('N');
        } else {
            r.prepend('E');
        }
        r.insert(1, ' ');
    }
    return r;
}

}  // namespace brelka
