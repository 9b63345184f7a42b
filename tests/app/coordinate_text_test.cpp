// Reading typed coordinates and their display form.
#include <gtest/gtest.h>

#include "shell/coordinate_text.h"

namespace brelka {
namespace {

// Typed text is followed here on its way to a value and back to a display. leadingNumber(),
// wholeNumber() and readTypedValue() turn text into numbers with different strictness,
// packedAngleText() prints a packed angle with carrying, and displayForm() adds symbols and
// prefixes according to the settings and the kind of field. Angles are packed as degrees, then two
// digits of minutes, then seconds, so 27.3012345 is 27° 30' 12.345".
const QString kSecond = QStringLiteral("\"");

// Symbols and prefixes are on, and an unsigned input latitude counts as south. Tests change single
// settings from this base.
UserSettings withSymbolsAndPrefixes(int inputFormat = 0) {
    UserSettings s = UserSettings::defaults("");
    s.AddSymbols = 1;
    s.AddPrefix = 1;
    s.PosSouth = 1;
    s.InputDMS = inputFormat;
    return s;
}

TEST(TypedCoordinates, TheLeadingNumberIsRead) {
    // Reading stops at the first character that cannot continue the number: 27.30S gives 27.3, but
    // S27.3 gives 0 because nothing numeric comes before the letter. Leading blanks, a plus sign
    // and an exponent are accepted.
    const std::pair<const char*, double> cases[] = {
        {"27.3012345", 27.3012345}, {"-27.3", -27.3}, {"  +153.5", 153.5}, {".5", 0.5},
        {"27.30S", 27.3},           {"S27.3", 0},     {"", 0},             {"1e3", 1000},
        {"56 ", 56},                {"abc", 0},
    };
    for (const auto& [text, value] : cases) EXPECT_DOUBLE_EQ(leadingNumber(text), value) << text;
}

TEST(TypedCoordinates, FieldsAreTrimmedAndAnEmptyFieldIsZero) {
    // The second argument is the text for an empty field. Coordinates use "0." and zones "0", and
    // both have the value 0.
    TypedValue latitude = readTypedValue("   ", "0.");
    EXPECT_EQ(latitude.text, "0.");
    EXPECT_EQ(latitude.value, 0);
    TypedValue zone = readTypedValue("  56  ", "0");
    EXPECT_EQ(zone.text, "56");
    EXPECT_EQ(zone.value, 56);
    EXPECT_EQ(readTypedValue("", "0").text, "0");
}

// A typed coordinate is a number only when the whole text is one: a typing
// mistake must never become a coordinate of 0 or of its leading digits.
TEST(TypedCoordinates, OnlyAWholeNumberIsACoordinate) {
    const std::pair<const char*, double> numbers[] = {
        {"27.3012345", 27.3012345}, {"  -27.3 ", -27.3}, {"+153.5", 153.5}, {".5", 0.5}, {"1e3", 1000}, {"0.", 0},
    };
    for (const auto& [text, value] : numbers) {
        // The result must hold a number before it is dereferenced in the next check.
        ASSERT_TRUE(wholeNumber(text)) << text;
        EXPECT_DOUBLE_EQ(*wholeNumber(text), value) << text;
    }
    // Among these are the letter l for 1 and the letter O for 0. The words nan and inf are refused
    // too, although common number parsers accept them.
    for (const char* mistake : {"abc", "S27.3", "27.30S", "l53.0", "153.0x", "12;345", "5O2747.81", "", "+-5",
                                "27 30", "nan", "inf"}) {
        EXPECT_FALSE(wholeNumber(mistake)) << mistake;
    }
    const TypedValue typed = readTypedValue(" 27.30S ", "0.");
    // The trimmed text is kept even though it holds no number, so text and number have to be
    // looked at separately.
    EXPECT_EQ(typed.text, "27.30S");
    EXPECT_FALSE(typed.number);
    // An empty field shows "0." but holds no number: nothing was typed.
    const TypedValue empty = readTypedValue("   ", "0.");
    EXPECT_EQ(empty.text, "0.");
    EXPECT_FALSE(empty.number);
}

// Seconds (or minutes) that round to 60 are carried, so no display ever
// reads 27 59 60.
TEST(PackedAngleText, SixtyIsCarriedIntoMinutesAndDegrees) {
    struct Case {
        double packed;
        int angleFormat;
        int decimals;
        const char* text;
    };
    // Format 0 has minutes and seconds, 1 decimal minutes, 2 plain decimals. 27.5959999999 is 27°
    // 59' 59.999999"; five decimals leave one for the seconds, which round to 60.0 and carry
    // through the minutes to 28.00000. In format 1, 153.5999999999 has 59.99999999 minutes and
    // becomes 154.0000. Format 2 just rounds, giving 27.600000. A value of -0.5959999999 keeps its
    // sign although its degrees are 0.
    const Case cases[] = {
        {27.5959999999, 0, 5, "28.00000"},    {-27.5959999999, 0, 6, "-28.000000"},
        {27.3059999999, 0, 4, "27.3100"},     {27.2959999999, 0, 5, "27.30000"},
        {-0.5959999999, 0, 4, "-1.0000"},     {179.5959999999, 0, 4, "180.0000"},
        {153.5999999999, 1, 4, "154.0000"},   {27.301550, 0, 6, "27.301550"},
        {27.5959, 0, 4, "27.5959"},           {27.5999999999, 2, 6, "27.600000"},
        {502000.0, 2, 3, "502000.000"},
    };
    for (const Case& c : cases) EXPECT_EQ(packedAngleText(c.packed, c.angleFormat, c.decimals), c.text) << c.packed;
}

// One typed text, the field it stands in and the expected display. The kind decides between the
// S/N and E/W prefixes and between the input and output settings.
struct DisplayCase {
    const char* typed;
    DisplayKind kind;
    QString shown;
};

TEST(DisplayForm, DegreesMinutesSecondsInput) {
    const UserSettings s = withSymbolsAndPrefixes(0);
    // Missing digits are filled on the right: 27.301 has seconds "1", which means 10. A typed
    // prefix, in either case, is taken over and not doubled, and a minus sign turns into S or W. A
    // whole number such as 27 ends after the degrees, while "0." leaves a blank behind them.
    const DisplayCase cases[] = {
        {"27.3012345", DisplayKind::Input1, QString::fromUtf8("S 27° 30' 12.345") + kSecond},
        {"-27.3", DisplayKind::Input1, QString::fromUtf8("S 27° 30' ")},
        {"153.3", DisplayKind::Input2, QString::fromUtf8("E 153° 30' ")},
        {"27", DisplayKind::Input1, QString::fromUtf8("S 27°")},
        {"0.", DisplayKind::Input1, QString::fromUtf8("S 0° ")},
        {"S27.3", DisplayKind::Input1, QString::fromUtf8("S 27° 30' ")},
        {"27.301", DisplayKind::Input1, QString::fromUtf8("S 27° 30' 10") + kSecond},
        {"-153.3", DisplayKind::Input2, QString::fromUtf8("W 153° 30' ")},
        {"w153.3", DisplayKind::Input2, QString::fromUtf8("W 153° 30' ")},
    };
    for (const DisplayCase& c : cases)
        EXPECT_EQ(displayForm(c.typed, s, c.kind).toStdString(), c.shown.toStdString()) << c.typed;
}

TEST(DisplayForm, DegreesDecimalMinutesInput) {
    const UserSettings s = withSymbolsAndPrefixes(1);
    // In this format everything after the point is minutes: .305 is 30.5', with no seconds split
    // off.
    const DisplayCase cases[] = {
        {"27.3", DisplayKind::Input1, QString::fromUtf8("S 27° 30'")},
        {"153.3", DisplayKind::Input2, QString::fromUtf8("E 153° 30'")},
        {"27.305", DisplayKind::Input1, QString::fromUtf8("S 27° 30.5'")},
    };
    for (const DisplayCase& c : cases)
        EXPECT_EQ(displayForm(c.typed, s, c.kind).toStdString(), c.shown.toStdString()) << c.typed;
}

TEST(DisplayForm, OutputValuesKeepTheirPrintedDecimals) {
    UserSettings s = withSymbolsAndPrefixes();
    // The precision counts digits of the smallest unit shown. Two digits mean four packed decimals
    // for minutes (27.3012 gives 30.12') and six for seconds (27.301234 gives 12.34").
    s.GeoPrecision = 2;
    s.OutputDMS = 1;
    EXPECT_EQ(displayForm("-27.3012", s, DisplayKind::Output1).toStdString(), "S 27° 30.12'");
    s.OutputDMS = 0;
    EXPECT_EQ(displayForm("-27.301234", s, DisplayKind::Output1).toStdString(), "S 27° 30' 12.34\"");
    EXPECT_EQ(displayForm("153.301234", s, DisplayKind::Output2).toStdString(), "E 153° 30' 12.34\"");
    s.OutputDMS = 2;
    EXPECT_EQ(displayForm("153.123456", s, DisplayKind::Output2).toStdString(), "E 153.123456");
    // A positive output latitude is north, whatever the input convention.
    EXPECT_EQ(displayForm("12.123456", s, DisplayKind::Output1).toStdString(), "N 12.123456");
}

TEST(DisplayForm, MapGridValuesGetNeitherSymbolsNorPrefixes) {
    UserSettings s = withSymbolsAndPrefixes();
    // Both display flags stay on, so it is the map grid type alone that suppresses symbols and
    // prefixes. Input and output each follow their own type.
    s.OutputProj = 1;
    s.MetPrecision = 3;
    EXPECT_EQ(displayForm("502000.123", s, DisplayKind::Output1), "502000.123");
    s.MetPrecision = 0;
    EXPECT_EQ(displayForm("502000", s, DisplayKind::Output1), "502000");
    s.InputProj = 1;
    EXPECT_EQ(displayForm("6950000.5", s, DisplayKind::Input2), "6950000.5");
}

TEST(DisplayForm, WithoutSymbols) {
    UserSettings s = withSymbolsAndPrefixes();
    s.AddSymbols = 0;
    // The prefix does not depend on the symbols, and a missing leading zero is added even in plain
    // form.
    EXPECT_EQ(displayForm(".5", s, DisplayKind::Input1), "S 0.5");
    s.AddPrefix = 0;
    EXPECT_EQ(displayForm(".5", s, DisplayKind::Input1), "0.5");
    EXPECT_EQ(displayForm("27.3012345", s, DisplayKind::Input1), "27.3012345");
    // With south no longer the positive direction, the same kind of unsigned latitude is shown as
    // north.
    s.PosSouth = 0;
    s.AddPrefix = 1;
    EXPECT_EQ(displayForm("27.3", s, DisplayKind::Input1), "N 27.3");
}

}  // namespace
}  // namespace brelka
