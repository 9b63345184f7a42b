// The accuracy, in metres, of a point that has none: one moved by a
// 7-parameter set or by the GDA94 - GDA2020 similarity rather than through a
// grid. The records of the C interface carry it as -1000, and every writer
// shows it as "----".
#pragma once

namespace meltro::common {

inline constexpr double kNoAccuracy = -1000.0;

}  // namespace meltro::common
