// The six published 7-parameter sets from AGD to GDA94, as the GDA94
// technical manual gives them (carried in the EPSG dataset as operations
// 1280, 15979, 1460, 1458, 1594 and 1595): translations in metres, rotations
// in arc-seconds in the coordinate-frame convention of the library's rotation
// matrix, scale in parts per million.  One table for the tool, the desktop
// program and the settings key the installation writes.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "meltro.h"

namespace meltro::common {

struct PublishedSet {
    std::string_view name;     // as the user sees it: "AGD66 - GDA94 (National)"
    std::string_view sub_key;  // where the desktop program's settings key keeps it: "National AGD66"
    std::string_view alias;    // the tool's short name: "national-agd66"
    // DX, DY, DZ, RX, RY, RZ, SC as published, digit for digit.
    std::array<std::string_view, 7> values;
};

// The names of the seven values, in the order of `values`.
inline constexpr std::array<std::string_view, 7> kParameterNames = {"DX", "DY", "DZ", "RX", "RY", "RZ", "SC"};

// All six, in the order the desktop program lists them; the first is the
// set used when no other can be.
std::span<const PublishedSet> published_sets();

// The set of this exact name; none for any other name.
const PublishedSet* find_published_set(std::string_view name);

// A value as the library takes it: the text read exactly (the nearest
// double, whatever the locale), blanks around it and a leading "+" allowed;
// none for a text that is not wholly a number (a damaged settings key).
std::optional<double> parameter_value(std::string_view text);
DatumParameters parameters_of(const PublishedSet& set);

}  // namespace meltro::common
