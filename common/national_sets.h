// Which published 7-parameter set belongs to which AGD datum.  Points outside
// a distortion grid are moved by a 7-parameter set, and the set must be the
// one for the datum the grid itself moves from: an AGD66 point moved with the
// AGD84 set lands about a metre from where the grid's neighbourhood puts it.
#pragma once

#include <optional>
#include <string_view>

namespace meltro::common {

// The national set of the datum a grid moves from, by the grid's SYSTEM_F
// ("AGD66", "AGD84", blank-padded to 8): "AGD66 - GDA94 (National)" or
// "AGD84 - GDA94 (National)"; none for any other datum.
std::optional<std::string_view> national_set_name(std::string_view grid_from_system);

// The AGD datum a set moves from, by its name ("AGD66 - GDA94 (Tasmania)"
// moves AGD66): "AGD66" or "AGD84", none for a name of neither.
std::optional<std::string_view> set_datum(std::string_view set_name);

// The AGD datum of a grid's SYSTEM_F, as set_datum gives it.
std::optional<std::string_view> grid_datum(std::string_view grid_from_system);

}  // namespace meltro::common
