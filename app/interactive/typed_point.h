// The typed point on its way to the computation: brought to decimal degrees
// and checked, with a message that says what is wrong.
#pragma once

#include <optional>
#include <string>

#include "meltro.h"
#include "shell/message_service.h"
#include "shell/user_settings.h"

namespace brelka {

// The numbers read from the input fields, as typed.
struct TypedInput {
    double value1 = 0;  // latitude or easting
    double value2 = 0;  // longitude or northing
    double zone = 0;
    // Whether each coordinate's text was wholly one number: "abc" or
    // "27.30S" is a typing mistake, never a coordinate of 0 or 27.3; nor is
    // a field left empty.
    bool number1 = true;
    bool number2 = true;
    // The texts as typed, for the messages; empty when none was typed.
    std::string text1;
    std::string text2;
    std::string zoneText;
};

// The point in decimal degrees on the input datum: map-grid input is
// unprojected, packed angles are unpacked, and a positive latitude counts as
// south when latitudes are "positive south".
TransformPoint typedPointInDegrees(const TypedInput& typed, const UserSettings& settings);

// What is wrong with a typed point, as the user is told it.
struct InputProblem {
    std::string text;
    std::string caption;
    MessageIcon icon;
    int focusControl;
};

// Nothing when the point can be transformed; otherwise the first fault met,
// named as it is: a coordinate that is no number (or no angle: an exponent,
// a letter), minutes or seconds of 60 or more, a zone that is not a whole
// number from 1 to 60, an easting or northing off the map grid, a latitude
// or longitude out of range, a position outside the area of use of the
// input datum.
std::optional<InputProblem> checkTypedPoint(const TransformPoint& degrees, const TypedInput& typed,
                                            const UserSettings& settings);

}  // namespace brelka
