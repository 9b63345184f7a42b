// Comparison of a computed double with a value printed in a worked example:
// the value must print as exactly those digits.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace meltro::test {

// True when `value`, printed with as many decimals as `printed` shows, gives
// exactly `printed`: equal to the digits printed, neither more nor less.
inline ::testing::AssertionResult PrintsAs(double value, const char* printed) {
    const char* dot = std::strchr(printed, '.');
    const int decimals = dot == nullptr ? 0 : static_cast<int>(std::strlen(dot + 1));
    char text[512];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    if (std::string(text) == printed) return ::testing::AssertionSuccess();
    char full[64];
    std::snprintf(full, sizeof full, "%.17g", value);
    return ::testing::AssertionFailure() << "printed as " << text << " (" << full << "), expected "
                                         << printed;
}

}  // namespace meltro::test
