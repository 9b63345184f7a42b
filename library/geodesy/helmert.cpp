#include "geodesy/helmert.h"

#include <cmath>

#include "geodesy/constants.h"

namespace meltro {

// Conformal 7-parameter transformation, coordinate-frame rotation convention
// (GDA94 Technical Manual, 7-parameter similarity transformation):
//   [X']       [ cy cz             cy sz             -sy   ] [X]   [dx]
//   [Y'] = k * [ sx sy cz - cx sz  sx sy sz + cx cz  sx cy ] [Y] + [dy]
//   [Z']       [ cx sy cz + sx sz  cx sy sz - sx cz  cx cy ] [Z]   [dz]
// with k = 1 + scale / 10^6 and the full trigonometric functions (no
// small-angle approximation).  Datum 1 negates the seven parameters, as the
// published AGD sets are used in reverse; the matrix is not inverted.  Datum
// 2 (GDA2020 to GDA94) is the exact inverse: the matrix R is a product of
// three rotations, so R^-1 = R^T and X = R^T (X' - d) / k.
void helmert_transform(TransformPoint& point, const DatumParameters& parameters) {
    const bool inverse = point.datum == 2;
    const double sign = point.datum == 1 ? -1.0 : 1.0;
    const double dx = sign * parameters.dx;
    const double dy = sign * parameters.dy;
    const double dz = sign * parameters.dz;
    const double rx = sign * parameters.rx * kArcSecond;
    const double ry = sign * parameters.ry * kArcSecond;
    const double rz = sign * parameters.rz * kArcSecond;
    const double k = 1.0 + sign * parameters.scale / 1000000.0;

    const double sx = std::sin(rx), cx = std::cos(rx);
    const double sy = std::sin(ry), cy = std::cos(ry);
    const double sz = std::sin(rz), cz = std::cos(rz);

    const double r11 = cy * cz, r12 = cy * sz, r13 = -sy;
    const double r21 = sx * sy * cz - cx * sz, r22 = sx * sy * sz + cx * cz, r23 = sx * cy;
    const double r31 = cx * sy * cz + sx * sz, r32 = cx * sy * sz - sx * cz, r33 = cx * cy;

    if (inverse) {
        const double x = (point.coordinate1 - dx) / k;
        const double y = (point.coordinate2 - dy) / k;
        const double z = (point.coordinate3 - dz) / k;
        point.coordinate1 = r11 * x + r21 * y + r31 * z;
        point.coordinate2 = r12 * x + r22 * y + r32 * z;
        point.coordinate3 = r13 * x + r23 * y + r33 * z;
        return;
    }
    const double x = point.coordinate1;
    const double y = point.coordinate2;
    const double z = point.coordinate3;
    point.coordinate1 = (r11 * x + r12 * y + r13 * z) * k + dx;
    point.coordinate2 = (r21 * x + r22 * y + r23 * z) * k + dy;
    point.coordinate3 = (r31 * x + r32 * y + r33 * z) * k + dz;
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
