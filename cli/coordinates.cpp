/*
 * Turns typed text into numbers and numbers back into text. When reading an angle, the text is
 * split into words, each word must pass parse_number, and separated fields are checked and packed
 * into one d.mmss or d.mm value. Writing starts from that packed value, or from decimal degrees,
 * and gives either the packed number or spaced fields. Unusable text comes back from parse_number
 * as an empty optional, which parse_angle turns into an exception quoting what was typed.
 */
#include "coordinates.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "meltro.h"
#include "meltro_angle_text.h"
#include "meltro_packed_angle.h"
#include "no_accuracy.h"

namespace meltro::cli {
namespace {

// printf-style formatting of one number.
std::string printed(const char* format, int precision, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, precision, value);
    return text;
}

// Blank text gives an empty list. The views point into the caller's characters and must not
// outlive them.
std::vector<std::string_view> words_of(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
        const std::size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
        if (i > start) words.push_back(text.substr(start, i - start));
    }
    return words;
}

}  // namespace

std::optional<double> parse_number(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // std::from_chars accepts a minus sign but no plus, so a leading plus is dropped first.
    if (text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing characters, as in "12m"; the finite check refuses "inf" and
    // "nan", which from_chars reads as numbers.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

double parse_angle(std::string_view text, int32_t format) {
    const std::vector<std::string_view> words = words_of(text);
    std::string quoted = "'";
    quoted.append(text).append("'");
    if (words.size() == 1) {
        const std::optional<double> value = parse_number(words[0]);
        if (!value) throw std::invalid_argument(quoted + " is not a number");
        // The minutes and seconds of a packed angle are its decimals, two
        // digits each: -33.8688 would be 86 minutes and 88 seconds, the
        // slip of a d.mmss typed for decimal degrees.
        if (format == kDms && !meltro_is_packed_dms(*value))
            throw std::invalid_argument(quoted + " is no angle in d.mmss (HP notation): its minutes (the first two "
                                                 "decimals) and seconds (the next two) must each be below 60");
        if (format == kDmin && !meltro_is_packed_dmin(*value))
            throw std::invalid_argument(quoted + " is no angle in d.mm (HP notation): its minutes (the first two "
                                                 "decimals) must be below 60");
        return *value;
    }
    // Single words have returned or thrown by now, so decimal degrees are refused here whatever
    // the count, and so is blank text.
    const std::size_t fields = format == kDms ? 3 : format == kDmin ? 2 : 1;
    if (words.size() != fields) {
        if (format == kDegrees) throw std::invalid_argument(quoted + ": decimal degrees are one number");
        throw std::invalid_argument(quoted + ": give the angle as one number in HP notation or as " +
                                    (format == kDms ? "\"d mm ss.s\"" : "\"d mm.m\"") + " in quotes");
    }
    std::vector<double> values;
    for (std::string_view word : words) {
        const std::optional<double> value = parse_number(word);
        if (!value) throw std::invalid_argument(quoted + ": '" + std::string(word) + "' is not a number");
        values.push_back(*value);
    }
    const double degrees = values[0];
    if (degrees != std::floor(degrees)) throw std::invalid_argument(quoted + ": the degrees must be whole");
    // With seconds to follow, the minutes must be whole; in d mm.m they carry the fraction, as in
    // "30.2583".
    if (values[1] < 0 || values[1] >= 60 || (format == kDms && values[1] != std::floor(values[1])))
        throw std::invalid_argument(quoted + ": the minutes must be " +
                                    (format == kDms ? "a whole number " : "") + "from 0 to below 60");
    if (format == kDms && (values[2] < 0 || values[2] >= 60))
        throw std::invalid_argument(quoted + ": the seconds must be from 0 to below 60");
    // The sign belongs to the whole angle; it is typed on the degrees, which
    // may be "-0".
    const bool negative = words[0].front() == '-';
    // Fields are added to the magnitude and the sign is put back last: "-27 30 15.5" gives 27 +
    // 0.30 + 0.00155 = 27.30155, returned as -27.30155.
    double packed = std::fabs(degrees) + values[1] / 100.0;
    if (format == kDms) packed += values[2] / 10000.0;
    return negative ? -packed : packed;
}

std::string format_angle(double value, int32_t format, bool hp) {
    if (format == kDegrees) return printed("%.*f", 11, value);
    if (hp) {
        // Carried where the written digits reach 60: never "-27.60000000000".
        char text[64];
        // Packed minutes and seconds take four decimals, minutes alone two, so 11 and 9 both leave
        // seven decimals for the last field.
        std::snprintf(text, sizeof text, "%.*f", format == kDms ? 11 : 9, value);
        (void)meltro_carry_packed_text(text, sizeof text, format == kDmin ? 1 : 0);
        return text;
    }
    char text[50];
    MELTRO_FormatDMS_String(text, static_cast<int32_t>(sizeof text), value, format == kDmin ? 1 : 0);
    std::string_view spaced(text);
    while (!spaced.empty() && spaced.front() == ' ') spaced.remove_prefix(1);
    return std::string(spaced);
}

std::string format_metres(double metres) { return printed("%.*f", 3, metres); }

std::string format_accuracy(double metres) {
    // Tested before formatting, since the marker would otherwise be printed as if it were a
    // measured accuracy.
    if (metres == common::kNoAccuracy) return "----";
    return printed("%.*f", 2, metres);
}

}  // namespace meltro::cli
