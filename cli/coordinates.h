// Coordinates as typed on the command line and as printed: numbers, angles in
// the three geographic formats, metres and accuracies.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "transform_options.h"

namespace meltro::cli {

// A whole text that is one finite decimal number ("-27.3015", "6958183.184");
// none for anything else.
std::optional<double> parse_number(std::string_view text);

// A typed latitude or longitude in the given format.  Either one number (in
// HP notation, d.mmss or d.mm, or decimal degrees) or, for d mm ss and d mm.mm,
// the separated fields in one word: "-27 30 15.5" or "-27 30.2583".  The
// result is the value as the format packs it (d.mmss, d.mm or degrees), with
// the sign of the typed text.  Throws std::invalid_argument with a message
// for text that is no angle, such as a packed d.mmss or d.mm number whose
// minutes or seconds are 60 or more (-33.8688, -33.6).
double parse_angle(std::string_view text, int32_t format);

// An angle in its output form (packed d.mmss, d.mm, or decimal degrees):
// separated fields ("-27 30 15.50000", "-27 30.2583333") unless `hp` asks for
// the packed number, which then carries the precision of the desktop
// program's output (seconds or minutes to seven decimals, degrees to eleven).
std::string format_angle(double value, int32_t format, bool hp);

// Easting or northing in metres, to the millimetre.
std::string format_metres(double metres);

// An accuracy in metres ("0.05"), or "----" when there is none (-1000).
std::string format_accuracy(double metres);

}  // namespace meltro::cli
