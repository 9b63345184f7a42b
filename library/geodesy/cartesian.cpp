#include "geodesy/cartesian.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "geodesy/constants.h"
#include "geodesy/ellipsoid.h"

namespace meltro {

// Geographic to Earth-centred Cartesian coordinates on one ellipsoid.
// Method: the closed formulae of the ellipsoid, with nu the radius of
// curvature in the prime vertical:
//   nu = a / (1 - e^2 sin^2 phi)^0.5
//   X = (nu + h) cos phi cos lambda,  Y = (nu + h) cos phi sin lambda,
//   Z = ((1 - e^2) nu + h) sin phi
// In: latitude, longitude (degrees), ellipsoidal height (m) on the
// ellipsoid of point.datum.  Out: X, Y, Z (m).
// Domain: every latitude, longitude and height.
// Accuracy: exact but for rounding; with its inverse below, see there.
// Departures: degrees become radians with the rounded kPi (constants.h).
void geographic_to_cartesian(TransformPoint& point) {
    const Ellipsoid& el = ellipsoid_of(point.datum);
    const double phi = degrees_to_radians(point.coordinate1);
    const double lambda = degrees_to_radians(point.coordinate2);
    const double h = point.coordinate3;
    const double sin_phi = std::sin(phi);
    const double cos_phi = std::cos(phi);
    const double nu = el.a / std::pow(1.0 - el.e2 * sin_phi * sin_phi, 0.5);
    point.coordinate1 = (nu + h) * cos_phi * std::cos(lambda);
    point.coordinate2 = (nu + h) * cos_phi * std::sin(lambda);
    point.coordinate3 = ((1.0 - el.e2) * nu + h) * sin_phi;
}

namespace {

// The same double, to the bit: +0 and -0 differ, a NaN is itself.
bool same_bits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

}  // namespace

// Cartesian to geographic coordinates on one ellipsoid.
// Method: the classical fixed-point iteration on the latitude, each step
// with the radius of curvature of the step before (no closed-form or Bowring
// step):
//   phi = atan((Z + e^2 nu sin phi) / p),  p = (X^2 + Y^2)^0.5
// started from phi0 = atan(Z / p) and a first step with nu taken as a; then
//   lambda = atan(Y / X), brought into the western quadrants,
//   h = p / cos phi - nu.
// In: X, Y, Z (m).  Out: latitude, longitude (degrees), ellipsoidal height
// (m) on the ellipsoid of point.datum.
// Domain: everywhere but at the poles.  A latitude of exactly 90 degrees
// (beyond the pole with the rounded kPi) comes back 6 km high (6160 m
// measured); on the polar axis (X = Y = 0) the longitude is no number.
// 1e-10 degrees from the pole the height is still right to 1e-9 m.
// Accuracy: geographic to Cartesian and back, on both ellipsoids from 89 S
// to 89 N and heights -1 km to 10 km, returns latitudes to 2.8e-14 degrees,
// heights to 3.7e-9 m and longitudes to 2.8e-14 degrees within 90 degrees
// of Greenwich, 1.2e-11 degrees beyond (the rounded kPi; measured);
// cartesian_test.cpp holds Australian points to 1e-10 degrees and 0.1 mm.
// Departures: a fixed count of 100 iterations instead of a convergence
// test, and the rounded kPi.  An iteration is a function of the latitude
// and the radius of curvature it carries and of nothing else, so once one
// gives back its own state bit for bit every later one repeats it: the loop
// stops there with the hundredth iteration's bits.  Every point measured
// settles within 5 iterations (3.8 on average);
// cartesian_iterations_test.cpp holds the result to that of exactly 100
// iterations, bit for bit.
void cartesian_to_geographic(TransformPoint& point) {
    const Ellipsoid& el = ellipsoid_of(point.datum);
    const double x = point.coordinate1;
    const double y = point.coordinate2;
    const double z = point.coordinate3;

    const double p = std::pow(x * x + y * y, 0.5);
    const double phi0 = std::atan(z / p);
    // First step with nu taken as a.
    double phi = std::atan((z + el.e2 * el.a * std::sin(phi0)) / p);
    const double sin_phi = std::sin(phi);
    double nu = el.a / std::pow(1.0 - el.e2 * sin_phi * sin_phi, 0.5);
    double last_phi_prime = 0.0;
    for (int i = 0; i < 100; ++i) {
        // Each sine once: the same argument gives the same bits.
        const double phi_prime = std::atan((z + el.e2 * nu * std::sin(phi)) / p);
        // The rest of the iteration is a function of phi' alone: the same
        // phi' as the iteration before gives back the state it gave.
        if (i > 0 && same_bits(phi_prime, last_phi_prime)) break;
        last_phi_prime = phi_prime;
        const double sin_phi_prime = std::sin(phi_prime);
        const double next_nu = el.a / std::pow(1.0 - el.e2 * sin_phi_prime * sin_phi_prime, 0.5);
        const double next_phi = std::atan((z + el.e2 * next_nu * sin_phi_prime) / p);
        const bool settled = same_bits(next_phi, phi) && same_bits(next_nu, nu);
        phi = next_phi;
        nu = next_nu;
        if (settled) break;
    }

    // atan gives -90..90 degrees; bring the western quadrants round.
    double lambda = std::atan(y / x);
    if (x < 0.0) {
        if (y > 0.0) lambda = lambda + kPi;
        else if (y < 0.0) lambda = lambda - kPi;
    }

    point.coordinate3 = p / std::cos(phi) - nu;
    point.coordinate1 = radians_to_degrees(phi);
    point.coordinate2 = radians_to_degrees(lambda);
}

}  // namespace meltro

extern "C" {

MELTRO_API void MELTRO_GeotoCart(TransformPoint* point) {
    if (point != nullptr) meltro::geographic_to_cartesian(*point);
}

MELTRO_API void MELTRO_CarttoGeo(TransformPoint* point) {
    if (point != nullptr) meltro::cartesian_to_geographic(*point);
}

}  // extern "C"
