// The typed point's checks, the output form, the conversion on a change of
// input form, the status-bar pane texts and the menu state.
#include <gtest/gtest.h>

#include <cmath>

#include "interactive/coordinate_conversion.h"
#include "interactive/menu_state.h"
#include "interactive/output_form.h"
#include "interactive/pane_text.h"
#include "interactive/typed_point.h"
#include "resources/string_table.h"

namespace brelka {
namespace {

UserSettings geographic() { return UserSettings::defaults(""); }
UserSettings decimalMinutes() {
    UserSettings s = UserSettings::defaults("");
    s.InputDMS = 1;
    return s;
}
UserSettings decimalDegrees() {
    UserSettings s = UserSettings::defaults("");
    s.InputDMS = 2;
    return s;
}
UserSettings mapGridInput() {
    UserSettings s = UserSettings::defaults("");
    s.InputProj = 1;
    return s;
}

TEST(TypedPoint, PositiveSouthAndPackedAnglesGiveDecimalDegrees) {
    const TransformPoint p = typedPointInDegrees(TypedInput{27.3, 153.0, 0}, geographic());
    EXPECT_NEAR(p.coordinate1, -27.5, 1e-12);
    EXPECT_NEAR(p.coordinate2, 153.0, 1e-12);
    UserSettings north = geographic();
    north.PosSouth = 0;
    north.InputDMS = 1;
    EXPECT_NEAR(typedPointInDegrees(TypedInput{27.3, 153.3, 0}, north).coordinate1, 27.5, 1e-12);
}

TEST(TypedPoint, OutOfRangeValuesAreNamed) {
    struct Case {
        UserSettings settings;
        TypedInput typed;
        const char* caption;  // nullptr: accepted
        int focus;
        MessageIcon icon;
    };
    const Case cases[] = {
        {geographic(), {27.3, 180.0, 0}, nullptr, 0, MessageIcon::None},
        {geographic(), {27.3, 180.0001, 0}, "Invalid Longitude", id::Input2, MessageIcon::Exclamation},
        {geographic(), {90.0001, 153.0, 0}, "Invalid Latitude", id::Input1, MessageIcon::Exclamation},
        {mapGridInput(), {502000, 6950000, 56}, nullptr, 0, MessageIcon::None},
        {mapGridInput(), {502000, 6950000, 0}, "Invalid Zone...", id::InputZone, MessageIcon::Question},
        {mapGridInput(), {502000, 6950000, 61}, "Invalid Zone...", id::InputZone, MessageIcon::Question},
        {mapGridInput(), {1e9, 6950000, 56}, "Invalid Easting...", id::Input1, MessageIcon::Question},
        {mapGridInput(), {502000, 1e9, 56}, "Invalid Northing...", id::Input2, MessageIcon::Question},
        // Typing mistakes and minutes or seconds of 60 are refused, never
        // read as 0 and offered the 7-parameter set.
        {geographic(), {0, 153.0, 0, false, true}, "Invalid Latitude", id::Input1, MessageIcon::Exclamation},
        {geographic(), {27.3, 153.0, 0, true, false}, "Invalid Longitude", id::Input2, MessageIcon::Exclamation},
        {geographic(), {27.6, 153.0, 0}, "Invalid Latitude", id::Input1, MessageIcon::Exclamation},
        {geographic(), {27.0060, 153.0, 0}, "Invalid Latitude", id::Input1, MessageIcon::Exclamation},
        {geographic(), {27.3, 153.0075, 0}, "Invalid Longitude", id::Input2, MessageIcon::Exclamation},
        {geographic(), {27.3, 153.9, 0}, "Invalid Longitude", id::Input2, MessageIcon::Exclamation},
        {geographic(), {27.5959999999, 153.5959999999, 0}, nullptr, 0, MessageIcon::None},
        {decimalMinutes(), {27.60, 153.0, 0}, "Invalid Latitude", id::Input1, MessageIcon::Exclamation},
        {decimalMinutes(), {27.5999, 153.5999, 0}, nullptr, 0, MessageIcon::None},
        {decimalDegrees(), {27.9, 153.75, 0}, nullptr, 0, MessageIcon::None},
        {mapGridInput(), {0, 6950000, 56, false, true}, "Invalid Easting...", id::Input1, MessageIcon::Question},
        {mapGridInput(), {502000, 0, 56, true, false}, "Invalid Northing...", id::Input2, MessageIcon::Question},
        // The zone keeps its own check.
        {mapGridInput(), {502000, 6950000, 61, true, true}, "Invalid Zone...", id::InputZone, MessageIcon::Question},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.typed.value1) + " " + std::to_string(c.typed.value2) + " " +
                     std::to_string(c.typed.zone));
        const auto problem = checkTypedPoint(typedPointInDegrees(c.typed, c.settings), c.typed, c.settings);
        if (c.caption == nullptr) {
            EXPECT_FALSE(problem);
            continue;
        }
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->caption, c.caption);
        EXPECT_EQ(problem->focusControl, c.focus);
        EXPECT_EQ(problem->icon, c.icon);
    }
}

TEST(OutputForm, MapGridOutputTakesThePointsZoneOrTheChosenOne) {
    UserSettings s = geographic();
    s.OutputProj = 1;
    TransformPoint p{-27.5, 153.0, 0, 0.04, 0.06, 1, 0};
    OutputForm form = toOutputForm(p, s, std::nullopt);
    EXPECT_EQ(form.zone, "56");
    EXPECT_EQ(form.coordinate1, "500000.000");
    EXPECT_EQ(form.coordinate2, "6958183.184");
    // The easting's accuracy is the longitude's.
    EXPECT_EQ(form.accuracy1, "0.06");
    EXPECT_EQ(form.accuracy2, "0.04");
    form = toOutputForm(p, s, 55);
    EXPECT_EQ(form.zone, "55");
}

TEST(OutputForm, GeographicOutputIsPackedWithItsPrecision) {
    UserSettings s = geographic();
    s.GeoPrecision = 2;
    TransformPoint p{-27.5043055555555, 153.25, 0, kNoAccuracy, 0.5, 1, 0};
    OutputForm form = toOutputForm(p, s, std::nullopt);
    EXPECT_EQ(form.coordinate1, "-27.301550");
    EXPECT_EQ(form.coordinate2, "153.150000");
    EXPECT_EQ(form.accuracy1, "  ----");
    EXPECT_EQ(form.accuracy2, "0.50");
    s.OutputDMS = 1;
    EXPECT_EQ(toOutputForm(p, s, std::nullopt).coordinate2, "153.1500");
    s.OutputDMS = 2;
    EXPECT_EQ(toOutputForm(p, s, std::nullopt).coordinate2, "153.250000");

    // 27 59 59.9999999 rounds to 28 00 00, never to 27 59 60.
    s.OutputDMS = 0;
    const TransformPoint edge{-(27 + 59 / 60.0 + 59.9999999 / 3600), 153.0, 0, kNoAccuracy, kNoAccuracy, 1, 0};
    EXPECT_EQ(toOutputForm(edge, s, std::nullopt).coordinate1, "-28.000000");
    s.OutputDMS = 1;
    EXPECT_EQ(toOutputForm(edge, s, std::nullopt).coordinate1, "-28.0000");
}

TEST(CoordinateConversion, WhenTheTypedPointIsConverted) {
    const TypedInput typed{27.3, 153.3, 0};
    UserSettings before = geographic();
    UserSettings after = before;
    after.InputDMS = 2;
    EXPECT_TRUE(typedPointNeedsConversion(before, after, typed));
    EXPECT_FALSE(typedPointNeedsConversion(before, after, TypedInput{0, 153.3, 0}));
    UserSettings zoneOnly = before;
    zoneOnly.PromptOutputZone = 1;
    EXPECT_FALSE(typedPointNeedsConversion(before, zoneOnly, typed));
    // Map grid input needs its zone to be unprojected.
    EXPECT_FALSE(typedPointNeedsConversion(mapGridInput(), geographic(), TypedInput{502000, 6950000, 0}));
    // A typing mistake is left as typed.
    EXPECT_FALSE(typedPointNeedsConversion(before, after, TypedInput{27.3, 153.3, 0, true, false}));
}

TEST(CoordinateConversion, TheSamePositionInTheNewForm) {
    UserSettings before = geographic();
    UserSettings after = before;
    after.InputDMS = 2;
    auto converted = convertTypedPoint(before, after, TypedInput{27.3, 153.3, 0});
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->text1, "-27.50000000000");  // GeoPrecision + 4 decimals
    EXPECT_EQ(converted->text2, "153.50000000000");

    after = before;
    after.InputProj = 1;
    converted = convertTypedPoint(before, after, TypedInput{27.3, 153.0, 0});
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->text1, "500000.000");
    EXPECT_EQ(converted->values.zone, 56);
    // And back, to the position typed.
    converted = convertTypedPoint(after, before, converted->values);
    ASSERT_TRUE(converted);
    EXPECT_NEAR(converted->values.value1, -27.3, 1e-9);
    EXPECT_NEAR(converted->values.value2, 153.0, 1e-9);

    EXPECT_FALSE(convertTypedPoint(before, after, TypedInput{27.3, 190.0, 0}));

    // A converted text never holds 60 seconds, which would then be refused.
    before = geographic();
    before.InputDMS = 2;
    before.GeoPrecision = 1;
    after = geographic();
    after.GeoPrecision = 1;
    converted = convertTypedPoint(before, after, TypedInput{27.99999999, 153.99999999, 0});
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->text1, "-28.00000");
    EXPECT_EQ(converted->text2, "154.00000");
}

TEST(PaneText, ALongTextIsShortenedAndBecomesTheToolTip) {
    const auto width = [](const QString& t) { return int(t.size()) * 7; };  // a monospaced font
    PaneText pane = fitPaneText("A66.gsb", 200, width);
    EXPECT_EQ(pane.shown, "A66.gsb");
    EXPECT_TRUE(pane.toolTip.isEmpty());
    const QString path = "/surveys/2001/national grids/A66_National_13_09_01.gsb";
    pane = fitPaneText(path, 200, width);
    EXPECT_EQ(pane.toolTip, path);
    EXPECT_TRUE(pane.shown.endsWith(" ..." + QString(9, ' ')));
    const QString kept = pane.shown.left(pane.shown.size() - 13);
    EXPECT_TRUE(path.startsWith(kept));
    EXPECT_LE(width(kept) + 10, 200 - width("...") - 3);
    EXPECT_GT(width(path.left(kept.size() + 1)) + 10, 200 - width("...") - 3);
}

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
        EXPECT_EQ(m.agdToGda, c.expected.agdToGda);
        EXPECT_EQ(m.gdaToAgd, c.expected.gdaToAgd);
        EXPECT_EQ(m.gridProperties, c.expected.gridProperties);
        EXPECT_EQ(m.exportToAscii, c.expected.exportToAscii);
        EXPECT_EQ(m.exportToBinary, c.expected.exportToBinary);
    }
}

}  // namespace
}  // namespace brelka
