/*
 * Reads typed angles into signed degrees, checks that four limits form a region, and prints an
 * angle back as degrees, minutes and seconds. parse_angle collects up to three numbers and a sign
 * or hemisphere letter in one left-to-right scan, and only then checks them together and adds them
 * up. Text that breaks a rule gives none, without a reason, while region_problem puts its reason
 * in words. The three functions share no state.
 */
#include "region.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "c_numbers.h"

namespace meltro::extract {

std::optional<double> parse_angle(std::string_view text, AngleKind kind) {
    const char positive = kind == AngleKind::Latitude ? 'N' : 'E';
    const char negative = kind == AngleKind::Latitude ? 'S' : 'W';
    const double limit = kind == AngleKind::Latitude ? 90.0 : 180.0;

    std::vector<double> parts;
    int sign = 0;          // from a leading minus or plus
    int hemisphere = 0;    // from a letter
    bool number_allowed = true;
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (std::isspace(c) || c == ':' || c == '\'' || c == '"') { ++i; continue; }
        if (text.compare(i, 2, "\xC2\xB0") == 0) { i += 2; continue; }  // the degree sign in UTF-8
        const char upper = static_cast<char>(std::toupper(c));
        // The letter may stand before, between or after the numbers, but only once; a letter of
        // the other axis falls through to the digit test and gives none.
        if (upper == positive || upper == negative) {
            if (hemisphere != 0) return std::nullopt;
            hemisphere = upper == positive ? 1 : -1;
            ++i;
            continue;
        }
        // Counts only ahead of the first number: in 37-48 the minus reaches the digit test and
        // gives none.
        if ((c == '-' || c == '+') && parts.empty() && sign == 0) {
            sign = c == '-' ? -1 : 1;
            ++i;
            continue;
        }
        if (!(std::isdigit(c) || c == '.') || !number_allowed || parts.size() == 3) return std::nullopt;
        // Digits and at most one decimal point, read in the "C" locale.
        std::size_t end = i;
        while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.')) ++end;
        const std::string number(text.substr(i, end - i));
        char* stop = nullptr;
        const double value = strtod_l(number.c_str(), &stop, common::c_numeric_locale());
        // The whole run must be one number: 1.2.3 stops after 1.2 and a lone point reads nothing,
        // so both give none.
        if (stop != number.c_str() + number.size()) return std::nullopt;
        parts.push_back(value);
        i = end;
    }
    if (parts.empty() || (sign != 0 && hemisphere != 0)) return std::nullopt;
    // Only the last part may carry decimals; minutes and seconds are below 60.
    for (std::size_t k = 0; k + 1 < parts.size(); ++k)
        if (parts[k] != std::floor(parts[k])) return std::nullopt;
    for (std::size_t k = 1; k < parts.size(); ++k)
        if (parts[k] >= 60.0) return std::nullopt;
    double degrees = parts[0];
    if (parts.size() > 1) degrees += parts[1] / 60.0;
    if (parts.size() > 2) degrees += parts[2] / 3600.0;
    // Applied to the finished sum, so minutes and seconds move away from zero: 37 48 49 S is 37 +
    // 0.8 + 0.013611, then -37.813611.
    if (sign < 0 || hemisphere < 0) degrees = -degrees;
    if (!std::isfinite(degrees) || std::fabs(degrees) > limit) return std::nullopt;
    return degrees;
}

std::optional<std::string> region_problem(const Region& r) {
    for (double latitude : {r.north, r.south})
        if (!std::isfinite(latitude) || std::fabs(latitude) > 90.0) return "A latitude limit lies outside -90 to 90 degrees.";
    for (double longitude : {r.west, r.east})
        if (!std::isfinite(longitude) || std::fabs(longitude) > 180.0)
            return "A longitude limit lies outside -180 to 180 degrees.";
    if (!(r.north > r.south)) return "The north limit must lie north of the south limit.";
    // A west limit of 170 with an east limit of -170 is refused: a region cannot run across the
    // 180 degree meridian.
    if (!(r.east > r.west)) return "The west limit must lie west of the east limit.";
    return std::nullopt;
}

std::string angle_text(double degrees, AngleKind kind) {
    const char hemisphere = kind == AngleKind::Latitude ? (degrees < 0 ? 'S' : 'N') : (degrees < 0 ? 'W' : 'E');
    // Whole seconds to four decimals, carried into minutes and degrees.
    long long tenth_millis = std::llround(std::fabs(degrees) * 3600.0 * 10000.0);
    // Rounding came before the split, so seconds never print as 60.0000. 37.8136 gives 1361289600
    // units: 37 degrees, 48 minutes and 489600 left, printed as 48.9600.
    const long long whole_degrees = tenth_millis / (3600LL * 10000);
    tenth_millis -= whole_degrees * 3600LL * 10000;
    const long long minutes = tenth_millis / (60LL * 10000);
    tenth_millis -= minutes * 60LL * 10000;
    const common::CNumbers c_numbers;
    char text[64];
    std::snprintf(text, sizeof text, "%lld %02lld %07.4f %c", whole_degrees, minutes,
                  static_cast<double>(tenth_millis) / 10000.0, hemisphere);
    return text;
}

}  // namespace meltro::extract
