// Independent GDA2020 values for the file engine's tests: the test's own
// Cartesian conversions, coordinate-frame similarity and Transverse
// Mercator, written from the published definitions and sharing no code
// with the library.
#pragma once

namespace meltro::test::reference {

struct Ellipsoid {
    double a;  // semi-major axis, metres
    double f;  // flattening
};

inline constexpr Ellipsoid kGrs80{6378137.0, 1.0 / 298.257222101};
inline constexpr Ellipsoid kAustralianNationalSpheroid{6378160.0, 1.0 / 298.25};

struct Geographic {
    double latitude, longitude;  // degrees
};

struct Cartesian {
    double x, y, z;  // metres
};

// A 7-parameter similarity, coordinate-frame rotations: metres,
// arc-seconds, parts per million.
struct Similarity {
    double tx, ty, tz, rx, ry, rz, scale;
};

// EPSG 8048, "GDA94 to GDA2020 (1)".
inline constexpr Similarity kGda94ToGda2020{0.06155, -0.01087, -0.04019, -0.0394924, -0.0327221, -0.0328979,
                                            -0.009994};

Cartesian to_cartesian(Geographic point, const Ellipsoid& ellipsoid);
Geographic to_geographic(Cartesian point, const Ellipsoid& ellipsoid);

// X' = T + (1 + s) R X, R the product of the three axis rotations.
Cartesian apply(const Similarity& s, Cartesian point);
// Its exact inverse: X = R^T (X' - T) / (1 + s).
Cartesian apply_inverse(const Similarity& s, Cartesian point);

// A geographic point (height 0) through a similarity from one ellipsoid to
// another, forward or by the exact inverse.
Geographic through(const Similarity& s, Geographic point, const Ellipsoid& from, const Ellipsoid& to,
                   bool inverse = false);

Geographic gda94_to_gda2020(Geographic point);
Geographic gda2020_to_gda94(Geographic point);

struct GridPosition {
    double easting, northing;
    int zone;
};

// MGA (GRS80, scale 0.9996, 6-degree zones, false easting 500 km, false
// northing 10,000 km) by Krüger's series in n to the 6th order.
GridPosition to_map_grid(Geographic point, int zone);
int zone_of(double longitude);

}  // namespace meltro::test::reference
