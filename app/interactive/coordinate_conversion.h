// When the input coordinate system changes, the point already typed is
// converted so that the same position shows in the new input form.
#pragma once

#include <optional>
#include <string>

#include "interactive/typed_point.h"
#include "shell/user_settings.h"

namespace brelka {

// True when a change from `before` to `after` (same input datum) calls for
// converting the typed point: the input type changed, or the format changed
// while the type stayed, and the point has non-zero values (and zone, for
// map-grid input).
bool typedPointNeedsConversion(const UserSettings& before, const UserSettings& after,
                               const TypedInput& typed);

struct ConvertedInput {
    TypedInput values;
    std::string text1;  // "%.*f" of the new values
    std::string text2;
};

// The typed point in the input form of `after`; nothing when the old form
// gives a position out of range (the fields are then cleared).
std::optional<ConvertedInput> convertTypedPoint(const UserSettings& before, const UserSettings& after,
                                                const TypedInput& typed);

}  // namespace brelka
