#include "geodesy/map_grid.h"

#include <cmath>

#include "geodesy/constants.h"
#include "geodesy/ellipsoid.h"

namespace meltro {

double map_grid_zone(double zone, double longitude) {
    if (zone < kFirstZone || zone > kLastZone) return std::floor((longitude + 186.0) / 6.0);
    return zone;
}

// Geographic to map grid: Redfearn's formulae for the Transverse Mercator
// projection.
// Source: J.C.B. Redfearn, "Transverse Mercator formulae", Empire Survey
// Review 9 (1948), as the Geocentric Datum of Australia Technical Manual
// (ICSM) sets them out for the AMG and the MGA, geographic to grid: the
// meridian distance m as a series in e^2 to e^6 (A0, A2, A4, A6 below), and
// series in omega, the longitude from the central meridian in radians, to
// omega^7 in the easting and omega^8 in the northing, with t = tan phi and
// psi = nu / rho.
// In: latitude, longitude (degrees) and zone; the ellipsoid of point.datum.
// Out: easting, northing (m) and the zone used.
// Domain: the southern hemisphere (the false northing is always added);
// zones 47 to 58 as given, any other replaced by the longitude's own.  A
// zone forced on a neighbour's point puts it up to 9 degrees from the
// central meridian, where the series lose accuracy (below).
// Accuracy: the published worked points come out to the printed millimetre
// (worked_values_test.cpp).  Forward then back (grid_to_geographic)
// returns points from 9 to 44 degrees south, on both ellipsoids, to 0.23 mm
// within 3 degrees of the central meridian, 0.29 mm within 6 and 9.5 mm
// within 9 (measured); map_grid_test.cpp holds points across Australia in
// their own zones to 1e-8 degrees (1.1 mm).  The round trip bounds how the
// two series agree, not their distance from the exact projection.
// Departures: degrees become radians with the rounded kPi, which moves
// easting and northing by at most 0.3 micrometres (measured).
void geographic_to_grid(TransformPoint& point) {
    const Ellipsoid& el = ellipsoid_of(point.datum);
    const double latitude = point.coordinate1;
    const double longitude = point.coordinate2;
    const double zone = map_grid_zone(point.coordinate3, longitude);

    const double phi = degrees_to_radians(latitude);
    const double omega = degrees_to_radians(longitude - central_meridian(zone));

    const double e2 = el.e2;
    const double e4 = e2 * e2;
    const double e6 = e4 * e2;
    const double s = std::sin(phi);
    const double c = std::cos(phi);
    const double t = std::tan(phi);
    const double rho = el.a * (1.0 - e2) / std::pow(1.0 - e2 * s * s, 1.5);
    const double nu = el.a / std::pow(1.0 - e2 * s * s, 0.5);
    const double psi = nu / rho;

    // Meridian distance m.
    const double a0 = 1.0 - e2 / 4.0 - 3.0 * e4 / 64.0 - 5.0 * e6 / 256.0;
    const double a2 = 3.0 / 8.0 * (e2 + e4 / 4.0 + 15.0 * e6 / 128.0);
    const double a4 = 15.0 / 256.0 * (e4 + 3.0 * e6 / 4.0);
    const double a6 = 35.0 * e6 / 3072.0;
    const double m = el.a * (a0 * phi - a2 * std::sin(2.0 * phi) + a4 * std::sin(4.0 * phi) -
                             a6 * std::sin(6.0 * phi));

    const double t2 = t * t, t4 = t2 * t2, t6 = t4 * t2;
    const double psi2 = psi * psi, psi3 = psi2 * psi, psi4 = psi3 * psi;
    const double w2 = omega * omega, w4 = w2 * w2, w6 = w4 * w2, w8 = w6 * w2;
    const double c2 = c * c, c3 = c2 * c, c4 = c3 * c, c5 = c4 * c, c6 = c5 * c, c7 = c6 * c;

    const double easting =
        kFalseEasting +
        kCentralScaleFactor * nu * omega * c *
            (1.0 + w2 / 6.0 * c2 * (psi - t2) +
             w4 / 120.0 * c4 *
                 (4.0 * psi3 * (1.0 - 6.0 * t2) + psi2 * (1.0 + 8.0 * t2) - 2.0 * psi * t2 + t4) +
             w6 / 5040.0 * c6 * (61.0 - 479.0 * t2 + 179.0 * t4 - t6));

    const double northing =
        kFalseNorthing +
        kCentralScaleFactor *
            (m + w2 / 2.0 * nu * s * c + w4 / 24.0 * nu * s * c3 * (4.0 * psi2 + psi - t2) +
             w6 / 720.0 * nu * s * c5 *
                 (8.0 * psi4 * (11.0 - 24.0 * t2) - 28.0 * psi3 * (1.0 - 6.0 * t2) +
                  psi2 * (1.0 - 32.0 * t2) - 2.0 * psi * t2 + t4) +
             w8 / 40320.0 * nu * s * c7 * (1385.0 - 3111.0 * t2 + 543.0 * t4 - t6));

    point.coordinate1 = easting;
    point.coordinate2 = northing;
    point.coordinate3 = zone;
}

// Map grid to geographic: Redfearn's formulae, through the foot-point
// latitude.
// Source: as geographic_to_grid, grid to geographic: sigma, the rectifying
// latitude of the meridian distance N' / k0 (by G, the mean length of a
// degree of the meridian), gives the foot-point latitude phi' by a series in
// n = (a - b) / (a + b) to n^4; then series in x = E' / (k0 nu') to x^7 give
// the latitude and the longitude, with t', psi', rho' and nu' at the foot
// point.
// In: easting, northing (m) and zone; the ellipsoid of point.datum.
// Out: latitude, longitude (degrees); the zone is kept.
// Domain: that of geographic_to_grid; the zone is taken as it stands, with
// no range check (callers check it).
// Accuracy: see geographic_to_grid, whose round trip measures both.
// Departures: the rounded kPi, in G as the literal 0.017453292519944444
// (kPi / 180) and in sigma.
void grid_to_geographic(TransformPoint& point) {
    const Ellipsoid& el = ellipsoid_of(point.datum);
    const double k0 = kCentralScaleFactor;
    const double b = el.a * (1.0 - el.f);
    const double n = (el.a - b) / (el.a + b);
    const double n2 = n * n, n3 = n2 * n, n4 = n3 * n;

    const double e_prime = point.coordinate1 - kFalseEasting;
    const double n_prime = point.coordinate2 - kFalseNorthing;

    // Mean length of one degree of the meridian; the literal is kPi / 180.
    const double g = el.a * (1.0 - n) * (1.0 - n2) * (1.0 + 9.0 * n2 / 4.0 + 225.0 * n4 / 64.0) *
                     0.017453292519944444;
    const double sigma = (n_prime / k0) * kPi / (g * 180.0);

    const double phi1 = sigma + (3.0 * n / 2.0 - 27.0 * n3 / 32.0) * std::sin(2.0 * sigma) +
                        (21.0 * n2 / 16.0 - 55.0 * n4 / 32.0) * std::sin(4.0 * sigma) +
                        (151.0 * n3 / 96.0) * std::sin(6.0 * sigma) +
                        (1097.0 * n4 / 512.0) * std::sin(8.0 * sigma);

    const double s1 = std::sin(phi1);
    const double rho1 = el.a * (1.0 - el.e2) / std::pow(1.0 - el.e2 * s1 * s1, 1.5);
    const double nu1 = el.a / std::pow(1.0 - el.e2 * s1 * s1, 0.5);
    const double t1 = std::tan(phi1);
    const double psi1 = nu1 / rho1;
    const double x = e_prime / (k0 * nu1);
    const double tk = t1 / (k0 * rho1);

    const double t2 = t1 * t1, t4 = t2 * t2, t6 = t4 * t2;
    const double psi2 = psi1 * psi1, psi3 = psi2 * psi1, psi4 = psi3 * psi1;
    const double x3 = x * x * x, x5 = x3 * x * x, x7 = x5 * x * x;

    const double phi =
        phi1 - tk * (e_prime * x / 2.0) +
        tk * (e_prime * x3 / 24.0) * (-4.0 * psi2 + 9.0 * psi1 * (1.0 - t2) + 12.0 * t2) -
        tk * (e_prime * x5 / 720.0) *
            (8.0 * psi4 * (11.0 - 24.0 * t2) - 12.0 * psi3 * (21.0 - 71.0 * t2) +
             15.0 * psi2 * (15.0 - 98.0 * t2 + 15.0 * t4) + 180.0 * psi1 * (5.0 * t2 - 3.0 * t4) +
             360.0 * t4) +
        tk * (e_prime * x7 / 40320.0) * (1385.0 + 3633.0 * t2 + 4095.0 * t4 + 1575.0 * t6);

    // The zone is taken as it stands; callers check it.
    const double lambda0 = degrees_to_radians(central_meridian(point.coordinate3));
    const double lambda =
        lambda0 +
        1.0 / std::cos(phi1) *
            (x - x3 / 6.0 * (psi1 + 2.0 * t2) +
             x5 / 120.0 *
                 (-4.0 * psi3 * (1.0 - 6.0 * t2) + psi2 * (9.0 - 68.0 * t2) + 72.0 * psi1 * t2 +
                  24.0 * t4) -
             x7 / 5040.0 * (61.0 + 662.0 * t2 + 1320.0 * t4 + 720.0 * t6));

    point.coordinate1 = radians_to_degrees(phi);
    point.coordinate2 = radians_to_degrees(lambda);
}

}  // namespace meltro

extern "C" {

MELTRO_API void MELTRO_GeotoGrid(TransformPoint* point) {
    if (point != nullptr) meltro::geographic_to_grid(*point);
}

MELTRO_API void MELTRO_GridtoGeo(TransformPoint* point) {
    if (point != nullptr) meltro::grid_to_geographic(*point);
}

}  // extern "C"
