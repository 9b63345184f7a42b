/*
 * Works out what a new choice of coordinate systems does to the typed point and to the shown
 * result, as two independent decisions handed back for the caller to carry out.
 */
#include "interactive/coordinate_system_change.h"

namespace brelka {

CoordinateSystemChange coordinateSystemChange(const UserSettings& before, const UserSettings& chosen,
                                              const TypedInput& typed) {
    CoordinateSystemChange change;
    change.settings = chosen;
    change.settings.grid_status = before.grid_status;
    change.settings.station_name = before.station_name;
    const UserSettings& after = change.settings;

    // Tested first, because convertTypedPoint works on the old input datum alone and cannot move a
    // point to another.
    if (after.InputDatum != before.InputDatum) {
        change.input = CoordinateSystemChange::Input::Cleared;
    } else if (typedPointNeedsConversion(before, after, typed)) {
        change.converted = convertTypedPoint(before, after, typed);
        change.input =
            change.converted ? CoordinateSystemChange::Input::Converted : CoordinateSystemChange::Input::Cleared;
    }

    // A datum change outranks a change of form.
    if (after.OutputDatum != before.OutputDatum)
        change.result = CoordinateSystemChange::Result::Cleared;
    else if (after.OutputDMS != before.OutputDMS || after.OutputProj != before.OutputProj)
        change.result = CoordinateSystemChange::Result::Redisplayed;
    return change;
}

}  // namespace brelka
