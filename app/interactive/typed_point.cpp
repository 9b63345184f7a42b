#include "interactive/typed_point.h"

#include <cmath>

#include "resources/string_table.h"

namespace brelka {

bool packedFieldsBelowSixty(double packed, int angleFormat) {
    if (angleFormat != 0 && angleFormat != 1) return true;
    // The tolerance only absorbs the binary rounding of the packed value.
    constexpr double kRounding = 1e-9;
    const double magnitude = std::fabs(packed);
    const double minutes = (magnitude - std::floor(magnitude)) * 100;
    if (angleFormat == 1) return minutes < 60 - kRounding;
    const double wholeMinutes = std::floor(minutes + kRounding);
    if (wholeMinutes >= 60) return false;
    return (minutes - wholeMinutes) * 100 < 60 - kRounding;
}

TransformPoint typedPointInDegrees(const TypedInput& typed, const UserSettings& settings) {
    TransformPoint point{};
    point.coordinate1 = typed.value1;
    if (settings.PosSouth != 0 && settings.InputProj == 0 && point.coordinate1 > 0)
        point.coordinate1 = -point.coordinate1;
    point.coordinate2 = typed.value2;
    point.coordinate3 = typed.zone;
    point.datum = settings.InputDatum;
    if (settings.InputProj == 1) {
        MELTRO_GridtoGeo(&point);
    } else if (settings.InputDMS == 0) {
        point.coordinate1 = MELTRO_DmstoDeg(point.coordinate1);
        point.coordinate2 = MELTRO_DmstoDeg(point.coordinate2);
    } else if (settings.InputDMS == 1) {
        point.coordinate1 = MELTRO_DmintoDeg(point.coordinate1);
        point.coordinate2 = MELTRO_DmintoDeg(point.coordinate2);
    }
    return point;
}

std::optional<InputProblem> checkTypedPoint(const TransformPoint& degrees, const TypedInput& typed,
                                            const UserSettings& settings) {
    const bool mapGrid = settings.InputProj == 1;
    const InputProblem longitude{"Please enter in a number between -180 and 180", "Invalid Longitude",
                                 MessageIcon::Exclamation, id::Input2};
    const InputProblem latitude{"Please enter in a number between -90 and 90.", "Invalid Latitude",
                                MessageIcon::Exclamation, id::Input1};
    const InputProblem easting{"Please enter in a number between 150,000.0 and 1,000,000.0", "Invalid Easting...",
                               MessageIcon::Question, id::Input1};
    const InputProblem northing{"Please enter in a number between 1,000,000 and 19,000,000.",
                                "Invalid Northing...", MessageIcon::Question, id::Input2};

    // A typing mistake is refused before anything is projected from it.
    if (mapGrid) {
        if (!typed.number1) return easting;
        if (!typed.number2) return northing;
    } else {
        if (!typed.number2 || !packedFieldsBelowSixty(typed.value2, settings.InputDMS)) return longitude;
        if (!typed.number1 || !packedFieldsBelowSixty(typed.value1, settings.InputDMS)) return latitude;
    }

    // Written as negated comparisons so that a NaN (an unreadable
    // projection) fails the check too.
    if (!(degrees.coordinate2 >= -180 && degrees.coordinate2 <= 180)) {
        if (!mapGrid) return longitude;
        if (typed.zone <= 0 || typed.zone > 60)
            return InputProblem{"Please enter in a number between 1 and 60", "Invalid Zone...",
                                MessageIcon::Question, id::InputZone};
        return easting;
    }
    if (!(degrees.coordinate1 >= -90 && degrees.coordinate1 <= 90)) return mapGrid ? northing : latitude;
    return std::nullopt;
}

}  // namespace brelka
