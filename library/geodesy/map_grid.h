// Transverse Mercator map grid of the southern hemisphere: AMG 66/84 on the
// Australian National Spheroid and MGA 94 on GRS80, 6-degree UTM zones.
#pragma once

#include "meltro.h"
#include "meltro_zone.h"

namespace meltro {

inline constexpr double kCentralScaleFactor = 0.9996;
inline constexpr double kFalseEasting = 500000.0;
inline constexpr double kFalseNorthing = 10000000.0;
inline constexpr int kFirstZone = MELTRO_FIRST_OUTPUT_ZONE;
inline constexpr int kLastZone = MELTRO_LAST_OUTPUT_ZONE;

// Central meridian of zone z, degrees.
constexpr double central_meridian(double zone) { return 6.0 * zone - 183.0; }

// True for the zones a caller may force (47 to 58).
constexpr bool is_forced_zone(double zone) { return zone >= kFirstZone && zone <= kLastZone; }

// The zone a point is projected in: `zone` when it may be forced (47 to
// 58), otherwise the zone of the longitude.
double map_grid_zone(double zone, double longitude);

// latitude, longitude, zone -> easting, northing, zone.  A zone outside
// 47..58 is replaced by the zone of the point's longitude.
void geographic_to_grid(TransformPoint& point);
// easting, northing, zone -> latitude, longitude; the zone is kept.
void grid_to_geographic(TransformPoint& point);

}  // namespace meltro
