// Numbers are read from point records as strtod, atoi and sscanf read them
// in the "C" locale, whatever the text.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "filetran/number_scan.h"

namespace {

// Bit-identical, NaN included (its sign too).
::testing::AssertionResult SameDouble(double a, double b) {
    if (std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b)))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << std::hexfloat << a << " vs " << b;
}

// read_decimal takes the characters strtod takes and gives its value.
void expect_read_as_strtod_reads(const std::string& text) {
    char* end = nullptr;
    const double expected = std::strtod(text.c_str(), &end);
    std::size_t used = 0;
    const double value = meltro::read_decimal(text, used);
    ASSERT_EQ(used, static_cast<std::size_t>(end - text.c_str())) << '"' << text << '"';
    ASSERT_TRUE(SameDouble(value, expected)) << '"' << text << '"';
}

// Texts built from the pieces numbers are made of, and of the things that
// end them.
std::string number_like_text(std::mt19937_64& random) {
    static const char* const pieces[] = {"0", "1", "27", "153", ".", "-", "+", "e", "E", "5", "x", "0x", "1f",
                                         " ", "\t", "inf", "nan", "INFINITY", "nan(12)", "e-400", "e400", "9999999999999999999",
                                         ",", "\n", "\r", "\xb0", "p3", "..", "00", "e+"};
    std::string text;
    const int count = static_cast<int>(random() % 7);
    for (int i = 0; i < count; ++i) text += pieces[random() % (sizeof pieces / sizeof *pieces)];
    return text;
}

TEST(ReadDecimal, TakesWhatStrtodTakes) {
    std::mt19937_64 random(1966);
    for (int i = 0; i < 200000; ++i) {
        const std::string text = number_like_text(random);
        ASSERT_NO_FATAL_FAILURE(expect_read_as_strtod_reads(text));
    }
}

// Coordinates as files hold them: digits with a decimal point, of every
// length on both sides of the point (the short ones are read by a quicker
// way than the long ones, and both must give strtod's value).
TEST(ReadDecimal, PlainDecimalsOfEveryLengthAreReadAsStrtodReadsThem) {
    std::mt19937_64 random(20260101);
    for (int i = 0; i < 200000; ++i) {
        const int whole_digits = 1 + static_cast<int>(random() % 12);
        const int decimals = static_cast<int>(random() % 14);
        std::string text = random() % 2 ? "-" : "";
        for (int d = 0; d < whole_digits; ++d) text += static_cast<char>('0' + random() % 10);
        if (decimals > 0 || random() % 4 == 0) text += '.';
        for (int d = 0; d < decimals; ++d) text += static_cast<char>('0' + random() % 10);
        text += random() % 2 ? "," : "";
        ASSERT_NO_FATAL_FAILURE(expect_read_as_strtod_reads(text));
    }
}

// Digits are taken eight at a time where eight are there: a character
// just outside the digits in the character table (":" after "9", "/"
// before "0"), a byte above 127, a blank or the end of the view at every
// place of such a run ends the number exactly where strtod ends it.
TEST(ReadDecimal, ARunOfDigitsEndsAtItsFirstOtherCharacterWhereverItFalls) {
    const std::string digits = "-12345678.9012345678";
    for (const char stop : {':', '/', '\xb0', ' ', '\0', 'e', '.', '\x7f'}) {
        for (std::size_t at = 1; at < digits.size(); ++at) {
            std::string text = digits;
            text[at] = stop;
            ASSERT_NO_FATAL_FAILURE(expect_read_as_strtod_reads(text));
            // The view cut at the same place, with digits beyond it.
            std::string_view cut = digits;
            cut = cut.substr(0, at);
            const std::string cut_text(cut);
            ASSERT_TRUE(SameDouble(meltro::decimal_value(cut), std::strtod(cut_text.c_str(), nullptr))) << cut_text;
        }
    }
}

// A field's value and whether it is one number, in one pass, agree with
// atof and is_one_decimal on every kind of text.
TEST(DecimalField, GivesTheValueAndTheAnswerOfTheTwoSeparateReads) {
    std::mt19937_64 random(1988);
    for (int i = 0; i < 200000; ++i) {
        std::string text = number_like_text(random);
        if (i % 2 == 0) text = " -" + std::to_string(random() % 100000) + "." + std::to_string(random() % 1000) + text;
        bool one = false;
        const double value = meltro::decimal_field(text, one);
        ASSERT_TRUE(SameDouble(value, meltro::decimal_value(text))) << '"' << text << '"';
        ASSERT_EQ(one, meltro::is_one_decimal(text)) << '"' << text << '"';
    }
}

TEST(ReadDecimal, StopsAtTheEndOfTheViewNotAtAZero) {
    const std::string text = "-27.5123";
    std::size_t used = 0;
    EXPECT_EQ(meltro::read_decimal(std::string_view(text).substr(0, 5), used), -27.5);
    EXPECT_EQ(used, 5u);
    EXPECT_EQ(meltro::decimal_value(""), 0.0);
    EXPECT_EQ(meltro::decimal_value("   "), 0.0);
}

TEST(WholeNumberValue, TakesWhatAtoiTakes) {
    std::mt19937_64 random(1984);
    for (int i = 0; i < 200000; ++i) {
        const std::string text = number_like_text(random);
        // atoi's result beyond the range of int is undefined; strtol's is not.
        const long expected = std::strtol(text.c_str(), nullptr, 10);
        ASSERT_EQ(meltro::whole_number_value(text), static_cast<int>(expected)) << '"' << text << '"';
    }
}

// The zone of a cadastral record is read as sscanf's "%d" reads it: the
// characters taken are those strtol takes, none when no digit follows.
TEST(ReadWholeNumber, TakesTheCharactersStrtolTakes) {
    std::mt19937_64 random(1788);
    for (int i = 0; i < 200000; ++i) {
        const std::string text = number_like_text(random);
        char* end = nullptr;
        const long expected = std::strtol(text.c_str(), &end, 10);
        std::size_t used = 99;
        ASSERT_EQ(meltro::read_whole_number(text, used), static_cast<int>(expected)) << '"' << text << '"';
        ASSERT_EQ(used, static_cast<std::size_t>(end - text.c_str())) << '"' << text << '"';
    }
}

// The coordinate text of a formatted text record holds only what passes
// its character test: digits, spaces, "-", "." and bytes from 128 up.
TEST(ScanNumbers, CountsWhatSscanfCountsInCoordinateText) {
    static const char alphabet[] = "0123456789 -.\xb0\xff";
    std::mt19937_64 random(1994);
    for (int i = 0; i < 200000; ++i) {
        std::string text(random() % 34, ' ');
        for (char& c : text) c = alphabet[random() % (sizeof alphabet - 1)];
        std::array<double, 6> expected{}, got{};
        const int matched = std::sscanf(text.c_str(), "%lf %lf %lf %lf %lf %lf", &expected[0], &expected[1],
                                        &expected[2], &expected[3], &expected[4], &expected[5]);
        const std::size_t count = meltro::scan_numbers(text, got);
        // sscanf reports -1 for a text that ends before the first number.
        ASSERT_EQ(count, static_cast<std::size_t>(matched < 0 ? 0 : matched)) << '"' << text << '"';
        for (std::size_t k = 0; k < count; ++k) ASSERT_TRUE(SameDouble(got[k], expected[k])) << '"' << text << '"';
    }
}

}  // namespace
