// Region limits as a surveyor types them.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "region.h"

namespace {

using meltro::extract::AngleKind;
using meltro::extract::parse_angle;

struct AngleCase {
    const char* text;
    AngleKind kind;
    std::optional<double> degrees;
};

class TypedAngle : public testing::TestWithParam<AngleCase> {};

TEST_P(TypedAngle, ReadsAsExpected) {
    const AngleCase& c = GetParam();
    const std::optional<double> angle = parse_angle(c.text, c.kind);
    ASSERT_EQ(angle.has_value(), c.degrees.has_value()) << c.text;
    if (angle) {
        EXPECT_NEAR(*angle, *c.degrees, 1e-12) << c.text;
    }
}

constexpr auto kLat = AngleKind::Latitude;
constexpr auto kLon = AngleKind::Longitude;

INSTANTIATE_TEST_SUITE_P(
    Texts, TypedAngle,
    testing::Values(AngleCase{"-37.8136", kLat, -37.8136}, AngleCase{"144.9631", kLon, 144.9631},
                    AngleCase{"37 48 49 S", kLat, -(37 + 48 / 60.0 + 49 / 3600.0)},
                    AngleCase{"-37 48 49.5", kLat, -(37 + 48 / 60.0 + 49.5 / 3600.0)},
                    AngleCase{"144\xC2\xB0" "57'47\"E", kLon, 144 + 57 / 60.0 + 47 / 3600.0},
                    AngleCase{"144:57:47.5", kLon, 144 + 57 / 60.0 + 47.5 / 3600.0},
                    AngleCase{"147 30 w", kLon, -147.5}, AngleCase{"42 30", kLat, 42.5},
                    AngleCase{"", kLat, std::nullopt}, AngleCase{"north", kLat, std::nullopt},
                    AngleCase{"37 48 49 E", kLat, std::nullopt},  // a longitude's hemisphere
                    AngleCase{"-37 48 49 S", kLat, std::nullopt},  // sign and hemisphere both
                    AngleCase{"37 60 00", kLat, std::nullopt}, AngleCase{"37 30.5 10", kLat, std::nullopt},
                    AngleCase{"91", kLat, std::nullopt}, AngleCase{"181", kLon, std::nullopt},
                    AngleCase{"37 48 49 12", kLat, std::nullopt}, AngleCase{"1.2.3", kLat, std::nullopt},
                    AngleCase{"37,5", kLat, std::nullopt}));

TEST(Region, ProblemsAreNamed) {
    using meltro::extract::region_problem;
    EXPECT_FALSE(region_problem({-37, -38, 144, 145}));
    EXPECT_TRUE(region_problem({-38, -37, 144, 145}));  // north south of south
    EXPECT_TRUE(region_problem({-37, -37, 144, 145}));  // no height
    EXPECT_TRUE(region_problem({-37, -38, 145, 144}));  // west east of east
    EXPECT_TRUE(region_problem({-37, -95, 144, 145}));
    EXPECT_TRUE(region_problem({-37, -38, 144, NAN}));
}

TEST(Region, LimitsAreShownInDegreesMinutesAndSeconds) {
    EXPECT_EQ(meltro::extract::angle_text(-(37 + 48 / 60.0 + 49.5 / 3600.0), AngleKind::Latitude), "37 48 49.5000 S");
    EXPECT_EQ(meltro::extract::angle_text(147.5, AngleKind::Longitude), "147 30 00.0000 E");
    // Seconds that round up carry into the minutes.
    EXPECT_EQ(meltro::extract::angle_text(10.0 + 59 / 60.0 + 59.99999 / 3600.0, AngleKind::Latitude), "11 00 00.0000 N");
}

}  // namespace
