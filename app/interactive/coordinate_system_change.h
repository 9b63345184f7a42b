// "&Coordinate System...": what an accepted choice of coordinate systems
// does to the main window's point. The typed point stays in the new input
// form where it can, and is cleared where it cannot (another input datum, or
// a position the new form cannot hold). A result is shown again in the new
// output form, or cleared when it lies on another datum than the new
// output's; a change of settings computes nothing and records nothing.
#pragma once

#include <optional>

#include "interactive/coordinate_conversion.h"
#include "interactive/typed_point.h"
#include "shell/user_settings.h"

namespace brelka {

struct CoordinateSystemChange {
    // The new settings, with what lives only for the run kept from before.
    UserSettings settings;
    enum class Input {
        Kept,       // the typed point reads the same in the new form
        Converted,  // `converted` holds it in the new form
        Cleared,
    } input = Input::Kept;
    std::optional<ConvertedInput> converted;
    enum class Result {
        Kept,         // the output form did not change
        Redisplayed,  // shown again in the new output form
        Cleared,
    } result = Result::Kept;
};

CoordinateSystemChange coordinateSystemChange(const UserSettings& before, const UserSettings& chosen,
                                              const TypedInput& typed);

}  // namespace brelka
