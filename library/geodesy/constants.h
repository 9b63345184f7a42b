// Numerical constants shared by every geodetic computation of the library.
#pragma once

namespace meltro {

// The library converts angles with this rounded value of pi, not the full
// constant: results are defined by it, and changing it moves coordinates in
// the last digits that stored files and callers compare against.
inline constexpr double kPi = 3.14159265359;

// One arc-second in radians: kPi / 648000.
inline constexpr double kArcSecond = 4.848136811095679e-06;

// Arc-seconds per radian: 648000 / kPi.
inline constexpr double kSecondsPerRadian = 206264.80624708277;

inline double degrees_to_radians(double degrees) { return degrees * kPi / 180.0; }
inline double radians_to_degrees(double radians) { return radians / kPi * 180.0; }

}  // namespace meltro
