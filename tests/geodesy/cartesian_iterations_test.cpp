// The Cartesian to geographic conversion stops when an iteration gives back
// its own state; its result must be that of exactly a hundred iterations,
// to the last bit, for every point: the file engine's outputs for every
// point moved by a 7-parameter set or the GDA94 to GDA2020 similarity rest
// on it.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "geodesy/constants.h"
#include "geodesy/ellipsoid.h"
#include "meltro.h"

#ifndef MELTRO_CARTESIAN_POINTS
#define MELTRO_CARTESIAN_POINTS 300000
#endif

namespace {

// The conversion as a plain hundred iterations, with no test of any kind:
// the reference.
TransformPoint hundred_iterations(TransformPoint point) {
    const meltro::Ellipsoid& el = meltro::ellipsoid_of(point.datum);
    const double x = point.coordinate1, y = point.coordinate2, z = point.coordinate3;
    const double p = std::pow(x * x + y * y, 0.5);
    const double phi0 = std::atan(z / p);
    double phi = std::atan((z + el.e2 * el.a * std::sin(phi0)) / p);
    double nu = el.a / std::pow(1.0 - el.e2 * std::sin(phi) * std::sin(phi), 0.5);
    for (int i = 0; i < 100; ++i) {
        const double phi_prime = std::atan((z + el.e2 * nu * std::sin(phi)) / p);
        nu = el.a / std::pow(1.0 - el.e2 * std::sin(phi_prime) * std::sin(phi_prime), 0.5);
        phi = std::atan((z + el.e2 * nu * std::sin(phi_prime)) / p);
    }
    double lambda = std::atan(y / x);
    if (x < 0.0) {
        if (y > 0.0) lambda = lambda + meltro::kPi;
        else if (y < 0.0) lambda = lambda - meltro::kPi;
    }
    point.coordinate3 = p / std::cos(phi) - nu;
    point.coordinate1 = meltro::radians_to_degrees(phi);
    point.coordinate2 = meltro::radians_to_degrees(lambda);
    return point;
}

std::uint64_t bits(double value) { return std::bit_cast<std::uint64_t>(value); }

void expect_same_bits(const TransformPoint& cartesian) {
    TransformPoint converted = cartesian;
    MELTRO_CarttoGeo(&converted);
    const TransformPoint reference = hundred_iterations(cartesian);
    ASSERT_EQ(bits(converted.coordinate1), bits(reference.coordinate1))
        << cartesian.coordinate1 << " " << cartesian.coordinate2 << " " << cartesian.coordinate3;
    ASSERT_EQ(bits(converted.coordinate2), bits(reference.coordinate2));
    ASSERT_EQ(bits(converted.coordinate3), bits(reference.coordinate3));
}

TransformPoint cartesian(double x, double y, double z, int datum) {
    TransformPoint p{};
    p.coordinate1 = x;
    p.coordinate2 = y;
    p.coordinate3 = z;
    p.datum = datum;
    return p;
}

// Every latitude from pole to pole, every longitude, heights from 500 m
// below the ellipsoid to 10,000 km above it, on each datum's ellipsoid.
TEST(CartesianIterations, GiveTheBitsOfAHundredIterationsEverywhere) {
    std::mt19937_64 random(20261215);
    std::uniform_real_distribution<double> latitude(-90.0, 90.0), longitude(-180.0, 180.0);
    std::uniform_real_distribution<double> height(-500.0, 1.0e7), low_height(-500.0, 5000.0);
    for (int i = 0; i < MELTRO_CARTESIAN_POINTS; ++i) {
        TransformPoint p{};
        p.coordinate1 = latitude(random);
        p.coordinate2 = longitude(random);
        p.coordinate3 = i % 2 == 0 ? low_height(random) : height(random);
        p.datum = i % 3;
        MELTRO_GeotoCart(&p);
        expect_same_bits(p);
        if (HasFatalFailure()) return;
    }
}

// The equator, the poles, the axis, the centre, and values with no
// position: the loop ends as the hundred iterations do, NaN included.
TEST(CartesianIterations, GiveTheBitsOfAHundredIterationsAtTheEdges) {
    const double a = 6378137.0, b = 6356752.314140356;
    const double edges[][3] = {
        {a, 0.0, 0.0},          {-a, 0.0, 0.0},      {0.0, a, 0.0},        {0.0, -a, 0.0},
        {0.0, 0.0, b},          {0.0, 0.0, -b},      {0.0, 0.0, 0.0},      {-0.0, -0.0, -0.0},
        {1e-9, 0.0, b},         {0.0, 1e-300, -b},   {a, 0.0, 1e-300},     {a, 0.0, -1e-300},
        {1.0, 1.0, 1.0},        {1e7, 1e7, 1e7},     {-3e6, -4e6, -4.5e6}, {a * 2.5, a * 2.5, -b * 3.0},
        {NAN, 0.0, 0.0},        {0.0, 0.0, NAN},     {INFINITY, 0.0, 0.0}, {0.0, 0.0, -INFINITY},
    };
    for (const auto& e : edges)
        for (int datum = 0; datum < 3; ++datum) {
            TransformPoint p = cartesian(e[0], e[1], e[2], datum);
            TransformPoint converted = p;
            MELTRO_CarttoGeo(&converted);
            const TransformPoint reference = hundred_iterations(p);
            // A NaN is compared as a NaN: its bits may carry any payload.
            for (const auto [got, want] : {std::pair{converted.coordinate1, reference.coordinate1},
                                           std::pair{converted.coordinate2, reference.coordinate2},
                                           std::pair{converted.coordinate3, reference.coordinate3}}) {
                if (std::isnan(want)) EXPECT_TRUE(std::isnan(got)) << e[0] << " " << e[1] << " " << e[2];
                else EXPECT_EQ(bits(got), bits(want)) << e[0] << " " << e[1] << " " << e[2];
            }
        }
}

}  // namespace
