#include "geodesy/angles.h"

#include <cmath>
#include <cstdio>

#include "geodesy/c_number_locale.h"
#include "meltro.h"

namespace meltro {
namespace {

// Every conversion works on |x| and gives the result the sign of x at the
// end; a negative zero is not negated.
double with_sign_of(double x, double magnitude) { return x < 0.0 ? -magnitude : magnitude; }

}  // namespace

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

std::string spaced_angle_text(double packed, bool minutes_only) {
    const CNumberLocale decimal_point;
    char fixed[400];  // "%.9f" of the largest double is 320 characters
    std::snprintf(fixed, sizeof fixed, "%.9f", packed);
    const std::string text(fixed);
    const std::size_t p = text.find('.');
    if (p == std::string::npos) return text;  // inf or nan: nothing to cut

    const std::string degrees = text.substr(0, p);
    const std::string decimals = text.substr(p + 1);  // always nine digits
    if (minutes_only) return degrees + ' ' + decimals.substr(0, 2) + '.' + decimals.substr(2);
    return degrees + ' ' + decimals.substr(0, 2) + ' ' + decimals.substr(2, 2) + '.' +
           decimals.substr(4);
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
