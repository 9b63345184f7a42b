// The Transverse Mercator map grid: AMG on the Australian National Spheroid,
// MGA on GRS80.
#include <gtest/gtest.h>

#include <cmath>

#include "meltro.h"

namespace {

TransformPoint geographic(double latitude, double longitude, double zone, int datum) {
    TransformPoint p{};
    p.coordinate1 = latitude;
    p.coordinate2 = longitude;
    p.coordinate3 = zone;
    p.datum = datum;
    return p;
}

// The published worked points, and the way back from one of them, are rows
// of worked_values_test.cpp.

struct ZoneChoice {
    double longitude;
    double zone_in;
    double zone_out;
};

class ZoneOfAPoint : public ::testing::TestWithParam<ZoneChoice> {};

TEST_P(ZoneOfAPoint, IsForcedOnlyFrom47To58) {
    const ZoneChoice& c = GetParam();
    TransformPoint p = geographic(-30.0, c.longitude, c.zone_in, 1);
    MELTRO_GeotoGrid(&p);
    EXPECT_EQ(p.coordinate3, c.zone_out);
}

INSTANTIATE_TEST_SUITE_P(MapGrid, ZoneOfAPoint,
                         ::testing::Values(ZoneChoice{150.0, 0, 56},      // a boundary belongs east
                                           ZoneChoice{149.9999, 0, 55},
                                           ZoneChoice{150.0, 54, 54},     // forced neighbour
                                           ZoneChoice{150.0, 47, 47},
                                           ZoneChoice{150.0, 58, 58},
                                           ZoneChoice{150.0, 59, 56},     // out of range: own zone
                                           ZoneChoice{150.0, -1, 56},
                                           ZoneChoice{150.0, 46, 56},
                                           ZoneChoice{113.5, 0, 49}));

TEST(MapGrid, AForcedZoneProjectsAboutItsOwnCentralMeridian) {
    TransformPoint own = geographic(-30.0, 150.0, 0, 1);
    TransformPoint forced = geographic(-30.0, 150.0, 54, 1);
    MELTRO_GeotoGrid(&own);
    MELTRO_GeotoGrid(&forced);
    // 3 degrees west of zone 56's meridian, 9 east of zone 54's.
    EXPECT_LT(own.coordinate1, 500000.0);
    EXPECT_GT(forced.coordinate1, 1300000.0);
    TransformPoint back = forced;
    MELTRO_GridtoGeo(&back);
    EXPECT_NEAR(back.coordinate1, -30.0, 1e-6);
    EXPECT_NEAR(back.coordinate2, 150.0, 1e-6);
}

TEST(MapGrid, TheTwoEllipsoidsGiveDifferentGridCoordinates) {
    TransformPoint amg = geographic(-27.5, 152.0, 0, 0);
    TransformPoint mga = geographic(-27.5, 152.0, 0, 1);
    MELTRO_GeotoGrid(&amg);
    MELTRO_GeotoGrid(&mga);
    EXPECT_NE(amg.coordinate1, mga.coordinate1);
    EXPECT_GT(std::abs(amg.coordinate2 - mga.coordinate2), 1.0);
}

TEST(MapGrid, RoundTripAcrossAustraliaOnBothGrids) {
    for (int datum : {0, 1}) {
        for (double latitude = -43.5; latitude <= -10.0; latitude += 1.7) {
            for (double longitude = 108.1; longitude <= 161.9; longitude += 0.93) {
                TransformPoint p = geographic(latitude, longitude, 0, datum);
                MELTRO_GeotoGrid(&p);
                MELTRO_GridtoGeo(&p);
                // Within a 6-degree zone the series hold to well under a millimetre.
                EXPECT_NEAR(p.coordinate1, latitude, 1e-8) << datum << " " << longitude;
                EXPECT_NEAR(p.coordinate2, longitude, 1e-8) << datum << " " << latitude;
            }
        }
    }
}

TEST(MapGrid, StatusAndAccuraciesAreLeftAlone) {
    TransformPoint p = geographic(-33.0, 151.0, 0, 1);
    p.status = 9;
    p.latitude_accuracy = -1000;
    MELTRO_GeotoGrid(&p);
    MELTRO_GridtoGeo(&p);
    EXPECT_EQ(p.status, 9);
    EXPECT_EQ(p.latitude_accuracy, -1000);
    MELTRO_GeotoGrid(nullptr);
    MELTRO_GridtoGeo(nullptr);
}

}  // namespace
