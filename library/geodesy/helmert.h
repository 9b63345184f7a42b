// The 7-parameter (Helmert) transformation of Cartesian coordinates between
// AGD and GDA94, and between GDA94 and GDA2020.
#pragma once

#include <cstdint>

#include "meltro.h"

namespace meltro {

// A set made ready for one direction: its rotation matrix, scale and
// shifts, worked out once for as many points as take it.  `direction` is
// the source datum as below.
class HelmertTransform {
public:
    HelmertTransform(const DatumParameters& parameters, std::int32_t direction);
    // X, Y, Z of the point are transformed.
    void apply(TransformPoint& point) const;

private:
    bool inverse_;
    double dx_, dy_, dz_, k_;
    double r11_, r12_, r13_, r21_, r22_, r23_, r31_, r32_, r33_;
};

// X, Y, Z of point are transformed; point.datum is the source datum:
// MELTRO_AGD (or any other value) applies the set as stated, MELTRO_GDA94
// (GDA94 to AGD) negates all seven parameters, MELTRO_GDA2020 (GDA2020 to
// GDA94) applies the exact inverse of the set.
void helmert_transform(TransformPoint& point, const DatumParameters& parameters);

// Each parameter first moved to the epoch, linearly in time:
// p + years * rate.  The negation or inversion for the way back applies to
// the moved set.
DatumParameters propagate(const DatumParameters& parameters, const DatumParameterRates& rates);

}  // namespace meltro
