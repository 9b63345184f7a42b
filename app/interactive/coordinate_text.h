// Typed coordinates: how a field's text becomes a number, and the display
// form that shows a value with degree, minute and second symbols and a
// hemisphere prefix. The display form only changes how a value looks; the
// number used is always the one read from the typed text.
#pragma once

#include <QString>

#include "shell/user_settings.h"

namespace brelka {

// Which value is shown: input coordinate 1 (latitude or easting) and 2
// (longitude or northing), output coordinate 1 and 2.
enum class DisplayKind { Input1 = 1, Input2 = 2, Output1 = 3, Output2 = 4 };

struct TypedValue {
    QString text;  // the typed text, trimmed; `emptyText` when nothing was typed
    double value = 0;
};

// The leading decimal number of a text (optional white space and sign,
// digits with an optional point, optional exponent); 0 when the text does
// not begin with a number. Letters and hemisphere prefixes are not read:
// "S27.3" is 0 and "27.30S" is 27.3.
double leadingNumber(const QString& text);

// Reads a field: trims it, takes `emptyText` for an empty field, and reads
// the leading number.
TypedValue readTypedValue(const QString& fieldText, const QString& emptyText);

// The display form of `text` (a typed text, or a value printed with "%.*f").
QString displayForm(const QString& text, const UserSettings& settings, DisplayKind kind);

}  // namespace brelka
