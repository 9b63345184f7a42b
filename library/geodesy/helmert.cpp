#include "geodesy/helmert.h"

#include <cmath>

#include "geodesy/constants.h"

namespace meltro {

// Conformal 7-parameter (Helmert, Bursa-Wolf) transformation of
// Earth-centred Cartesian coordinates, coordinate-frame rotation convention.
// Source: the Coordinate Frame rotation method (EPSG method 1032) of IOGP
// Geomatics Guidance Note 7, part 2, "Coordinate Conversions and
// Transformations including Formulas".  The AGD to GDA94 sets published in
// the Geocentric Datum of Australia Technical Manual and the GDA94 to
// GDA2020 similarity (EPSG 8048) state their rotations in this convention.
//   [X']       [ cy cz             cy sz             -sy   ] [X]   [dx]
//   [Y'] = k * [ sx sy cz - cx sz  sx sy sz + cx cz  sx cy ] [Y] + [dy]
//   [Z']       [ cx sy cz + sx sz  cx sy sz - sx cz  cx cy ] [Z]   [dz]
// with k = 1 + scale / 10^6, sx = sin rx, cx = cos rx and so on.
// In: X, Y, Z (m); translations in metres, rotations in arc-seconds, scale
// in parts per million.  Out: X, Y, Z (m).
// Domain: any point and any rotation (the full matrix needs no small
// angles).
// Accuracy: the arithmetic of the matrix, which helmert_test.cpp checks to
// 1e-6 m against the product of the three axis rotations.
// Departures:
// - The full trigonometric functions instead of the source's small-angle
//   matrix [1 rz -ry; -rz 1 rx; ry -rx 1]: over Australia the two differ by
//   0.029 mm for the national AGD84 set and 0.0003 mm for the GDA2020
//   similarity (measured).
// - Datum MELTRO_GDA94 negates the seven parameters, as the published AGD
//   sets are used in reverse; the matrix is not inverted.  The set as
//   stated and then negated returns points over Australia to within 0.55 mm
//   for the national AGD84 set and 0.0002 mm for the similarity (measured);
//   helmert_test.cpp holds one point to under 1 mm.
// - Datum MELTRO_GDA2020 (GDA2020 to GDA94) is the exact inverse: the matrix
//   R is a product of three rotations, so R^-1 = R^T and X = R^T (X' - d) /
//   k.  The set as stated and then inverted returns points to 2.1e-9 m
//   (measured); helmert_test.cpp holds them to 1e-8 m.
// - Arc-seconds become radians with kArcSecond, from the rounded kPi.
HelmertTransform::HelmertTransform(const DatumParameters& parameters, std::int32_t direction)
    : inverse_(direction == MELTRO_GDA2020) {
    const double sign = direction == MELTRO_GDA94 ? -1.0 : 1.0;
    dx_ = sign * parameters.dx;
    dy_ = sign * parameters.dy;
    dz_ = sign * parameters.dz;
    const double rx = sign * parameters.rx * kArcSecond;
    const double ry = sign * parameters.ry * kArcSecond;
    const double rz = sign * parameters.rz * kArcSecond;
    k_ = 1.0 + sign * parameters.scale / 1000000.0;

    const double sx = std::sin(rx), cx = std::cos(rx);
    const double sy = std::sin(ry), cy = std::cos(ry);
    const double sz = std::sin(rz), cz = std::cos(rz);

    r11_ = cy * cz, r12_ = cy * sz, r13_ = -sy;
    r21_ = sx * sy * cz - cx * sz, r22_ = sx * sy * sz + cx * cz, r23_ = sx * cy;
    r31_ = cx * sy * cz + sx * sz, r32_ = cx * sy * sz - sx * cz, r33_ = cx * cy;
}

void HelmertTransform::apply(TransformPoint& point) const {
    if (inverse_) {
        const double x = (point.coordinate1 - dx_) / k_;
        const double y = (point.coordinate2 - dy_) / k_;
        const double z = (point.coordinate3 - dz_) / k_;
        point.coordinate1 = r11_ * x + r21_ * y + r31_ * z;
        point.coordinate2 = r12_ * x + r22_ * y + r32_ * z;
        point.coordinate3 = r13_ * x + r23_ * y + r33_ * z;
        return;
    }
    const double x = point.coordinate1;
    const double y = point.coordinate2;
    const double z = point.coordinate3;
    point.coordinate1 = (r11_ * x + r12_ * y + r13_ * z) * k_ + dx_;
    point.coordinate2 = (r21_ * x + r22_ * y + r23_ * z) * k_ + dy_;
    point.coordinate3 = (r31_ * x + r32_ * y + r33_ * z) * k_ + dz_;
}

void helmert_transform(TransformPoint& point, const DatumParameters& parameters) {
    HelmertTransform(parameters, point.datum).apply(point);
}

DatumParameters propagate(const DatumParameters& p, const DatumParameterRates& r) {
    return DatumParameters{p.dx + r.years * r.dx, p.dy + r.years * r.dy,
                           p.dz + r.years * r.dz, p.rx + r.years * r.rx,
                           p.ry + r.years * r.ry, p.rz + r.years * r.rz,
                           p.scale + r.years * r.scale};
}

}  // namespace meltro

extern "C" {

MELTRO_API void MELTRO_DatumTran(TransformPoint* point, const DatumParameters* parameters) {
    if (point == nullptr || parameters == nullptr) return;
    meltro::helmert_transform(*point, *parameters);
}

MELTRO_API void MELTRO_DatumTranV(TransformPoint* point, const DatumParameters* parameters,
                                  const DatumParameterRates* rates) {
    if (point == nullptr || parameters == nullptr || rates == nullptr) return;
    meltro::helmert_transform(*point, meltro::propagate(*parameters, *rates));
}

}  // extern "C"
