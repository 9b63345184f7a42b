/*
 * Carries a typed point from one input form to another by way of decimal degrees: the old form is
 * decoded to latitude and longitude, checked for range, then encoded in the new form. No datum
 * shift takes place, so both settings must share the input datum. convertTypedPoint repeats none
 * of the checks for zeros, unreadable numbers or a missing zone, so typedPointNeedsConversion has
 * to be asked first.
 */
#include "interactive/coordinate_conversion.h"

#include <cmath>

#include "shell/coordinate_text.h"
#include "shell/text_format.h"

namespace brelka {

bool typedPointNeedsConversion(const UserSettings& before, const UserSettings& after,
                               const TypedInput& typed) {
    const bool typeChanged = before.InputProj != after.InputProj;
    const bool formatChanged = before.InputDMS != after.InputDMS;
    if (!typeChanged && !formatChanged) return false;
    if (typed.value1 == 0 || typed.value2 == 0) return false;
    // A typing mistake is left for the user to mend, not converted.
    if (!typed.number1 || !typed.number2) return false;
    if (before.InputProj == 1 && typed.zone == 0) return false;
    return true;
}

std::optional<ConvertedInput> convertTypedPoint(const UserSettings& before, const UserSettings& after,
                                                const TypedInput& typed) {
    TransformPoint p{};
    p.coordinate1 = typed.value1;
    p.coordinate2 = typed.value2;
    p.coordinate3 = typed.zone;
    p.datum = before.InputDatum;
    if (before.InputProj == 1) {
        MELTRO_GridtoGeo(&p);
    } else {
        // Typed latitudes are south in this country, whatever their sign.
        p.coordinate1 = -std::fabs(p.coordinate1);
        // InputDMS 2 takes neither branch, as its values are decimal degrees already.
        if (before.InputDMS == 0) {
            p.coordinate1 = MELTRO_DmstoDeg(p.coordinate1);
            p.coordinate2 = MELTRO_DmstoDeg(p.coordinate2);
        } else if (before.InputDMS == 1) {
            p.coordinate1 = MELTRO_DmintoDeg(p.coordinate1);
            p.coordinate2 = MELTRO_DmintoDeg(p.coordinate2);
        }
    }
    // Written as a negated in-range test so that a NaN, which fails both comparisons, is refused
    // too.
    if (!(p.coordinate2 >= -180 && p.coordinate2 <= 180) || !(p.coordinate1 >= -90 && p.coordinate1 <= 90))
        return std::nullopt;

    int precision = 0;
    if (after.InputProj == 1) {
        // The point's own zone: a zone typed for an earlier point is no
        // choice of this one's.
        p.coordinate3 = 0;
        MELTRO_GeotoGrid(&p);
        precision = after.MetPrecision;
    } else {
        if (after.InputDMS == 0) {
            p.coordinate1 = MELTRO_DegtoDms(p.coordinate1);
            p.coordinate2 = MELTRO_DegtoDms(p.coordinate2);
        } else if (after.InputDMS == 1) {
            p.coordinate1 = MELTRO_DegtoDmin(p.coordinate1);
            p.coordinate2 = MELTRO_DegtoDmin(p.coordinate2);
        }
        // With GeoPrecision 3, decimal minutes get 5 decimals and the other two formats get 7.
        precision = after.GeoPrecision + (after.InputDMS == 1 ? 2 : 4);
    }
    ConvertedInput converted;
    // The numbers keep their full precision; only the texts are limited to the chosen decimals.
    converted.values = TypedInput{p.coordinate1, p.coordinate2, p.coordinate3};
    // Grid values are not angles, so they go through with code 2, the decimal one, whatever
    // InputDMS holds.
    const int angleFormat = after.InputProj == 1 ? 2 : after.InputDMS;
    converted.text1 = packedAngleText(p.coordinate1, angleFormat, precision);
    converted.text2 = packedAngleText(p.coordinate2, angleFormat, precision);
    converted.values.text1 = converted.text1;
    converted.values.text2 = converted.text2;
    if (after.InputProj == 1) converted.values.zoneText = format("%.0f", p.coordinate3);
    return converted;
}

}  // namespace brelka
