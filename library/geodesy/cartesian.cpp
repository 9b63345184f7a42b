#include "geodesy/cartesian.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "geodesy/constants.h"
#include "geodesy/ellipsoid.h"

namespace meltro {

// Geographic to Cartesian (e.g. GDA94 Technical Manual, ch. 7):
//   nu = a / (1 - e^2 sin^2 phi)^0.5
//   X = (nu + h) cos phi cos lambda,  Y = (nu + h) cos phi sin lambda,
//   Z = ((1 - e^2) nu + h) sin phi
void geographic_to_cartesian(TransformPoint& point) {
    const Ellipsoid& el = ellipsoid_of(point.datum);
    const double phi = degrees_to_radians(point.coordinate1);
    const double lambda = degrees_to_radians(point.coordinate2);
    const double h = point.coordinate3;
    const double sin_phi = std::sin(phi);
    const double nu = el.a / std::pow(1.0 - el.e2 * sin_phi * sin_phi, 0.5);
    point.coordinate1 = (nu + h) * std::cos(phi) * std::cos(lambda);
    point.coordinate2 = (nu + h) * std::cos(phi) * std::sin(lambda);
    point.coordinate3 = ((1.0 - el.e2) * nu + h) * sin_phi;
}

namespace {

// The same double, to the bit: +0 and -0 differ, a NaN is itself.
bool same_bits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

}  // namespace

// Cartesian to geographic by fixed-point iteration on the latitude:
//   phi = atan((Z + e^2 nu sin phi) / p),  p = (X^2 + Y^2)^0.5
// The result is that of exactly 100 iterations, to the last bit.  An
// iteration is a function of the latitude and the radius of curvature it
// carries and of nothing else, so once one gives back its own state bit for
// bit every later one repeats it: the loop stops there (nearly every point
// settles within a handful) with the hundredth iteration's bits.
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
    for (int i = 0; i < 100; ++i) {
        // Each sine once: the same argument gives the same bits.
        const double phi_prime = std::atan((z + el.e2 * nu * std::sin(phi)) / p);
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
