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

// Nothing when the latitude and longitude of `degrees` are in range.
std::optional<InputProblem> checkTypedPoint(const TransformPoint& degrees, const TypedInput& typed,
                                            const UserSettings& settings);

}  // namespace brelka
