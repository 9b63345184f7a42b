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

// Minutes and seconds that can belong to an angle: each from 0 up to, but
// not including, 60.  Typed values are exact, so no tolerance applies.
bool is_sexagesimal(double minutes, double seconds);

// Whether a packed value names an angle: its minutes digits below 60 and,
// for d.mmss, its seconds digits below 60.  -33.8688 is no d.mmss angle
// (86 minutes, 88 seconds).  The minutes are read as the conversions read
// them (floor(c + 0.0001), which absorbs binary rounding), and seconds
// within 1e-9 of 60 are taken for the 60 that binary rounding made of them:
// 59.99999999 seconds is an angle, 60 is not.
bool is_packed_dms(double packed);
bool is_packed_dmin(double packed);

// Degrees, minutes and seconds (magnitudes) made ready to be written with
// `second_decimals` decimals of seconds: seconds that round to 60 there
// become 0 and a minute more, 60 minutes become a degree more, and a
// rounding error below zero is zero.  No angle is written with 60 seconds
// or 60 minutes.
void carry_for_writing(double& degrees, double& minutes, double& seconds, int second_decimals);

// The same for degrees and decimal minutes, the minutes written with
// `minute_decimals` decimals.
void carry_for_writing(double& degrees, double& minutes, int minute_decimals);

// "%*.*f" of a packed value (d.mmss, or d.mm when `minutes_only`), with
// `width` and `decimals`, carried where the written digits reach 60: never
// "153.596000000" (59' 60"), but "154.000000000".
void append_packed_angle(std::string& out, double packed, int width, int decimals, bool minutes_only);

// The spaced text of a packed value: "-27 30 15.50000" (d.mmss) or
// "-27 30.2583333" (d.mm), cut from its nine-decimal form.  Seconds (or
// minutes) that the nine decimals round to 60 are carried into the minutes
// and degrees, and so are minutes of 60: "27 59 60.00000" is written
// "28 00 00.00000".
std::string spaced_angle_text(double packed, bool minutes_only);

}  // namespace meltro
