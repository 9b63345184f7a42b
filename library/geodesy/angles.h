// Conversions between decimal degrees and the packed sexagesimal forms
// ("HP notation"): d.mmss (degrees, minutes, seconds) and d.mm (degrees and
// decimal minutes), each carried as one double with the sign of the angle.
#pragma once

#include <cstddef>
#include <string>

namespace meltro {

double degrees_to_packed_dms(double degrees);
double packed_dms_to_degrees(double packed);
double degrees_to_packed_dmin(double degrees);
double packed_dmin_to_degrees(double packed);

// The spaced text of a packed value: "-27 30 15.50000" (d.mmss) or
// "-27 30.2583333" (d.mm), cut from its nine-decimal form with no rounding
// or carry of its own.
std::string spaced_angle_text(double packed, bool minutes_only);

}  // namespace meltro
