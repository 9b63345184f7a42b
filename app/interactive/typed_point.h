// The typed point on its way to the computation: brought to decimal degrees
// and checked against the ranges a position can have.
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
    // "27.30S" is a typing mistake, never a coordinate of 0 or 27.3.
    bool number1 = true;
    bool number2 = true;
};

// Whether the minutes (and seconds) fields of a packed angle (`angleFormat`
// 0 d.mmss, 1 d.mm, 2 decimal degrees) are below 60. Values a hair under 60
// from binary rounding (59.99999999 seconds) count as below.
bool packedFieldsBelowSixty(double packed, int angleFormat);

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

// Nothing when both coordinates were typed as numbers (minutes and seconds
// below 60) and the latitude and longitude of `degrees` are in range.
std::optional<InputProblem> checkTypedPoint(const TransformPoint& degrees, const TypedInput& typed,
                                            const UserSettings& settings);

}  // namespace brelka
