/*
 * Moves geographic points between datums and projects them to map grid coordinates, as plain
 * double-precision functions with no shared state. A datum shift goes from degrees to Cartesian
 * metres, through the similarity forward or inverse, and back to degrees on the target ellipsoid.
 * The grid projection is a separate path that starts from degrees and takes its zone from the
 * caller, who can get it from the longitude first. Angles become radians only inside the
 * functions.
 */
#include "gda2020_reference.h"

#include <array>
#include <cmath>
#include <numbers>

namespace meltro::test::reference {
namespace {

constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
// 648000 is 180 degrees times 3600 arc-seconds.
constexpr double kRadiansPerArcSecond = std::numbers::pi / 648000.0;

using Matrix = std::array<std::array<double, 3>, 3>;

Matrix product(const Matrix& a, const Matrix& b) {
    // The braces zero the matrix, which the += below relies on.
    Matrix m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) m[i][j] += a[i][k] * b[k][j];
    return m;
}

// Rotations of the coordinate axes (coordinate frame) by an angle in
// radians about X, Y and Z.
Matrix about_x(double r) {
    return {{{1, 0, 0}, {0, std::cos(r), std::sin(r)}, {0, -std::sin(r), std::cos(r)}}};
}
Matrix about_y(double r) {
    return {{{std::cos(r), 0, -std::sin(r)}, {0, 1, 0}, {std::sin(r), 0, std::cos(r)}}};
}
Matrix about_z(double r) {
    return {{{std::cos(r), std::sin(r), 0}, {-std::sin(r), std::cos(r), 0}, {0, 0, 1}}};
}

// The product acts on a column vector from the right, so the Z rotation comes first, then Y, then
// X. Rotations do not commute, so changing the order changes the result.
Matrix rotation(const Similarity& s) {
    return product(about_x(s.rx * kRadiansPerArcSecond),
                   product(about_y(s.ry * kRadiansPerArcSecond), about_z(s.rz * kRadiansPerArcSecond)));
}

double eccentricity_squared(const Ellipsoid& e) { return e.f * (2.0 - e.f); }

}  // namespace

Cartesian to_cartesian(Geographic point, const Ellipsoid& ellipsoid) {
    const double e2 = eccentricity_squared(ellipsoid);
    const double phi = point.latitude * kRadiansPerDegree;
    const double lambda = point.longitude * kRadiansPerDegree;
    const double n = ellipsoid.a / std::sqrt(1.0 - e2 * std::sin(phi) * std::sin(phi));
    return {n * std::cos(phi) * std::cos(lambda), n * std::cos(phi) * std::sin(lambda),
            n * (1.0 - e2) * std::sin(phi)};
}

// Latitude by iteration on phi = atan(z / (p (1 - e2 N / (N + h)))) until
// it no longer moves.
Geographic to_geographic(Cartesian c, const Ellipsoid& ellipsoid) {
    const double e2 = eccentricity_squared(ellipsoid);
    const double p = std::hypot(c.x, c.y);
    // This start is already the solution for height 0, where N / (N + h) is 1; other heights need
    // the loop.
    double phi = std::atan2(c.z, p * (1.0 - e2));
    for (int i = 0; i < 50; ++i) {
        const double n = ellipsoid.a / std::sqrt(1.0 - e2 * std::sin(phi) * std::sin(phi));
        const double h = p / std::cos(phi) - n;
        const double next = std::atan2(c.z, p * (1.0 - e2 * n / (n + h)));
        // Exact equality ends the loop at a fixed point in double precision; the cap of 50 bounds
        // it if the last bits keep alternating.
        if (next == phi) break;
        phi = next;
    }
    return {phi / kRadiansPerDegree, std::atan2(c.y, c.x) / kRadiansPerDegree};
}

Cartesian apply(const Similarity& s, Cartesian c) {
    const Matrix r = rotation(s);
    // Scale is in parts per million: -0.009994 gives k = 0.999999990006.
    const double k = 1.0 + s.scale * 1e-6;
    const std::array<double, 3> v{c.x, c.y, c.z};
    std::array<double, 3> out{};
    for (int i = 0; i < 3; ++i) out[i] = k * (r[i][0] * v[0] + r[i][1] * v[1] + r[i][2] * v[2]);
    return {out[0] + s.tx, out[1] + s.ty, out[2] + s.tz};
}

Cartesian apply_inverse(const Similarity& s, Cartesian c) {
    const Matrix r = rotation(s);
    const double k = 1.0 + s.scale * 1e-6;
    // Undoes the forward steps in reverse: translation off first, then scale, and the rotation
    // last.
    const std::array<double, 3> v{(c.x - s.tx) / k, (c.y - s.ty) / k, (c.z - s.tz) / k};
    std::array<double, 3> out{};
    for (int i = 0; i < 3; ++i) out[i] = r[0][i] * v[0] + r[1][i] * v[1] + r[2][i] * v[2];  // R^T
    return {out[0], out[1], out[2]};
}

// The ellipsoid "from" belongs to the input point even when inverse is true, so a caller reversing
// a shift between different ellipsoids must swap the two. The height found on the way back is
// dropped.
Geographic through(const Similarity& s, Geographic point, const Ellipsoid& from, const Ellipsoid& to,
                   bool inverse) {
    const Cartesian c = to_cartesian(point, from);
    return to_geographic(inverse ? apply_inverse(s, c) : apply(s, c), to);
}

Geographic gda94_to_gda2020(Geographic point) { return through(kGda94ToGda2020, point, kGrs80, kGrs80); }
Geographic gda2020_to_gda94(Geographic point) {
    return through(kGda94ToGda2020, point, kGrs80, kGrs80, true);
}

// Longitude 145 gives 331 / 6 = 55.17, so zone 55. A limit belongs to the zone east of it: 144
// gives exactly 55.
int zone_of(double longitude) { return static_cast<int>(std::floor((longitude + 186.0) / 6.0)); }

// Krüger's series (Karney, "Transverse Mercator with an accuracy of a few
// nanometers", J. Geodesy 85 (2011), eqs. (7)-(11) and (35)), to n^6.
GridPosition to_map_grid(Geographic point, int zone) {
    const double f = kGrs80.f;
    const double n = f / (2.0 - f);
    const double n2 = n * n, n3 = n2 * n, n4 = n3 * n, n5 = n4 * n, n6 = n5 * n;
    const double big_a = kGrs80.a / (1.0 + n) * (1.0 + n2 / 4.0 + n4 / 64.0 + n6 / 256.0);
    const std::array<double, 6> alpha{
        n / 2.0 - 2.0 * n2 / 3.0 + 5.0 * n3 / 16.0 + 41.0 * n4 / 180.0 - 127.0 * n5 / 288.0 + 7891.0 * n6 / 37800.0,
        13.0 * n2 / 48.0 - 3.0 * n3 / 5.0 + 557.0 * n4 / 1440.0 + 281.0 * n5 / 630.0 - 1983433.0 * n6 / 1935360.0,
        61.0 * n3 / 240.0 - 103.0 * n4 / 140.0 + 15061.0 * n5 / 26880.0 + 167603.0 * n6 / 181440.0,
        49561.0 * n4 / 161280.0 - 179.0 * n5 / 168.0 + 6601661.0 * n6 / 7257600.0,
        34729.0 * n5 / 80640.0 - 3418889.0 * n6 / 1995840.0,
        212378941.0 * n6 / 319334400.0};

    const double e = std::sqrt(f * (2.0 - f));
    const double phi = point.latitude * kRadiansPerDegree;
    // Longitude from the zone's central meridian, 147 degrees for zone 55. The zone is not checked
    // against the point, so a point can be projected in a neighbouring zone.
    const double omega = (point.longitude - (6.0 * zone - 183.0)) * kRadiansPerDegree;
    // Conformal latitude, as tan.
    const double t = std::sinh(std::atanh(std::sin(phi)) - e * std::atanh(e * std::sin(phi)));
    const double xi_prime = std::atan2(t, std::cos(omega));
    const double eta_prime = std::atanh(std::sin(omega) / std::sqrt(1.0 + t * t));
    // The sums start from copies because every term of the series needs the unchanged xi_prime and
    // eta_prime.
    double xi = xi_prime, eta = eta_prime;
    for (int j = 1; j <= 6; ++j) {
        xi += alpha[j - 1] * std::sin(2.0 * j * xi_prime) * std::cosh(2.0 * j * eta_prime);
        eta += alpha[j - 1] * std::cos(2.0 * j * xi_prime) * std::sinh(2.0 * j * eta_prime);
    }
    constexpr double k0 = 0.9996;
    // The false northing is added in both hemispheres: xi is 0 on the equator, giving 10,000,000,
    // and negative south of it.
    return {500000.0 + k0 * big_a * eta, 10000000.0 + k0 * big_a * xi, zone};
}

}  // namespace meltro::test::reference
