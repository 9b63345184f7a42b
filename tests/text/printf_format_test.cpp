// The point files' numbers are written through our own printf-compatible
// formatting; every format the writers use must give what snprintf gives,
// byte for byte.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "text/printf_format.h"

namespace {

using meltro::append_fixed;
using meltro::printf_text;

std::string c_fixed(double value, int width, int precision, bool left_align) {
    char text[512];
    std::snprintf(text, sizeof text, left_align ? "%-*.*f" : "%*.*f", width, precision, value);
    return text;
}

std::string our_fixed(double value, int width, int precision, bool left_align) {
    std::string text;
    append_fixed(text, value, width, precision, left_align);
    return text;
}

double from_bits(std::uint64_t bits) {
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Values that stress the conversion: exact halves at every precision (ties
// go to the even neighbour), values a hair either side of them, the limits
// of the 64-bit fast path, subnormals, zeros of both signs, non-finite.
std::vector<double> awkward_values() {
    std::vector<double> values{0.0,    -0.0,     0.5,      1.5,      2.5,      -2.5,     0.125,
                               0.375,  -0.625,   2.675,    1.005,    0.045,    1e-7,     -1e-7,
                               27.5,   153.0,    -27.305512345,     1e15,     1e16,     1e17,
                               1e18,   1.8e19,   1.9e19,   1e22,     1e300,    -1e300,   4.9e-324,
                               2.2250738585072014e-308,  std::numeric_limits<double>::max(),
                               std::numeric_limits<double>::lowest(), std::nan(""), -std::nan(""),
                               INFINITY, -INFINITY};
    // k / 2^n: exact binary fractions, many of them decimal ties.
    for (int n = 1; n <= 24; ++n)
        for (int k = 1; k < 40; k += 2) values.push_back(std::ldexp(k, -n));
    const std::size_t exact = values.size();
    for (std::size_t i = 0; i < exact; ++i) {
        if (!std::isfinite(values[i])) continue;
        values.push_back(std::nextafter(values[i], INFINITY));
        values.push_back(std::nextafter(values[i], -INFINITY));
    }
    return values;
}

TEST(PrintfFixed, AwkwardValuesMatchTheCLibraryAtEveryPrecisionAndWidth) {
    for (const double value : awkward_values())
        for (int precision = 0; precision <= 21; ++precision)
            for (const int width : {0, 7, 40})
                for (const bool left : {false, true})
                    ASSERT_EQ(our_fixed(value, width, precision, left), c_fixed(value, width, precision, left))
                        << "value " << std::hexfloat << value << " precision " << precision << " width "
                        << width;
}

TEST(PrintfFixed, RandomBitPatternsMatchTheCLibrary) {
    std::mt19937_64 random(94);
    for (int i = 0; i < 120000; ++i) {
        std::uint64_t bits = random();
        // Most with exponents around the 64-bit limit of the exact method,
        // the rest anywhere (long general conversions are slow to compare).
        if (i % 20 != 0) bits = (bits & 0x800fffffffffffffull) | (static_cast<std::uint64_t>(1023 - 80 + random() % 150) << 52);
        const double value = from_bits(bits);
        const int precision = static_cast<int>(random() % 20);
        ASSERT_EQ(our_fixed(value, 16, precision, false), c_fixed(value, 16, precision, false))
            << std::hexfloat << value << " precision " << precision;
    }
}

// The magnitudes the point files hold: angles, metres of a map grid,
// accuracies, zones.
TEST(PrintfFixed, CoordinateMagnitudesMatchTheCLibrary) {
    std::mt19937_64 random(66);
    std::uniform_real_distribution<double> angle(-180.0, 180.0);
    std::uniform_real_distribution<double> metres(-1e7, 1e7);
    std::uniform_real_distribution<double> small(0.0, 2.0);
    for (int i = 0; i < 40000; ++i) {
        for (const double value : {angle(random), metres(random), small(random), std::round(small(random) * 20) / 20})
            for (const int precision : {0, 2, 3, 5, 9, 12})
                ASSERT_EQ(our_fixed(value, 16, precision, false), c_fixed(value, 16, precision, false))
                    << std::hexfloat << value << " precision " << precision;
    }
}

// Every record format of the writers, with arguments of the kinds they are
// given.
TEST(PrintfFormats, TheWritersFormatsMatchSnprintf) {
    std::mt19937_64 random(84);
    std::uniform_real_distribution<double> angle(-180.0, 180.0);
    std::uniform_real_distribution<double> metres(0.0, 1e7);
    const char* const identifiers[] = {"", "PM1", "PM 12345678", "A much longer identifier than eleven"};
    const char* const fields[] = {"", "x", "short", "twenty-six characters long", "%s and %d are text"};
    char expected[1024];
    for (int i = 0; i < 20000; ++i) {
        const char* id = identifiers[i % 4];
        const char* field = fields[i % 5];
        const double a = angle(random), b = angle(random), e = metres(random), n = metres(random);
        const double zone = std::floor(a / 6.0) + 47;
        const int d = static_cast<int>(a), m = static_cast<int>(random() % 60);

        std::snprintf(expected, sizeof expected, "%-11s,%16.12f,%16.12f,%9s,%3.0f,%4s,%26s", id, a, b, field, zone,
                      "G94 ", field);
        ASSERT_EQ(printf_text("%-11s,%16.12f,%16.12f,%9s,%3.0f,%4s,%26s", {id, a, b, field, zone, "G94 ", field}),
                  expected);
        std::snprintf(expected, sizeof expected, "%-11s,%13.3f,%14.3f,%9s,%3.0f,%4s,%26s", id, e, n, field, zone,
                      "AGD ", field);
        ASSERT_EQ(printf_text("%-11s,%13.3f,%14.3f,%9s,%3.0f,%4s,%26s", {id, e, n, field, zone, "AGD ", field}),
                  expected);
        std::snprintf(expected, sizeof expected, "%-11s,%4d,%3d,%10.5lf,%4d,%3d,%10.5lf,%9s,%3.0f,%4s,%26s", id, d,
                      m, b / 3, -d, m, a / 3, field, zone, "G94 ", field);
        ASSERT_EQ(printf_text("%-11s,%4d,%3d,%10.5lf,%4d,%3d,%10.5lf,%9s,%3.0f,%4s,%26s",
                              {id, d, m, b / 3, -d, m, a / 3, field, zone, "G94 ", field}),
                  expected);
        std::snprintf(expected, sizeof expected, "%-11s,%4d,%13.9lf,%4d,%13.9lf,%9s,%3.0f,%4s,%26s", id, d, b / 3,
                      -d, a / 3, field, zone, "G94 ", field);
        ASSERT_EQ(printf_text("%-11s,%4d,%13.9lf,%4d,%13.9lf,%9s,%3.0f,%4s,%26s",
                              {id, d, b / 3, -d, a / 3, field, zone, "G94 ", field}),
                  expected);
        for (const int decimals : {3, 9}) {
            std::snprintf(expected, sizeof expected, "%16.*f%16.*f", decimals, a, decimals, e);
            ASSERT_EQ(printf_text("%16.*f%16.*f", {decimals, a, decimals, e}), expected);
        }
        std::snprintf(expected, sizeof expected, "%7.2lf%7.2lf\n", b / 100, e / 1e6);
        ASSERT_EQ(printf_text("%7.2lf%7.2lf\n", {b / 100, e / 1e6}), expected);
        std::snprintf(expected, sizeof expected, ",%7.2lf,%7.2lf\n", b / 100, e / 1e6);
        ASSERT_EQ(printf_text(",%7.2lf,%7.2lf\n", {b / 100, e / 1e6}), expected);
        std::snprintf(expected, sizeof expected, "%-11s%*s%9s%*s%26s", id, 32, "", field, 7, "", field);
        ASSERT_EQ(printf_text("%-11s%*s%9s%*s%26s", {id, 32, "", field, 7, "", field}), expected);
        std::snprintf(expected, sizeof expected, "%16s%16s", id, field);
        ASSERT_EQ(printf_text("%16s%16s", {id, field}), expected);
    }
}

TEST(PrintfFormats, PercentSignsAndStarWidthsFollowPrintf) {
    char expected[128];
    std::snprintf(expected, sizeof expected, "100%% %*d|%-*d|%.3s|%5.1s|", -5, 42, 4, -7, "abcdef", "xyz");
    EXPECT_EQ(printf_text("100%% %*d|%-*d|%.3s|%5.1s|", {-5, 42, 4, -7, "abcdef", "xyz"}), expected);
    std::snprintf(expected, sizeof expected, "%d %d %f", std::numeric_limits<int>::min(),
                  std::numeric_limits<int>::max(), 1.0 / 3);
    EXPECT_EQ(printf_text("%d %d %f", {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 1.0 / 3}),
              expected);
}

// A record longer than the block it is gathered in: as the first field
// widens, the end of the block falls at every place of the texts between
// the fields (short ones, copied in one piece of fixed length, and long
// ones), of the padding and of the digits.
TEST(PrintfFormats, RecordsLongerThanTheirBlockAreWrittenWhole) {
    const meltro::PrintfFormat format("%*s,ab;%%%-*s|%16.12f%%12345678%*.*f:long literal text:%-9d.");
    char expected[1024];
    for (int width = 0; width < 300; ++width) {
        std::snprintf(expected, sizeof expected, "%*s,ab;%%%-*s|%16.12f%%12345678%*.*f:long literal text:%-9d.",
                      width, "PT1", 40 - width % 40, "x", -153.123456789012, 30, width % 20, 27.5 + width, -width);
        std::string text;
        format.append(text, {width, "PT1", 40 - width % 40, "x", -153.123456789012, 30, width % 20, 27.5 + width,
                             -width});
        ASSERT_EQ(text, expected) << "width " << width;
    }
}

// A format the writers do not use, or an argument of the wrong kind, is a
// fault of the code and must not print something plausible.
TEST(PrintfFormats, UnsupportedConversionsAndMismatchedArgumentsAreRefused) {
    EXPECT_THROW(printf_text("%x", {1}), std::invalid_argument);
    EXPECT_THROW(printf_text("%e", {1.0}), std::invalid_argument);
    EXPECT_THROW(printf_text("%d", {1.0}), std::invalid_argument);
    EXPECT_THROW(printf_text("%f", {"text"}), std::invalid_argument);
    EXPECT_THROW(printf_text("%s %s", {"one"}), std::invalid_argument);
    EXPECT_THROW(printf_text("%5", {1}), std::invalid_argument);
    EXPECT_THROW(printf_text("%d", {1, 2}), std::invalid_argument);
    EXPECT_THROW(printf_text("%.2d", {1}), std::invalid_argument);
}

}  // namespace
