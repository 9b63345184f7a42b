/*
 * Turns typed coordinates into decimal degrees and finds the first reason to refuse them. The
 * conversion does not judge its input, so its result is to be used only once the check has
 * returned nothing. The check takes both the typed values and the converted point: it looks at the
 * typing first, then at the converted latitude and longitude, and last at the area where the datum
 * is used. Each refusal carries its message, its caption and the field to return to.
 */
#include "interactive/typed_point.h"

#include <cmath>

#include "meltro_area_of_use.h"
#include "meltro_packed_angle.h"
#include "meltro_zone.h"
#include "resources/string_table.h"
#include "shell/text_format.h"

namespace brelka {

namespace {

// The easting and northing of a point on the map grid: the ranges the
// messages have always named.
constexpr double kLeastEasting = 150000.0, kMostEasting = 1000000.0;
// Both limits of each range are themselves accepted. The two messages below repeat the numbers in
// words, so a changed limit needs its message changed as well.
constexpr double kLeastNorthing = 1000000.0, kMostNorthing = 19000000.0;
const char* const kEastingRange = "Please enter in a number between 150,000.0 and 1,000,000.0";
const char* const kNorthingRange = "Please enter in a number between 1,000,000 and 19,000,000.";

const char* datumText(int32_t datum) {
    if (datum == MELTRO_GDA94) return "GDA94";
    return datum == MELTRO_GDA2020 ? "GDA2020" : "AGD66/84";
}

// How an angle of the input format is typed, with an example.
std::string angleForm(int angleFormat) {
    if (angleFormat == 0) return "d.mmss (degrees, minutes and seconds), for example -27.3015";
    if (angleFormat == 1) return "d.mm (degrees and decimal minutes), for example -27.3025";
    return "decimal degrees, for example -27.5042";
}

// A typed angle is digits with a sign and a point at most: "1e1" is a
// number, but no angle a surveyor writes.
bool isPlainDecimal(const std::string& text) {
    // Blanks may stand before and after the number but not inside it: "27 30" stops at the blank,
    // and the 30 left over fails the last test. A lone sign or point fails for want of a digit.
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    bool digits = false, point = false;
    for (; i < text.size() && text[i] != ' '; ++i) {
        if (text[i] >= '0' && text[i] <= '9') digits = true;
        else if (text[i] == '.' && !point) point = true;
        else return false;
    }
    while (i < text.size() && text[i] == ' ') ++i;
    return digits && i == text.size();
}

// Minutes of a packed angle as the library reads them.
double packedMinutes(double packed) {
    // The sign is dropped first, because floor would take -27.3015 down to -28. The fraction .3015
    // gives 30.15 and so 30 minutes; the added 0.0001 keeps a product such as 29.9999999, a binary
    // rounding of 30, from counting as 29.
    const double magnitude = std::fabs(packed);
    return std::floor((magnitude - std::floor(magnitude)) * 100.0 + 0.0001);
}

InputProblem problem(const std::string& text, const char* caption, int focus) {
    return InputProblem{text, caption, MessageIcon::Exclamation, focus};
}

// A latitude or longitude typed as `text` (`value` read from it) that is
// no angle of the input format; nothing when it is one.
std::optional<InputProblem> angleProblem(const char* name, const std::string& text, double value, bool number,
                                         int angleFormat, const char* caption, int focus) {
    // A text can begin with a readable number and still be refused here, such as "1e1" or
    // "27.30S".
    if (!number || !isPlainDecimal(text)) {
        if (text.empty())
            return problem(format("Please type the %s, as %s.", name, angleForm(angleFormat).c_str()), caption, focus);
        return problem(format("The %s '%s' is not a number.\nPlease type it as %s.", name, text.c_str(),
                              angleForm(angleFormat).c_str()),
                       caption, focus);
    }
    const bool dms = angleFormat == 0;
    if ((dms && !meltro_is_packed_dms(value)) || (angleFormat == 1 && !meltro_is_packed_dmin(value))) {
        // The library's test only says that the angle is wrong, so the minutes are read again to
        // name the faulty part: 27.6015 has 60 minutes, while 27.3075 has 30 and the fault must
        // lie in its seconds. In d.mm only the minutes can be at fault.
        const bool minutes = !dms || packedMinutes(value) >= 60.0;
        const char* layout = dms ? (minutes ? "the two digits after the point are the minutes"
                                            : "the third and fourth digits after the point are the seconds")
                                 : "the digits after the point are the minutes";
        return problem(format("The %s %s has %s of 60 or more: in %s %s, from 00 to 59.", name, text.c_str(),
                              minutes ? "minutes" : "seconds", dms ? "d.mmss" : "d.mm", layout),
                       caption, focus);
    }
    return std::nullopt;
}

}  // namespace

TransformPoint typedPointInDegrees(const TypedInput& typed, const UserSettings& settings) {
    TransformPoint point{};
    point.coordinate1 = typed.value1;
    // With PosSouth set, a latitude typed without its sign is taken as south: 27.3015 becomes
    // -27.3015, and one already negative stays. Map grid input is left alone, since its first
    // value is an easting.
    if (settings.PosSouth != 0 && settings.InputProj == 0 && point.coordinate1 > 0)
        point.coordinate1 = -point.coordinate1;
    point.coordinate2 = typed.value2;
    point.coordinate3 = typed.zone;
    point.datum = settings.InputDatum;
    // The library converts in place and is given nothing but the point, so zone and datum are
    // filled in above. After this step coordinate 1 is a latitude and coordinate 2 a longitude,
    // also for map grid input. Packed -27.3015 becomes about -27.5042; decimal degrees match no
    // branch and pass unchanged.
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

// `degrees` has to be the conversion of this same `typed` under the same settings, because the
// messages quote the typed text for faults found in the converted values.
std::optional<InputProblem> checkTypedPoint(const TransformPoint& degrees, const TypedInput& typed,
                                            const UserSettings& settings) {
    const char* const kLatitude = "Invalid Latitude";
    const char* const kLongitude = "Invalid Longitude";
    const char* const kEasting = "Invalid Easting...";
    const char* const kNorthing = "Invalid Northing...";
    const char* const kZone = "Invalid Zone...";

    // A typing mistake is refused before anything is projected from it.
    if (settings.InputProj == 1) {
        // Tells three faults apart: nothing typed, text that is no number, and a number out of
        // range.
        auto metres = [](const char* name, const std::string& text, bool number, double value, double least,
                         double most, const char* range, const char* caption, int focus) -> std::optional<InputProblem> {
            if (!number && text.empty()) return problem(format("Please type the %s.\n%s", name, range), caption, focus);
            if (!number)
                return problem(format("The %s '%s' is not a number.\n%s", name, text.c_str(), range), caption, focus);
            // The negated form also refuses a NaN, for which both comparisons are false.
            if (!(value >= least && value <= most))
                return problem(format("The %s %s is off the map grid.\n%s", name, text.c_str(), range), caption,
                               focus);
            return std::nullopt;
        };
        if (auto p = metres("easting", typed.text1, typed.number1, typed.value1, kLeastEasting, kMostEasting,
                            kEastingRange, kEasting, id::Input1))
            return p;
        if (auto p = metres("northing", typed.text2, typed.number2, typed.value2, kLeastNorthing, kMostNorthing,
                            kNorthingRange, kNorthing, id::Input2))
            return p;
        if (!meltro_is_zone(typed.zone)) {
            // The user's own text is quoted where there is one; an empty field falls back to the
            // number in use.
            const std::string shown = typed.zoneText.empty() ? format("%g", typed.zone) : typed.zoneText;
            return problem(format("The zone %s is no zone of the map grid: a zone is a whole number from 1 to "
                                  "60.\nPlease enter in a number between 1 and 60",
                                  shown.c_str()),
                           kZone, id::InputZone);
        }
    } else {
        // The latitude is checked first, so when both angles are wrong the user is sent to the
        // first field.
        if (auto p = angleProblem("latitude", typed.text1, typed.value1, typed.number1, settings.InputDMS, kLatitude,
                                  id::Input1))
            return p;
        if (auto p = angleProblem("longitude", typed.text2, typed.value2, typed.number2, settings.InputDMS,
                                  kLongitude, id::Input2))
            return p;
    }

    // Written as negated comparisons so that a NaN (an unreadable
    // projection) fails the check too.
    if (!(degrees.coordinate1 >= -90 && degrees.coordinate1 <= 90))
        return settings.InputProj == 1
                   ? problem(format("The northing is off the map grid.\n%s", kNorthingRange), kNorthing, id::Input2)
                   : problem(format("The latitude %s is beyond 90 degrees.\nPlease enter in a number between -90 "
                                    "and 90.",
                                    typed.text1.c_str()),
                             kLatitude, id::Input1);
    // Map grid input crosses the fields over: a latitude out of range is reported on the northing
    // in field 2, and a longitude out of range on the easting in field 1.
    if (!(degrees.coordinate2 >= -180 && degrees.coordinate2 <= 180))
        return settings.InputProj == 1
                   ? problem(format("The easting is off the map grid.\n%s", kEastingRange), kEasting, id::Input1)
                   : problem(format("The longitude %s is beyond 180 degrees.\nPlease enter in a number between "
                                    "-180 and 180",
                                    typed.text2.c_str()),
                             kLongitude, id::Input2);

    // A position outside the area where its datum is used is a lost minus
    // sign, a swapped pair or the wrong datum, never a mark to transform.
    if (!meltro_is_within_area_of_use(settings.InputDatum, degrees.coordinate1, degrees.coordinate2)) {
        // The area can be null, and the message then leaves the limits out.
        const MeltroAreaOfUse* area = meltro_area_of_use(settings.InputDatum);
        // Southern limits are negative degrees, so their sign is turned for the "S" form: -10 is
        // shown as 10° S. The blank after each degree sign also ends the hex escape, which would
        // otherwise take in a following E as one more digit.
        const std::string limits =
            area == nullptr ? std::string()
                            : format(" (%g\xC2\xB0 S to %g\xC2\xB0 S, %g\xC2\xB0 E to %g\xC2\xB0 E)", -area->south,
                                     -area->north, area->west, area->east);
        // The converted degrees are shown rather than the typed text, so that map grid input too
        // can be compared with the limits.
        return problem(format("The point (latitude %.6f, longitude %.6f in decimal degrees) lies outside the area "
                              "where %s is used%s.\nCheck its signs, its coordinate system and its datum.",
                              degrees.coordinate1, degrees.coordinate2, datumText(settings.InputDatum),
                              limits.c_str()),
                       "Outside the Datum's Area", id::Input1);
    }
    return std::nullopt;
}

}  // namespace brelka
