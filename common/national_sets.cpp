/*
 * Recognises an AGD datum by the first characters of a grid's system or a set's name, and picks
 * the national set from it.
 */
#include "national_sets.h"

namespace meltro::common {

namespace {

std::optional<std::string_view> agd_datum_at_start(std::string_view text) {
    // The view returned is of the literal, so it outlives `text`.
    for (std::string_view datum : {std::string_view("AGD66"), std::string_view("AGD84")})
        if (text.starts_with(datum)) return datum;
    return std::nullopt;
}

}  // namespace

std::optional<std::string_view> grid_datum(std::string_view grid_from_system) {
    return agd_datum_at_start(grid_from_system);
}

std::optional<std::string_view> set_datum(std::string_view set_name) { return agd_datum_at_start(set_name); }

std::optional<std::string_view> national_set_name(std::string_view grid_from_system) {
    const auto datum = grid_datum(grid_from_system);
    if (!datum) return std::nullopt;
    // Only two datums get here; a third would need its own branch.
    return *datum == "AGD66" ? std::string_view("AGD66 - GDA94 (National)")
                             : std::string_view("AGD84 - GDA94 (National)");
}

}  // namespace meltro::common
