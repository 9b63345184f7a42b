#include "geodesy/angles.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>
#include <cstdio>
#include <string_view>

#include "geodesy/c_number_locale.h"
#include "text/printf_format.h"
#include "meltro.h"
#include "meltro_packed_angle.h"
#include "meltro_angle_text.h"

namespace meltro {
namespace {

// Every conversion works on |x| and gives the result the sign of x at the
// end; a negative zero is not negated.
double with_sign_of(double x, double magnitude) { return x < 0.0 ? -magnitude : magnitude; }

}  // namespace

// Decimal degrees and the packed sexagesimal forms of surveyors' calculators
// ("HP notation"): d.mmss = d + m / 100 + s / 10000, d.mm = d + m / 100.
// Method: plain sexagesimal arithmetic, on |x|, the sign put back last.
// Domain: any finite angle; a packed value names an angle only with its
// minutes and seconds digits below 60 (is_packed_dms, is_packed_dmin).
// Accuracy: packed and back returns angles from 0 to 180 degrees to
// 8.5e-14 degrees through d.mmss and 2.8e-14 through d.mm (measured);
// angles_test.cpp holds them to 1e-11.  The published worked values are
// rows of worked_values_test.cpp.
// Departures: the minutes are read as floor(c + 0.0001), so that binary
// rounding of a stored 27.3 still gives 30 minutes; seconds within 1e-9 of
// 60 carry into the minutes, and no further.
double degrees_to_packed_dms(double x) {
    const double a = std::fabs(x);
    const double d = std::floor(a);
    const double f = a - d;
    double m = std::floor(f * 60.0);
    double s = (f - m / 60.0) * 3600.0;
    // Seconds within 1e-9 of 60 carry into the minutes, never further: a
    // packed value may then hold 60 minutes, which the reverse conversion
    // reads as one whole degree.
    if (std::fabs(s - 60.0) < 1e-9) {
        m = m + 1.0;
        s = 0.0;
    }
    return with_sign_of(x, (m / 100.0 + d) + s / 10000.0);
}

// There are two conversions of packed d.mmss to degrees, this one and the
// file engine's record_dms_to_degrees (filetran/record_pipeline.h).  Both
// read the minutes as floor(c + 0.0001), but they add the three parts in
// another order, d + (seconds + minutes) here and (d + minutes) + seconds
// there, and so differ in the last bit (1 ulp, at most 2.8e-14 degrees) for
// a quarter of all inputs (measured on a million packed angles).  Each is
// kept as it is because outputs rest on its bits: with this order in the
// file engine, a run of 200,000 CSV points wrote 0.7 % of its records
// differently in decimal degrees (12 decimals), 0.25 % in HP notation and
// one easting of 200,000 on the map grid.  This order is MELTRO_DmstoDeg's,
// and so that of every caller that converts a typed or read angle through
// it: the desktop program's interactive computation and coordinate system
// dialog, the tool's point command and the RES file reader, whose positions
// must be those of MELTRO_DmstoDeg.  The formatted text, CSV and man files
// take the file engine's order.
double packed_dms_to_degrees(double x) {
    const double a = std::fabs(x);
    const double d = std::floor(a);
    const double c = (a - d) * 100.0;  // minutes, with the seconds as their fraction
    // 0.0001 absorbs binary representation error: a stored 27.3 must give
    // 30 minutes, not 29 and 99.99999 seconds.
    const double m = std::floor(c + 0.0001);
    return with_sign_of(x, d + ((c - m) * 100.0 / 3600.0 + m / 60.0));
}

double degrees_to_packed_dmin(double x) {
    const double a = std::fabs(x);
    const double d = std::floor(a);
    return with_sign_of(x, (a - d) * 0.6 + d);
}

double packed_dmin_to_degrees(double x) {
    const double a = std::fabs(x);
    const double d = std::floor(a);
    return with_sign_of(x, d + (a - d) * 100.0 / 60.0);
}

bool is_sexagesimal(double minutes, double seconds) {
    return minutes >= 0.0 && minutes < 60.0 && seconds >= 0.0 && seconds < 60.0;
}

// The rule is the installed header's, so that the tool and the desktop
// program refuse exactly the packed values the file engine refuses.
bool is_packed_dms(double x) { return meltro_is_packed_dms(x) != 0; }

bool is_packed_dmin(double x) { return meltro_is_packed_dmin(x) != 0; }

namespace {

// True when `value`, written with `decimals` decimals as printf writes it
// (rounded correctly, whatever the locale), reads 60 or more.
bool written_as_sixty_or_more(double value, int decimals) {
    if (!(value >= 59.0)) return false;
    if (value >= 60.0) return true;
    char text[64];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals);
    return written.ec == std::errc() && text[0] == '6';
}

}  // namespace

void carry_for_writing(double& degrees, double& minutes, double& seconds, int second_decimals) {
    if (written_as_sixty_or_more(seconds, second_decimals)) {
        seconds = std::max(0.0, seconds - 60.0);
        minutes += 1.0;
    }
    if (seconds < 0.0) seconds = 0.0;
    if (minutes >= 60.0) {
        minutes -= 60.0;
        degrees += 1.0;
    }
}

void carry_for_writing(double& degrees, double& minutes, int minute_decimals) {
    if (written_as_sixty_or_more(minutes, minute_decimals)) {
        minutes = std::max(0.0, minutes - 60.0);
        degrees += 1.0;
    }
    if (minutes < 0.0) minutes = 0.0;
}

void append_packed_angle(std::string& out, double packed, int width, int decimals, bool minutes_only) {
    std::string& text = out;
    const std::size_t start = text.size();
    append_fixed(text, packed, 0, decimals);
    // Room for the carry's one more degree digit, and its terminator.
    const std::size_t written = text.size() - start;
    text.append(2, '\0');
    const std::size_t carried = meltro_carry_packed_text(text.data() + start, written + 2, minutes_only ? 1 : 0);
    text.resize(start + (carried != 0 ? carried : written));
    if (const std::size_t length = text.size() - start; static_cast<int>(length) < width)
        text.insert(start, static_cast<std::size_t>(width) - length, ' ');
}

std::string spaced_angle_text(double packed, bool minutes_only) {
    // "%.9f" of the packed value, carried, by the exact formatter of the
    // points files (the C library's printf is several times slower here, on
    // every point of a file).  The angle is then put together in its own
    // string once: this runs twice for every point of a formatted text file.
    std::string text;
    append_packed_angle(text, packed, 0, 9, minutes_only);
    const std::size_t p = text.find('.');
    if (p == std::string::npos) return text;  // inf or nan: nothing to cut

    // Degrees, a space and the minutes, then the point and the decimals of
    // the minutes (seven), or a space, the seconds, the point and their
    // decimals (five).
    const std::string_view whole(text.data(), p);
    const char* const decimals = text.data() + p + 1;  // always nine digits
    std::string angle(whole.size() + (minutes_only ? 11 : 12), ' ');
    char* out = angle.data();
    out = std::copy(whole.begin(), whole.end(), out);
    *out++ = ' ';
    out = std::copy(decimals, decimals + 2, out);
    if (minutes_only) {
        *out++ = '.';
        std::copy(decimals + 2, decimals + 9, out);
    } else {
        *out++ = ' ';
        out = std::copy(decimals + 2, decimals + 4, out);
        *out++ = '.';
        std::copy(decimals + 4, decimals + 9, out);
    }
    return angle;
}

}  // namespace meltro

extern "C" {

MELTRO_API double MELTRO_DegtoDms(double degrees) { return meltro::degrees_to_packed_dms(degrees); }
MELTRO_API double MELTRO_DmstoDeg(double packed) { return meltro::packed_dms_to_degrees(packed); }
MELTRO_API double MELTRO_DegtoDmin(double degrees) { return meltro::degrees_to_packed_dmin(degrees); }
MELTRO_API double MELTRO_DmintoDeg(double packed) { return meltro::packed_dmin_to_degrees(packed); }

MELTRO_API void MELTRO_FormatDMS_String(char* buffer, int32_t size, double packed,
                                        int32_t minutes_only) {
    if (buffer == nullptr || size <= 0) return;
    try {
        const std::string text = meltro::spaced_angle_text(packed, minutes_only != 0);
        // Right-aligned in 17 characters; a small buffer gets a terminated,
        // truncated text.
        std::snprintf(buffer, static_cast<std::size_t>(size), "%17s", text.c_str());
    } catch (...) {
        buffer[0] = '\0';
    }
}

}  // extern "C"
