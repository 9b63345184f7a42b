// Published worked values of the library's formulas, one row each: the
// formula, the published input, the published result and how closely the
// library must give it.  Each row names the worked-example table it comes
// from; the tables give no worked values for the Cartesian conversions, the
// 7-parameter sets or the grid interpolation, so those have no rows here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ostream>

#include "meltro.h"
#include "support/printed_value.h"

namespace {

using meltro::test::PrintsAs;

enum class Formula {
    DegreesToPackedDms,   // MELTRO_DegtoDms: given[0] degrees
    PackedDmsToDegrees,   // MELTRO_DmstoDeg: given[0] d.mmss
    DegreesToPackedDmin,  // MELTRO_DegtoDmin: given[0] degrees
    PackedDminToDegrees,  // MELTRO_DmintoDeg: given[0] d.mm
    // MELTRO_GeotoGrid on GRS80 (MGA): given latitude, longitude, zone;
    // results easting, northing, zone.
    GeographicToMga,
    // MELTRO_GeotoGrid then MELTRO_GridtoGeo on GRS80: given latitude,
    // longitude, zone; results latitude, longitude, zone.
    MgaRoundTrip,
};

// A result must print as exactly the published digits: it lies within half
// a unit of the last of them (a whole number published as one, such as a
// zone, must be that number).
constexpr double kToThePrintedDigits = 0.0;

struct WorkedValue {
    const char* source;  // the worked-example table, and the example in it
    Formula formula;
    double given[3];
    const char* expected[3];  // published results; null where none is published
    double tolerance;         // kToThePrintedDigits, or the largest difference allowed
};

// clang-format off
constexpr WorkedValue kWorkedValues[] = {
    // Angle formats, worked values: MELTRO_DegtoDms(27.5).
    {"angle formats: DegtoDms(27.5)", Formula::DegreesToPackedDms, {27.5}, {"27.3"}, kToThePrintedDigits},
    // Angle formats, worked values: MELTRO_DegtoDms(-27.5043055555555).
    {"angle formats: DegtoDms(-27.5043055555555)", Formula::DegreesToPackedDms, {-27.5043055555555},
     {"-27.30154999999998"}, kToThePrintedDigits},
    // Angle formats, edge cases: seconds 59.999999996 are not within 1e-9
    // of 60, so no carry.
    {"angle formats: DegtoDms(0.999999999999)", Formula::DegreesToPackedDms, {0.999999999999},
     {"0.59599999999964"}, kToThePrintedDigits},
    // Angle formats, worked values: MELTRO_DmstoDeg(27.3).
    {"angle formats: DmstoDeg(27.3)", Formula::PackedDmsToDegrees, {27.3}, {"27.500000000000004"},
     kToThePrintedDigits},
    // Angle formats, worked values: MELTRO_DegtoDmin(145.25).
    {"angle formats: DegtoDmin(145.25)", Formula::DegreesToPackedDmin, {145.25}, {"145.15"}, kToThePrintedDigits},
    // The same worked value read back: 145 degrees 15 minutes is 145.25.
    {"angle formats: DegtoDmin(145.25) read back", Formula::PackedDminToDegrees, {145.15}, {"145.25"},
     kToThePrintedDigits},
    // Map grid, worked points: on GRS80, -27.5 153.0 zone 0 lies on the
    // central meridian of zone 56.
    {"map grid: -27.5 153.0 on GRS80", Formula::GeographicToMga, {-27.5, 153.0, 0},
     {"500000.000", "6958183.184", "56"}, kToThePrintedDigits},
    // Map grid, worked points: on GRS80, -37.8 144.9 zone 0.
    {"map grid: -37.8 144.9 on GRS80", Formula::GeographicToMga, {-37.8, 144.9, 0},
     {"315115.612", "5814297.849", "55"}, kToThePrintedDigits},
    // Map grid, worked points: MELTRO_GridtoGeo of that result returns the
    // point to better than 1e-8 degrees, and keeps the zone.
    {"map grid: -37.8 144.9 on GRS80 and back", Formula::MgaRoundTrip, {-37.8, 144.9, 0},
     {"-37.8", "144.9", "55"}, 1e-8},
};
// clang-format on

std::ostream& operator<<(std::ostream& out, const WorkedValue& row) { return out << row.source; }

struct Results {
    double value[3];
};

Results evaluate(const WorkedValue& row) {
    switch (row.formula) {
        case Formula::DegreesToPackedDms: return {{MELTRO_DegtoDms(row.given[0])}};
        case Formula::PackedDmsToDegrees: return {{MELTRO_DmstoDeg(row.given[0])}};
        case Formula::DegreesToPackedDmin: return {{MELTRO_DegtoDmin(row.given[0])}};
        case Formula::PackedDminToDegrees: return {{MELTRO_DmintoDeg(row.given[0])}};
        case Formula::GeographicToMga:
        case Formula::MgaRoundTrip: {
            TransformPoint p{};
            p.coordinate1 = row.given[0];
            p.coordinate2 = row.given[1];
            p.coordinate3 = row.given[2];
            p.datum = MELTRO_GDA94;
            MELTRO_GeotoGrid(&p);
            if (row.formula == Formula::MgaRoundTrip) MELTRO_GridtoGeo(&p);
            return {{p.coordinate1, p.coordinate2, p.coordinate3}};
        }
    }
    ADD_FAILURE() << "a row of no formula";
    return {};
}

class PublishedWorkedValue : public ::testing::TestWithParam<WorkedValue> {};

TEST_P(PublishedWorkedValue, IsReproducedWithinItsTolerance) {
    const WorkedValue& row = GetParam();
    const Results got = evaluate(row);
    for (int i = 0; i < 3; ++i) {
        if (row.expected[i] == nullptr) continue;
        const double published = std::strtod(row.expected[i], nullptr);
        if (row.tolerance != kToThePrintedDigits)
            EXPECT_NEAR(got.value[i], published, row.tolerance) << row.source << ", result " << i + 1;
        else if (std::strchr(row.expected[i], '.') == nullptr)
            EXPECT_EQ(got.value[i], published) << row.source << ", result " << i + 1;
        else
            EXPECT_TRUE(PrintsAs(got.value[i], row.expected[i])) << row.source << ", result " << i + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Published, PublishedWorkedValue, ::testing::ValuesIn(kWorkedValues));

}  // namespace
