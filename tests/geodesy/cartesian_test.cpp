// Geographic and Earth-centred Cartesian coordinates on both ellipsoids.
#include <gtest/gtest.h>

#include <cmath>

#include "meltro.h"

namespace {

// Value initialisation zeroes the status and accuracy fields, so a test sets just those it checks.
// The three coordinates are latitude and longitude in degrees and height in metres before
// MELTRO_GeotoCart, and X, Y, Z in metres after it.
TransformPoint point(double c1, double c2, double c3, int datum) {
    TransformPoint p{};
    p.coordinate1 = c1;
    p.coordinate2 = c2;
    p.coordinate3 = c3;
    p.datum = datum;
    return p;
}

struct Ellipsoid {
    int datum;
    double a;
    double inv_f;
};

constexpr Ellipsoid kEllipsoids[] = {{0, 6378160.0, 298.25}, {1, 6378137.0, 298.257222101}};

// At latitude 0 and longitude 0 the point lies on the X axis, so X is the semi-major axis plus the
// height: 6378137 + 100 = 6378237 for datum 1.
TEST(Cartesian, EquatorAndMeridiansLieOnTheAxes) {
    for (const Ellipsoid& el : kEllipsoids) {
        TransformPoint p = point(0.0, 0.0, 100.0, el.datum);
        MELTRO_GeotoCart(&p);
        EXPECT_DOUBLE_EQ(p.coordinate1, el.a + 100.0);
        EXPECT_DOUBLE_EQ(p.coordinate2, 0.0);
        EXPECT_DOUBLE_EQ(p.coordinate3, 0.0);

        // Near the pole Z approaches the semi-minor axis b = a (1 - f).
        TransformPoint pole = point(-90.0, 0.0, 0.0, el.datum);
        MELTRO_GeotoCart(&pole);
        EXPECT_NEAR(pole.coordinate3, -el.a * (1.0 - 1.0 / el.inv_f), 1e-3);
    }
}

TEST(Cartesian, RoundTripReturnsAustralianPointsToWellBelowAMillimetre) {
    for (const Ellipsoid& el : kEllipsoids) {
        for (double latitude = -44.0; latitude <= -9.0; latitude += 2.9) {
            for (double longitude = 112.0; longitude <= 154.0; longitude += 3.7) {
                for (double height : {0.0, 250.0, 2228.0, -30.0}) {
                    TransformPoint p = point(latitude, longitude, height, el.datum);
                    MELTRO_GeotoCart(&p);
                    MELTRO_CarttoGeo(&p);
                    // 1e-10 degrees is about 0.01 mm on the ground; the height is held to the
                    // looser 0.1 mm.
                    EXPECT_NEAR(p.coordinate1, latitude, 1e-10);
                    EXPECT_NEAR(p.coordinate2, longitude, 1e-10);
                    EXPECT_NEAR(p.coordinate3, height, 1e-4);
                }
            }
        }
    }
}

TEST(Cartesian, LongitudeFollowsTheQuadrantOfXAndY) {
    // X < 0 with Y > 0, X < 0 with Y < 0, and the eastern quadrants.
    for (double longitude : {135.0, 95.5, 179.0, -135.0, -91.0, 45.0, -45.0}) {
        TransformPoint p = point(-30.0, longitude, 0.0, 1);
        MELTRO_GeotoCart(&p);
        MELTRO_CarttoGeo(&p);
        EXPECT_NEAR(p.coordinate2, longitude, 1e-9);
    }
    // Here atan(y / x) = atan(-2) = -63.4 degrees, which is the wrong quadrant for negative X and
    // positive Y; adding 180 gives 116.6, inside the bounds below.
    TransformPoint west = point(-1000.0, 2000.0, -5000000.0, 1);
    MELTRO_CarttoGeo(&west);
    EXPECT_GT(west.coordinate2, 90.0);
    EXPECT_LT(west.coordinate2, 180.0);
}

TEST(Cartesian, StatusAndAccuraciesAreLeftAlone) {
    TransformPoint p = point(-33.0, 151.0, 10.0, 0);
    p.status = 77;
    p.latitude_accuracy = 1.5;
    p.longitude_accuracy = 2.5;
    MELTRO_GeotoCart(&p);
    MELTRO_CarttoGeo(&p);
    EXPECT_EQ(p.status, 77);
    EXPECT_EQ(p.latitude_accuracy, 1.5);
    EXPECT_EQ(p.longitude_accuracy, 2.5);
}

// There is nothing to compare: the test passes when both calls return without touching the null
// pointer.
TEST(Cartesian, NullPointIsIgnored) {
    MELTRO_GeotoCart(nullptr);
    MELTRO_CarttoGeo(nullptr);
}

}  // namespace
