// Typed coordinates and printed ones.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

#include "coordinates.h"

namespace {

using namespace meltro::cli;

// The entire text has to convert or the result is empty. A valid beginning is not enough, so
// "27.3S" gives nothing rather than 27.3, and an exponent too large for a double (1e999) is
// refused rather than turned into infinity.
TEST(Coordinates, NumbersMustBeWholeFiniteDecimals) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"-27.301550", -27.30155}, {"153", 153.0}, {"+6958183.184", 6958183.184}, {".5", 0.5}, {"1e3", 1000.0},
        {"", std::nullopt},        {"27.3S", std::nullopt}, {"S27.3", std::nullopt}, {"27,3", std::nullopt},
        {"nan", std::nullopt},     {"inf", std::nullopt},   {"1e999", std::nullopt}, {" 27", std::nullopt},
        {"--5", std::nullopt},
    };
    // Exact equality works here because the text and the literal round to the same double. An
    // empty optional equals no number, so a text accepted by mistake fails the row.
    for (const Case& c : cases) EXPECT_EQ(parse_number(c.text), c.value) << c.text;
}

// Separated fields are packed by decimal place: -27 30 15.5 becomes 27 + 30/100 + 15.5/10000 =
// 27.30155 with the sign put back, and -27 30.25 in degrees and minutes becomes -27.3025. A single
// number keeps the value typed.
TEST(Coordinates, AnglesAreOneNumberOrSeparatedFields) {
    struct Case {
        const char* text;
        int32_t format;
        double packed;
    };
    const Case cases[] = {
        {"-27.301550", kDms, -27.30155},
        {"-27 30 15.5", kDms, -27.30155},
        {"  153  01\t02.25 ", kDms, 153.010225},
        // The sign belongs to the whole angle, even with no whole degrees.
        {"-0 30 00", kDms, -0.3},
        {"-27 30.25", kDmin, -27.3025},
        {"145 15", kDmin, 145.15},
        {"-33.8688", kDegrees, -33.8688},
        // Packed values up to the last hundredth of a second below 60, and
        // those that binary rounding leaves a hair off their digits.
        {"-33.5959", kDms, -33.5959},
        {"-33.595999999", kDms, -33.595999999},
        {"-33.59", kDmin, -33.59},
        {"-33.599999", kDmin, -33.599999},
        {"27.3", kDms, 27.3},
        {"150.5959", kDms, 150.5959},
    };
    // Adding up the fields may differ from the literal in the last bits, so this comparison allows
    // four units in the last place.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(parse_angle(c.text, c.format), c.packed) << c.text;
}

// Refusal means a std::invalid_argument whose text holds the given reason. It depends on the
// format: -33.8688 would mean 86 minutes 88 seconds in d.mmss and is refused there, yet it is
// accepted as decimal degrees.
TEST(Coordinates, AnglesThatAreNoAnglesAreRefused) {
    struct Case {
        const char* text;
        int32_t format;
        const char* reason;
    };
    const Case cases[] = {
        {"abc", kDms, "is not a number"},
        {"-27 30", kDms, "as \"d mm ss.s\""},
        {"-27 30 15 2", kDms, "as \"d mm ss.s\""},
        {"-27 30 15", kDmin, "as \"d mm.m\""},
        {"-27 30", kDegrees, "decimal degrees are one number"},
        {"-27.5 30 15", kDms, "degrees must be whole"},
        {"-27 60 15", kDms, "minutes must be a whole number from 0 to below 60"},
        {"-27 30.5 15", kDms, "minutes must be a whole number"},
        {"-27 30 60", kDms, "seconds must be from 0 to below 60"},
        {"-27 -30 15", kDms, "minutes"},
        {"-27 x 15", kDms, "'x' is not a number"},
        // Packed minutes or seconds of 60 or more: d.mmss read from decimal
        // degrees, or a slip of typing.
        {"-33.8688", kDms, "'-33.8688' is no angle in d.mmss (HP notation)"},
        {"-33.6000", kDms, "is no angle in d.mmss"},
        {"-33.5960", kDms, "is no angle in d.mmss"},
        {"151.2093", kDms, "is no angle in d.mmss"},
        {"-33.75", kDmin, "'-33.75' is no angle in d.mm (HP notation)"},
        {"-33.60", kDmin, "is no angle in d.mm"},
        {"-33 86 88", kDms, "minutes must be a whole number from 0 to below 60"},
        {"-33 60.5", kDmin, "minutes must be from 0 to below 60"},
    };
    for (const Case& c : cases) {
        try {
            parse_angle(c.text, c.format);
            // Reached when nothing was thrown. The failure is recorded without leaving the test,
            // so the remaining rows still run.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

TEST(Coordinates, SeparatedOutputCutsTheLibrarysNineDecimals) {
    // The formatter's worked values: 27.3 packed is 27 30 00; the packed
    // value of -27 30 15.5; -27 30.2583333 in degrees and minutes.
    EXPECT_EQ(format_angle(27.3, kDms, false), "27 30 00.00000");
    // The value holds 15.4999999998 seconds. Chopping it straight to five decimals would print
    // 15.49999, while the expected text is 15.50000.
    EXPECT_EQ(format_angle(-27.30154999999998, kDms, false), "-27 30 15.50000");
    EXPECT_EQ(format_angle(-27.3025833333333, kDmin, false), "-27 30.2583333");
    EXPECT_EQ(format_angle(153.0, kDms, false), "153 00 00.00000");
}

TEST(Coordinates, PackedAndDecimalOutputKeepsSevenDecimalsOfItsSmallestUnit) {
    // Eleven decimals here: four for the digits of minutes and seconds, then seven of a second.
    // Degrees and minutes need nine, two plus seven.
    EXPECT_EQ(format_angle(-27.30154999999998, kDms, true), "-27.30155000000");    // seconds to 7 decimals
    EXPECT_EQ(format_angle(-27.3025833333333, kDmin, true), "-27.302583333");      // minutes to 7 decimals
    // Seconds or minutes that the decimals round to 60 carry: a packed
    // angle never shows 60.
    EXPECT_EQ(format_angle(-27.59599999999999, kDms, true), "-28.00000000000");
    // 30 minutes 59.9999999999 seconds round to 60 seconds, which become one more minute, 153.31.
    // With 59 minutes, as in the line above, the carry runs on into the degrees.
    EXPECT_EQ(format_angle(153.30599999999999, kDms, true), "153.31000000000");
    EXPECT_EQ(format_angle(-27.5999999999999, kDmin, true), "-28.000000000");
    // For decimal degrees the last argument makes no difference: both calls give the same eleven
    // decimals.
    EXPECT_EQ(format_angle(-27.504305555555556, kDegrees, false), "-27.50430555556");
    EXPECT_EQ(format_angle(-27.504305555555556, kDegrees, true), "-27.50430555556");
}

TEST(Coordinates, MetresAndAccuracies) {
    EXPECT_EQ(format_metres(6958183.18449), "6958183.184");
    EXPECT_EQ(format_metres(500000.0), "500000.000");
    EXPECT_EQ(format_accuracy(0.1), "0.10");
    EXPECT_EQ(format_accuracy(0.05), "0.05");
    // A negative accuracy such as -1000 prints as dashes, not as a number.
    EXPECT_EQ(format_accuracy(-1000.0), "----");
}

}  // namespace
