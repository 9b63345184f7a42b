// The typed point's checks, the output form, the conversion on a change of
// input form, the status-bar pane texts and the menu state.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "interactive/coordinate_conversion.h"
#include "interactive/menu_state.h"
#include "interactive/output_form.h"
#include "interactive/pane_text.h"
#include "interactive/typed_point.h"
#include "resources/string_table.h"

namespace brelka {
namespace {

// Builds settings and typed points by hand and compares what the interactive code makes of them
// with fixed texts, flags or the transformation library's own results. Typed values go through
// typedPointInDegrees to signed decimal degrees, and checkTypedPoint then judges those degrees
// together with the raw input. Later tests take a point in degrees on to its output texts, carry a
// typed point from one input form to another, and check the pane text and the menu flags. Settings
// come from the defaults with a few fields changed, and no state passes between tests.
UserSettings geographic() { return UserSettings::defaults(""); }
// InputDMS 1 reads an angle as d.mm, so 27.5999 means 27 degrees and 59.99 minutes.
UserSettings decimalMinutes() {
    UserSettings s = UserSettings::defaults("");
    s.InputDMS = 1;
    return s;
}
// InputDMS 2 takes the number as degrees already, so nothing is unpacked: 27.9 is valid here,
// while in d.mm it would mean 90 minutes.
UserSettings decimalDegrees() {
    UserSettings s = UserSettings::defaults("");
    s.InputDMS = 2;
    return s;
}
// InputProj 1 makes the two values an easting and a northing in metres, which fix a position only
// together with a zone.
UserSettings mapGridInput() {
    UserSettings s = UserSettings::defaults("");
    s.InputProj = 1;
    return s;
}

// Packed 27.3 is 27 degrees 30 minutes, so 27.5 degrees. With PosSouth set, a positive latitude is
// south and comes out as -27.5; the longitude keeps its sign.
TEST(TypedPoint, PositiveSouthAndPackedAnglesGiveDecimalDegrees) {
    const TransformPoint p = typedPointInDegrees(TypedInput{27.3, 153.0, 0}, geographic());
    EXPECT_NEAR(p.coordinate1, -27.5, 1e-12);
    EXPECT_NEAR(p.coordinate2, 153.0, 1e-12);
    UserSettings north = geographic();
    // With PosSouth 0 the typed sign stands, and d.mm reads 27.3 as 27 degrees 30 minutes too,
    // hence +27.5.
    north.PosSouth = 0;
    north.InputDMS = 1;
    EXPECT_NEAR(typedPointInDegrees(TypedInput{27.3, 153.3, 0}, north).coordinate1, 27.5, 1e-12);
}

// Every input form with valid, boundary and invalid values.  An accepted
// point is the one the library's own conversions give; a refused one names
// the field and its fault, with the warning icon.
struct TypedCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters and digits (or underscores).
    const char* name;
    UserSettings settings;
    TypedInput typed;
    const char* caption;  // nullptr: accepted
    // The id of the control that should get the focus back; accepted rows carry 0, which is not
    // looked at.
    int focus;
    const char* says;     // a part of the message
};

// Keeps the text beside its parsed value, because some faults show only in the text: "2.73e1"
// parses to a perfectly good 27.3 and is still refused. An empty text parses to 0. The number
// flags keep their defaults, so a row for unreadable text must also go through notANumber.
TypedInput angles(const char* latitude, const char* longitude) {
    TypedInput t;
    t.text1 = latitude;
    t.text2 = longitude;
    t.value1 = std::atof(latitude);
    t.value2 = std::atof(longitude);
    return t;
}

// The zone is a double so that a row can hold a fractional one such as 55.5. std::to_string writes
// six decimals, so 149999.999 becomes "149999.999000".
TypedInput metres(double easting, double northing, double zone) {
    TypedInput t{easting, northing, zone};
    t.text1 = std::to_string(easting);
    t.text2 = std::to_string(northing);
    t.zoneText = std::to_string(zone);
    return t;
}

// Clears the flag that says the field parsed as a number: field 1 is the first value, and any
// other number means the second. The text stays, which is how an empty field and "27.30S" can get
// different messages.
TypedInput notANumber(TypedInput t, int field) {
    (field == 1 ? t.number1 : t.number2) = false;
    return t;
}

// Works on a copy, so the same base settings can be put on another datum inside a table row.
UserSettings onDatum(UserSettings s, int32_t datum) {
    s.InputDatum = datum;
    return s;
}

class TypedPointTable : public ::testing::TestWithParam<TypedCase> {};

TEST_P(TypedPointTable, IsAcceptedAsTheLibraryReadsItOrRefusedWithItsFault) {
    // The check gets the typed input as well as the degrees, since unpacking can hide a fault:
    // 27.6015 taken as 27 + 60/60 + 15/3600 is 28.0042, an ordinary latitude.
    const TypedCase& c = GetParam();
    const TransformPoint degrees = typedPointInDegrees(c.typed, c.settings);
    const auto problem = checkTypedPoint(degrees, c.typed, c.settings);
    if (c.caption == nullptr) {
        // The streamed text is evaluated only when the assertion fails, that is when there is a
        // problem to read it from.
        ASSERT_FALSE(problem) << problem->text;
        // The library's conversions, called directly.
        TransformPoint expected{};
        expected.coordinate1 = c.typed.value1;
        expected.coordinate2 = c.typed.value2;
        expected.coordinate3 = c.typed.zone;
        // Set before the unprojection, which works on the whole point and is given its datum with
        // it.
        expected.datum = c.settings.InputDatum;
        if (c.settings.InputProj == 1) {
            MELTRO_GridtoGeo(&expected);
        } else {
            // The sign is turned before unpacking, in packed form. Only a positive latitude is
            // turned, so one typed as -27.3 stays south instead of flipping north.
            if (c.settings.PosSouth != 0 && expected.coordinate1 > 0) expected.coordinate1 = -expected.coordinate1;
            // InputDMS 2 matches neither branch, as its values are degrees already.
            if (c.settings.InputDMS == 0) {
                expected.coordinate1 = MELTRO_DmstoDeg(expected.coordinate1);
                expected.coordinate2 = MELTRO_DmstoDeg(expected.coordinate2);
            } else if (c.settings.InputDMS == 1) {
                expected.coordinate1 = MELTRO_DmintoDeg(expected.coordinate1);
                expected.coordinate2 = MELTRO_DmintoDeg(expected.coordinate2);
            }
        }
        // Exact equality, not a tolerance: both sides should come from the same library calls on
        // the same numbers, so even the last bit has to agree.
        EXPECT_EQ(degrees.coordinate1, expected.coordinate1);
        EXPECT_EQ(degrees.coordinate2, expected.coordinate2);
        // Leaves before the refusal checks, which would read an empty problem.
        return;
    }
    // Must stop the test here on failure, because the lines below dereference the problem.
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->caption, c.caption);
    EXPECT_EQ(problem->focusControl, c.focus);
    EXPECT_EQ(problem->icon, MessageIcon::Exclamation);
    EXPECT_NE(problem->text.find(c.says), std::string::npos) << problem->text;
}

// Each row becomes its own test, named by the function at the end, so a failure points to its row.
// Boundary rows come in pairs in packed form: 47.12 is 47.2 degrees and accepted, while 47.1201 is
// one second further south and refused. Likewise 109.1347 is 109.2297 degrees, just west of the
// 109.23 that the message quotes.
INSTANTIATE_TEST_SUITE_P(
    TypedPoint, TypedPointTable,
    ::testing::Values(
        // d.mmss, latitudes positive south.
        TypedCase{"DmsValid", geographic(), angles("27.3015", "153.0102"), nullptr, 0, ""},
        TypedCase{"DmsSecondsJustBelowSixty", geographic(), angles("27.5959999999", "153.5959999999"), nullptr, 0, ""},
        TypedCase{"DmsSixtyMinutes", geographic(), angles("27.6015", "153"), "Invalid Latitude", id::Input1,
                  "minutes of 60 or more"},
        TypedCase{"DmsSixtySeconds", geographic(), angles("27.3060", "153"), "Invalid Latitude", id::Input1,
                  "seconds of 60 or more"},
        TypedCase{"DmsLongitudeSixtySeconds", geographic(), angles("27.3", "153.0075"), "Invalid Longitude",
                  id::Input2, "seconds of 60 or more"},
        TypedCase{"DmsNotANumber", geographic(), notANumber(angles("27.30S", "153"), 1), "Invalid Latitude",
                  id::Input1, "'27.30S' is not a number"},
        TypedCase{"DmsExponent", geographic(), angles("2.73e1", "153"), "Invalid Latitude", id::Input1,
                  "is not a number"},
        TypedCase{"DmsEmpty", geographic(), notANumber(angles("", "153"), 1), "Invalid Latitude", id::Input1,
                  "Please type the latitude"},
        TypedCase{"DmsBeyondNinety", geographic(), angles("95", "153"), "Invalid Latitude", id::Input1,
                  "beyond 90 degrees"},
        TypedCase{"DmsBeyond180", geographic(), angles("27.3", "180.0001"), "Invalid Longitude", id::Input2,
                  "beyond 180 degrees"},
        // The area of use of AGD66/84: its limits are in, a hair beyond
        // is out.
        TypedCase{"AgdSouthLimit", geographic(), angles("47.12", "150"), nullptr, 0, ""},
        TypedCase{"AgdBeyondTheSouthLimit", geographic(), angles("47.1201", "150"), "Outside the Datum's Area",
                  id::Input1, "AGD66/84"},
        TypedCase{"AgdWestOfItsArea", geographic(), angles("27.3", "109.1347"), "Outside the Datum's Area",
                  id::Input1, "109.23"},
        TypedCase{"AgdNorthOfTheEquator", [] {
                      // With PosSouth 0 the typed 27.3 stays north, at +27.5 degrees. That is a
                      // valid latitude, so the refusal comes from the datum's area and quotes the
                      // unpacked value.
                      UserSettings s = geographic();
                      s.PosSouth = 0;
                      return s;
                  }(),
                  angles("27.3", "153"), "Outside the Datum's Area", id::Input1, "latitude 27.500000"},
        TypedCase{"Gda94FarSouth", onDatum(geographic(), MELTRO_GDA94), angles("55", "150"), nullptr, 0, ""},
        TypedCase{"Gda2020BeyondTheEast", onDatum(geographic(), MELTRO_GDA2020), angles("27.3", "173.2"), nullptr,
                  0, ""},
        TypedCase{"Gda2020Pacific", onDatum(geographic(), MELTRO_GDA2020), angles("27.3", "175"),
                  "Outside the Datum's Area", id::Input1, "GDA2020"},
        // d.mm.
        TypedCase{"DminValid", decimalMinutes(), angles("27.5999", "153.5999"), nullptr, 0, ""},
        TypedCase{"DminSixtyMinutes", decimalMinutes(), angles("27.60", "153"), "Invalid Latitude", id::Input1,
                  "in d.mm"},
        // Decimal degrees.
        TypedCase{"DegreesValid", decimalDegrees(), angles("27.9", "153.75"), nullptr, 0, ""},
        TypedCase{"DegreesBeyondNinety", decimalDegrees(), angles("90.0001", "153"), "Invalid Latitude", id::Input1,
                  "beyond 90 degrees"},
        // The map grid.
        TypedCase{"GridValid", mapGridInput(), metres(502000, 6950000, 56), nullptr, 0, ""},
        TypedCase{"GridLeastEasting", mapGridInput(), metres(150000, 6950000, 56), nullptr, 0, ""},
        TypedCase{"GridEastingBelow", mapGridInput(), metres(149999.999, 6950000, 56), "Invalid Easting...",
                  id::Input1, "off the map grid"},
        TypedCase{"GridEastingNegative", mapGridInput(), metres(-208644.180, 5813245, 56), "Invalid Easting...",
                  id::Input1, "off the map grid"},
        TypedCase{"GridNorthingAbove", mapGridInput(), metres(502000, 19000000.001, 56), "Invalid Northing...",
                  id::Input2, "off the map grid"},
        TypedCase{"GridEastingNotANumber", mapGridInput(), notANumber(metres(502000, 6950000, 56), 1),
                  "Invalid Easting...", id::Input1, "is not a number"},
        TypedCase{"GridZoneZero", mapGridInput(), metres(502000, 6950000, 0), "Invalid Zone...", id::InputZone,
                  "whole number from 1 to 60"},
        TypedCase{"GridZoneSixtyOne", mapGridInput(), metres(502000, 6950000, 61), "Invalid Zone...",
                  id::InputZone, "whole number from 1 to 60"},
        TypedCase{"GridZoneFractional", mapGridInput(), metres(502000, 6950000, 55.5), "Invalid Zone...",
                  id::InputZone, "whole number from 1 to 60"},
        TypedCase{"GridOutsideTheArea", mapGridInput(), metres(502000, 6950000, 32), "Outside the Datum's Area",
                  id::Input1, "AGD66/84"}),
    [](const ::testing::TestParamInfo<TypedCase>& info) { return std::string(info.param.name); });

// Longitude 153 is the central meridian of zone 56 (6 x 56 - 183), which is why the easting is
// exactly the false easting of 500000.
TEST(OutputForm, MapGridOutputTakesThePointsZoneOrTheChosenOne) {
    UserSettings s = geographic();
    s.OutputProj = 1;
    // The order is latitude, longitude, third coordinate, then the accuracies of latitude and
    // longitude.
    TransformPoint p{-27.5, 153.0, 0, 0.04, 0.06, 1, 0};
    OutputForm form = toOutputForm(p, s, std::nullopt);
    EXPECT_EQ(form.zone, "56");
    EXPECT_EQ(form.coordinate1, "500000.000");
    EXPECT_EQ(form.coordinate2, "6958183.184");
    // The easting's accuracy is the longitude's.
    EXPECT_EQ(form.accuracy1, "0.06");
    EXPECT_EQ(form.accuracy2, "0.04");
    // A zone passed in overrides the point's own, so the same position is projected in the
    // neighbouring zone 55.
    form = toOutputForm(p, s, 55);
    EXPECT_EQ(form.zone, "55");
}

TEST(OutputForm, GeographicOutputIsPackedWithItsPrecision) {
    UserSettings s = geographic();
    s.GeoPrecision = 2;
    // 0.5043055... degrees is 30 minutes 15.5 seconds, packed as 27.301550. The latitude has no
    // accuracy and the longitude has one, to show each accuracy ending in its own place.
    TransformPoint p{-27.5043055555555, 153.25, 0, kNoAccuracy, 0.5, 1, 0};
    OutputForm form = toOutputForm(p, s, std::nullopt);
    // The minus sign is written out even though PosSouth is set by default: that setting governs
    // how input is read.
    EXPECT_EQ(form.coordinate1, "-27.301550");
    EXPECT_EQ(form.coordinate2, "153.150000");
    // A missing accuracy shows as dashes, not as a number. Unlike in grid output, the first
    // accuracy here is the latitude's.
    EXPECT_EQ(form.accuracy1, "  ----");
    EXPECT_EQ(form.accuracy2, "0.50");
    s.OutputDMS = 1;
    EXPECT_EQ(toOutputForm(p, s, std::nullopt).coordinate2, "153.1500");
    s.OutputDMS = 2;
    EXPECT_EQ(toOutputForm(p, s, std::nullopt).coordinate2, "153.250000");

    // 27 59 59.9999999 rounds to 28 00 00, never to 27 59 60.
    s.OutputDMS = 0;
    // The seconds round to 60.00 at two decimals, so the carry has to run through the minutes into
    // the degrees. Both packed forms are tried, because in d.mm it is the minutes that reach 60.
    const TransformPoint edge{-(27 + 59 / 60.0 + 59.9999999 / 3600), 153.0, 0, kNoAccuracy, kNoAccuracy, 1, 0};
    EXPECT_EQ(toOutputForm(edge, s, std::nullopt).coordinate1, "-28.000000");
    s.OutputDMS = 1;
    EXPECT_EQ(toOutputForm(edge, s, std::nullopt).coordinate1, "-28.0000");
}

// Conversion depends on a change of input form and on a complete, readable point; each expectation
// below breaks one of these conditions.
TEST(CoordinateConversion, WhenTheTypedPointIsConverted) {
    const TypedInput typed{27.3, 153.3, 0};
    UserSettings before = geographic();
    UserSettings after = before;
    after.InputDMS = 2;
    EXPECT_TRUE(typedPointNeedsConversion(before, after, typed));
    // A first value of 0 stops the conversion, even though the form changes and the longitude is
    // filled in.
    EXPECT_FALSE(typedPointNeedsConversion(before, after, TypedInput{0, 153.3, 0}));
    UserSettings zoneOnly = before;
    // A setting that does not alter how the input is read must leave the typed point alone.
    zoneOnly.PromptOutputZone = 1;
    EXPECT_FALSE(typedPointNeedsConversion(before, zoneOnly, typed));
    // Map grid input needs its zone to be unprojected.
    EXPECT_FALSE(typedPointNeedsConversion(mapGridInput(), geographic(), TypedInput{502000, 6950000, 0}));
    // A typing mistake is left as typed.
    EXPECT_FALSE(typedPointNeedsConversion(before, after, TypedInput{27.3, 153.3, 0, true, false}));
}

// The point is read under the old settings and written under the new: packed 27.3 south becomes
// -27.5 degrees and 153.3 becomes 153.5. The sign is explicit, and since only positive latitudes
// are turned south, reading -27.5 again gives the same place.
TEST(CoordinateConversion, TheSamePositionInTheNewForm) {
    UserSettings before = geographic();
    UserSettings after = before;
    after.InputDMS = 2;
    auto converted = convertTypedPoint(before, after, TypedInput{27.3, 153.3, 0});
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->text1, "-27.50000000000");  // GeoPrecision + 4 decimals
    EXPECT_EQ(converted->text2, "153.50000000000");

    // Starts again from the old settings so that InputDMS 2 does not carry over; only the
    // projection differs now.
    after = before;
    after.InputProj = 1;
    converted = convertTypedPoint(before, after, TypedInput{27.3, 153.0, 0});
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->text1, "500000.000");
    EXPECT_EQ(converted->values.zone, 56);
    // And back, to the position typed.
    converted = convertTypedPoint(after, before, converted->values);
    ASSERT_TRUE(converted);
    // The position is the one typed, but it returns as -27.3 where 27.3 was entered, because
    // converted latitudes are signed. The tolerance allows for the rounding of projecting and
    // unprojecting.
    EXPECT_NEAR(converted->values.value1, -27.3, 1e-9);
    EXPECT_NEAR(converted->values.value2, 153.0, 1e-9);

    // A longitude of 190 is no valid position, so the result is empty and there is nothing to put
    // in the fields.
    EXPECT_FALSE(convertTypedPoint(before, after, TypedInput{27.3, 190.0, 0}));

    // A converted text never holds 60 seconds, which would then be refused.
    before = geographic();
    before.InputDMS = 2;
    before.GeoPrecision = 1;
    after = geographic();
    after.GeoPrecision = 1;
    // 27.99999999 degrees is 27 59 59.999964, and with one decimal of a second that rounds to
    // 60.0, so the carry must reach 28. The longitude does the same up to 154.
    converted = convertTypedPoint(before, after, TypedInput{27.99999999, 153.99999999, 0});
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->text1, "-28.00000");
    EXPECT_EQ(converted->text2, "154.00000");
}

TEST(PaneText, ALongTextIsShortenedAndBecomesTheToolTip) {
    // At 7 pixels a character the seven characters of the first name take 49 of the 200, so it is
    // shown whole with no tool tip.
    const auto width = [](const QString& t) { return int(t.size()) * 7; };  // a monospaced font
    PaneText pane = fitPaneText("A66.gsb", 200, width);
    EXPECT_EQ(pane.shown, "A66.gsb");
    EXPECT_TRUE(pane.toolTip.isEmpty());
    const QString path = "/surveys/2001/national grids/A66_National_13_09_01.gsb";
    pane = fitPaneText(path, 200, width);
    EXPECT_EQ(pane.toolTip, path);
    EXPECT_TRUE(pane.shown.endsWith(" ..." + QString(9, ' ')));
    // Removes the 13 added characters: a space, three dots and nine blanks.
    const QString kept = pane.shown.left(pane.shown.size() - 13);
    EXPECT_TRUE(path.startsWith(kept));
    // The room for the kept part is 200 - 21 - 3 = 176. With 23 characters, 161 + 10 fits; with
    // 24, 168 + 10 does not. The two checks together demand the longest beginning that fits, not
    // just a short enough one.
    EXPECT_LE(width(kept) + 10, 200 - width("...") - 3);
    EXPECT_GT(width(path.left(kept.size() + 1)) + 10, 200 - width("...") - 3);
}

// Equal datums switch both transformation items off. The exports need grid status 0, and the
// grid's type picks which one is offered: ASCII for a gsb grid, binary for an ASC grid. The
// negative statuses still leave the grid properties available; status 3 does not.
TEST(MenuState, TransformItemsFollowTheDatumsAndExportsTheGrid) {
    struct Case {
        int input, output, gridStatus;
        const char* type;
        MenuState expected;
    };
    const Case cases[] = {
        {0, 1, 0, "gsb", {true, false, true, true, false}},
        {1, 0, 0, "ASC", {false, true, true, false, true}},
        {0, 0, -2, "gsb", {false, false, true, false, false}},
        {1, 1, 3, "gsb", {false, false, false, false, false}},
        {0, 1, -1, "gsb", {true, false, true, false, false}},
    };
    for (const Case& c : cases) {
        UserSettings s = geographic();
        s.InputDatum = c.input;
        s.OutputDatum = c.output;
        s.grid_status = c.gridStatus;
        s.GridType = c.type;
        const MenuState m = menuStateFor(s);
        // Compared item by item, so a failure names the menu item that is wrong.
        EXPECT_EQ(m.agdToGda, c.expected.agdToGda);
        EXPECT_EQ(m.gdaToAgd, c.expected.gdaToAgd);
        EXPECT_EQ(m.gridProperties, c.expected.gridProperties);
        EXPECT_EQ(m.exportToAscii, c.expected.exportToAscii);
        EXPECT_EQ(m.exportToBinary, c.expected.exportToBinary);
    }
}

}  // namespace
}  // namespace brelka
