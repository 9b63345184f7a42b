// The region to extract: north, south, west and east limits in degrees
// (latitudes positive north, longitudes positive east), as a surveyor types
// them: decimal degrees, or degrees, minutes and seconds.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace meltro::extract {

struct Region {
    double north = 0, south = 0, west = 0, east = 0;
};

enum class AngleKind { Latitude, Longitude };

// Reads "-37.8136", "37 48 49 S", "-37 48 49.0", "144°57'47\"E" or
// "144:57:47.5".  A hemisphere letter (N or S for a latitude, E or W for a
// longitude) may stand instead of a sign.  None when the text is no such
// angle or lies outside -90..90 (latitude) or -180..180 (longitude).
std::optional<double> parse_angle(std::string_view text, AngleKind kind);

// Why the limits make no region (north not north of south, west not west of
// east, a limit out of range), or none when they do.
std::optional<std::string> region_problem(const Region& region);

// A limit written back as degrees, minutes and seconds ("37 48 49.0000 S").
std::string angle_text(double degrees, AngleKind kind);

}  // namespace meltro::extract
