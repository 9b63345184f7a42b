// The two reference ellipsoids of the Australian datums.
#pragma once

#include <cstdint>

#include "meltro.h"

namespace meltro {

struct Ellipsoid {
    double a;       // semi-major axis, metres
    double inv_f;   // inverse flattening
    double f;       // flattening, 1 / inv_f
    double e2;      // first eccentricity squared, 2f - f^2

    static constexpr Ellipsoid from(double a, double inv_f) {
        const double f = 1.0 / inv_f;
        return Ellipsoid{a, inv_f, f, 2.0 * f - f * f};
    }
};

// Australian National Spheroid (AGD66, AGD84).
inline constexpr Ellipsoid kAustralianNationalSpheroid = Ellipsoid::from(6378160.0, 298.25);
// GRS80 (GDA94).
inline constexpr Ellipsoid kGrs80 = Ellipsoid::from(6378137.0, 298.257222101);

// A point's datum selects its ellipsoid: MELTRO_AGD the Australian National
// Spheroid, anything else GRS80 (GDA94 and GDA2020 alike).
constexpr const Ellipsoid& ellipsoid_of(std::int32_t datum) {
    return datum == MELTRO_AGD ? kAustralianNationalSpheroid : kGrs80;
}

}  // namespace meltro
