// Typed coordinates: how a field's text becomes a number, and the display
// form that shows a value with degree, minute and second symbols and a
// hemisphere prefix. The display form only changes how a value looks; the
// number used is always the one read from the typed text.
#pragma once

#include <QString>

#include <optional>
#include <string>

#include "shell/user_settings.h"

namespace brelka {

// Which value is shown: input coordinate 1 (latitude or easting) and 2
// (longitude or northing), output coordinate 1 and 2.
enum class DisplayKind { Input1 = 1, Input2 = 2, Output1 = 3, Output2 = 4 };

struct TypedValue {
    QString text;  // the typed text, trimmed; `emptyText` when nothing was typed
    double value = 0;    // the leading number, as the field has always been read
    bool number = true;  // the text is wholly one number (an empty field is none)
};

// The leading decimal number of a text (optional white space and sign,
// digits with an optional point, optional exponent); 0 when the text does
// not begin with a number. Letters and hemisphere prefixes are not read:
// "S27.3" is 0 and "27.30S" is 27.3.
double leadingNumber(const QString& text);

// The number a text is when it is wholly one decimal number (white space
// around it allowed); nothing for "abc", "S27.3", "27.30S" or "12;345".
std::optional<double> wholeNumber(const QString& text);

// Reads a field: trims it, takes `emptyText` for an empty field, and reads
// the leading number.
TypedValue readTypedValue(const QString& fieldText, const QString& emptyText);

// A packed angle (`angleFormat` 0 d.mmss, 1 d.mm) printed with `decimals`
// decimals. A seconds (or minutes) field that rounds to 60 is carried into
// the minutes and degrees: 27.5959999999 with four decimals is "28.0000",
// never "27.5960", which would read as 27 59 60.
std::string packedAngleText(double packed, int angleFormat, int decimals);

// The display form of `text` (a typed text, or a value printed with "%.*f").
QString displayForm(const QString& text, const UserSettings& settings, DisplayKind kind);

}  // namespace brelka
