#include "interactive/typed_point.h"

#include "resources/string_table.h"

namespace brelka {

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
    // Written as negated comparisons so that a NaN (an unreadable
    // projection) fails the check too.
    if (!(degrees.coordinate2 >= -180 && degrees.coordinate2 <= 180)) {
        if (!mapGrid)
            return InputProblem{"Please enter in a number between -180 and 180", "Invalid Longitude",
                                MessageIcon::Exclamation, id::Input2};
        if (typed.zone <= 0 || typed.zone > 60)
            return InputProblem{"Please enter in a number between 1 and 60", "Invalid Zone...",
                                MessageIcon::Question, id::InputZone};
        return InputProblem{"Please enter in a number between 150,000.0 and 1,000,000.0",
                            "Invalid Easting...", MessageIcon::Question, id::Input1};
    }
    if (!(degrees.coordinate1 >= -90 && degrees.coordinate1 <= 90)) {
        if (mapGrid)
            return InputProblem{"Please enter in a number between 1,000,000 and 19,000,000.",
                                "Invalid Northing...", MessageIcon::Question, id::Input2};
        return InputProblem{"Please enter in a number between -90 and 90.", "Invalid Latitude",
                            MessageIcon::Exclamation, id::Input1};
    }
    return std::nullopt;
}

}  // namespace brelka
