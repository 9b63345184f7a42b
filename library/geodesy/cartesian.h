// Geographic coordinates and Earth-centred Cartesian coordinates on one
// ellipsoid.
#pragma once

#include "meltro.h"

namespace meltro {

// latitude, longitude (degrees), height (m) -> X, Y, Z (m), on the ellipsoid of point.datum
void geographic_to_cartesian(TransformPoint& point);
// X, Y, Z (m) -> latitude, longitude (degrees), height (m)
void cartesian_to_geographic(TransformPoint& point);

}  // namespace meltro
