// Decimal degrees and the packed d.mmss / d.mm forms, and their spaced text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "meltro.h"
#include "meltro_angle_text.h"
#include "support/printed_value.h"

namespace {

using meltro::test::PrintsAs;

// The published worked values of the four conversions are rows of
// worked_values_test.cpp.

TEST(Angles, PackedFormsReadAsDegreesMinutesAndSeconds) {
    EXPECT_NEAR(MELTRO_DmstoDeg(-27.301550), -(27.0 + 30.0 / 60.0 + 15.5 / 3600.0), 1e-12);
    EXPECT_NEAR(MELTRO_DmintoDeg(-27.3025), -(27.0 + 30.25 / 60.0), 1e-12);
    EXPECT_NEAR(MELTRO_DegtoDmin(-27.5043055555555), -27.30258333333333, 1e-12);
}

TEST(Angles, DmstoDegOfAStored27Point3GivesThirtyMinutesNotTwentyNine) {
    // 27.3 is stored a hair below 27.3; without the 0.0001 tolerance the
    // minutes would come out as 29 and the seconds as nearly 100.
    EXPECT_NEAR(MELTRO_DmstoDeg(27.3), 27.5, 1e-12);
}

TEST(Angles, SecondsWithinANanosecondOfSixtyCarryIntoTheMinutes) {
    // 27.5 - 1e-14 gives 29 minutes and 59.99999999996 seconds before the carry.
    EXPECT_EQ(MELTRO_DegtoDms(27.5 - 1e-14), MELTRO_DegtoDms(27.5));
    // 0.999999999999 gives seconds of 59.999999996: not within 1e-9, no carry.
    EXPECT_LT(MELTRO_DegtoDms(0.999999999999), 0.6);
}

TEST(Angles, CarryStopsAtTheMinutesAndSixtyMinutesReadBackAsAWholeDegree) {
    // Just below 28 degrees: 59 minutes and nearly 60 seconds carry to 60
    // minutes, which is not carried into the degrees.
    const double packed = MELTRO_DegtoDms(28.0 - 1e-14);
    EXPECT_TRUE(PrintsAs(packed, "27.60"));
    EXPECT_NEAR(MELTRO_DmstoDeg(packed), 28.0, 1e-12);
    EXPECT_NEAR(MELTRO_DmstoDeg(27.60), 28.0, 1e-12);
}

TEST(Angles, EveryConversionOfANegativeAngleIsTheNegatedConversionOfItsMagnitude) {
    double (*const functions[])(double) = {MELTRO_DegtoDms, MELTRO_DmstoDeg, MELTRO_DegtoDmin,
                                          MELTRO_DmintoDeg};
    const double angles[] = {0.3, 27.3, 27.5043055555555, 145.15, 153.0, 0.999999999999, 89.9999};
    for (auto* f : functions) {
        for (double angle : angles) {
            EXPECT_EQ(f(-angle), -f(angle)) << angle;
        }
    }
}

TEST(Angles, NegativeZeroIsNotNegated) {
    EXPECT_FALSE(std::signbit(MELTRO_DegtoDms(-0.0)));
    EXPECT_FALSE(std::signbit(MELTRO_DmstoDeg(-0.0)));
}

TEST(Angles, PackedRoundTripsThroughDecimalDegrees) {
    for (double degrees = -44.0; degrees <= 160.0; degrees += 0.3721) {
        EXPECT_NEAR(MELTRO_DmstoDeg(MELTRO_DegtoDms(degrees)), degrees, 1e-11) << degrees;
        EXPECT_NEAR(MELTRO_DmintoDeg(MELTRO_DegtoDmin(degrees)), degrees, 1e-11) << degrees;
    }
}

// ---------------------------------------------------------------------------
// The spaced text form.

struct Spaced {
    double packed;
    int minutes_only;
    const char* text;  // the whole 17-character field
};

class SpacedText : public ::testing::TestWithParam<Spaced> {};

TEST_P(SpacedText, IsCutFromTheNineDecimalFormRightAligned) {
    const Spaced& s = GetParam();
    char buffer[50];
    std::memset(buffer, '#', sizeof buffer);
    MELTRO_FormatDMS_String(buffer, sizeof buffer, s.packed, s.minutes_only);
    EXPECT_STREQ(buffer, s.text);
}

INSTANTIATE_TEST_SUITE_P(
    Angles, SpacedText,
    ::testing::Values(Spaced{27.3, 0, "   27 30 00.00000"},
                      Spaced{-27.30154999999998, 0, "  -27 30 15.50000"},
                      Spaced{-27.3025833333333, 1, "   -27 30.2583333"},
                      // Seconds that the five decimals round to 60 carry into
                      // the minutes, and 60 minutes into the degrees.
                      Spaced{0.59599999999964, 0, "    1 00 00.00000"},
                      Spaced{27.5959999999999, 0, "   28 00 00.00000"},
                      Spaced{-0.59599999999964, 0, "   -1 00 00.00000"},
                      Spaced{99.5959999999999, 0, "  100 00 00.00000"},
                      Spaced{27.1259999999999, 0, "   27 13 00.00000"},
                      Spaced{27.6, 0, "   28 00 00.00000"},
                      Spaced{27.5999999999999, 1, "    28 00.0000000"},
                      // Just below the carry.
                      Spaced{27.5959999994, 0, "   27 59 59.99999"},
                      Spaced{153.0, 0, "  153 00 00.00000"},
                      Spaced{153.0, 1, "   153 00.0000000"},
                      Spaced{-0.3, 0, "   -0 30 00.00000"}));

TEST(Angles, SpacedTextOfTheRoundTripOfAWorkedValue) {
    char buffer[50];
    MELTRO_FormatDMS_String(buffer, sizeof buffer, MELTRO_DegtoDms(0.999999999999), 0);
    EXPECT_STREQ(buffer, "    1 00 00.00000");
}

TEST(Angles, ASmallBufferGetsATerminatedTruncatedTextAndNothingPastIt) {
    for (int size = 1; size <= 18; ++size) {
        char buffer[32];
        std::memset(buffer, '#', sizeof buffer);
        MELTRO_FormatDMS_String(buffer, size, -27.30154999999998, 0);
        const std::string expected = std::string("  -27 30 15.50000").substr(0, size - 1);
        EXPECT_EQ(std::string(buffer), expected) << "size " << size;
        for (std::size_t i = size; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], '#') << "size " << size;
    }
}

TEST(Angles, NoBufferOrNoSizeWritesNothing) {
    char buffer[4] = {'#', '#', '#', '#'};
    MELTRO_FormatDMS_String(buffer, 0, 27.3, 0);
    MELTRO_FormatDMS_String(buffer, -5, 27.3, 0);
    MELTRO_FormatDMS_String(nullptr, 50, 27.3, 0);
    EXPECT_EQ(std::string(buffer, 4), "####");
}

TEST(Angles, HugeAndNonFiniteValuesStayWithinTheBuffer) {
    const double values[] = {1e300, -1e300, INFINITY, -INFINITY, NAN};
    for (double value : values) {
        for (int minutes_only = 0; minutes_only <= 1; ++minutes_only) {
            char buffer[50];
            std::memset(buffer, '#', sizeof buffer);
            MELTRO_FormatDMS_String(buffer, 20, value, minutes_only);
            EXPECT_LT(std::strlen(buffer), 20u);
            for (std::size_t i = 20; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], '#');
        }
    }
}

}  // namespace

// The carry of a written packed angle, as the points files and the tool
// write HP notation: digits of 60 never stand, whatever wrote them.
struct CarriedText {
    const char* written;
    int minutes_only;
    const char* carried;
};

class PackedTextCarry : public ::testing::TestWithParam<CarriedText> {};

TEST_P(PackedTextCarry, NeverShowsSixty) {
    const CarriedText& c = GetParam();
    char text[32];
    std::snprintf(text, sizeof text, "%s", c.written);
    EXPECT_EQ(meltro_carry_packed_text(text, sizeof text, c.minutes_only), std::strlen(c.carried));
    EXPECT_STREQ(text, c.carried);
}

INSTANTIATE_TEST_SUITE_P(
    Angles, PackedTextCarry,
    ::testing::Values(CarriedText{"153.596000000", 0, "154.000000000"},
                      CarriedText{"-27.60000000000", 0, "-28.00000000000"},
                      CarriedText{"-27.600000000", 1, "-28.000000000"},
                      CarriedText{"99.596000000", 0, "100.000000000"},
                      CarriedText{"-9.5960", 0, "-10.0000"},
                      CarriedText{"-0.596000000", 0, "-1.000000000"},
                      CarriedText{"27.301550000", 0, "27.301550000"},
                      // Sixty seconds with minutes short of sixty: only the
                      // minutes grow.
                      CarriedText{"27.306000000", 0, "27.310000000"},
                      // Too few decimals, or no number, are left alone.
                      CarriedText{"27.6", 0, "27.6"},
                      CarriedText{"nan", 0, "nan"},
                      CarriedText{"-inf", 1, "-inf"}));

TEST(Angles, APackedCarryThatDoesNotFitLeavesTheTextAsItWas) {
    char text[] = "99.5960";  // a degree more needs one character more
    EXPECT_EQ(meltro_carry_packed_text(text, sizeof text, 0), 0u);
    EXPECT_STREQ(text, "99.5960");
}
