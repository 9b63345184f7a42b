// The 7-parameter (Helmert) transformation of Cartesian coordinates between
// AGD and GDA94, and between GDA94 and GDA2020.
#pragma once

#include "meltro.h"

namespace meltro {

// X, Y, Z of point are transformed; point.datum is the source datum: 0
// applies the set as stated, 1 (GDA94 to AGD) negates all seven parameters,
// 2 (GDA2020 to GDA94) applies the exact inverse of the set.
void helmert_transform(TransformPoint& point, const DatumParameters& parameters);

// Each parameter first moved to the epoch: p + years * rate.
DatumParameters propagate(const DatumParameters& parameters, const DatumParameterRates& rates);

}  // namespace meltro
