// Numerical constants shared by every geodetic computation of the library.
#pragma once

namespace meltro {

// The library converts angles with this rounded value of pi, not the full
// constant: results are defined by it, and changing it moves coordinates in
// the last digits that stored files and callers compare against.  It lies
// 2.07e-13 above pi (6.6e-14 of it).  Measured effects: the map grid moves
// by at most 0.3 micrometres against the true pi; geographic to Cartesian
// and back returns longitudes beyond 90 degrees east or west 1.2e-11 degrees
// off, where kPi is added to an arctangent of the true pi; and a latitude of
// exactly 90 degrees lies just beyond the pole, its cosine -1.0e-13 (see
// cartesian_to_geographic).
inline constexpr double kPi = 3.14159265359;

// One arc-second in radians: kPi / 648000.
inline constexpr double kArcSecond = 4.848136811095679e-06;

// Arc-seconds per radian: 648000 / kPi.
inline constexpr double kSecondsPerRadian = 206264.80624708277;

inline double degrees_to_radians(double degrees) { return degrees * kPi / 180.0; }
inline double radians_to_degrees(double radians) { return radians / kPi * 180.0; }

}  // namespace meltro
