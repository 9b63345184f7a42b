// The six 7-parameter sets (AGD to GDA94) the tool carries, by the names the
// desktop program shows.  A point outside the distortion grid is moved by
// the chosen set.
#pragma once

#include <span>
#include <string_view>

#include "meltro.h"

namespace meltro::cli {

struct ParameterSet {
    std::string_view name;     // as shown to the user, e.g. "AGD66 - GDA94 (National)"
    std::string_view sub_key;  // the settings sub-key of the desktop program, e.g. "National AGD66"
    std::string_view alias;    // a short name for the command line, e.g. "national-agd66"
    DatumParameters values;
};

// All six, in the order the desktop program lists them; the first is the
// default set of the desktop program.
std::span<const ParameterSet> parameter_sets();
const ParameterSet& default_parameter_set();

// The national set of the datum a grid transforms from: "AGD66 - GDA94
// (National)" for a grid whose SYSTEM_F is AGD66 (the bundled grid), else
// "AGD84 - GDA94 (National)".
const ParameterSet& national_set_for(std::string_view grid_from_system);

// The set a run uses: the one asked for with --params, or else the national
// set that matches the grid, so that points outside an AGD66 grid are not
// moved with AGD84 parameters.
const ParameterSet& parameter_set_for_run(const ParameterSet* asked, const std::string& grid);

// The set with this name, sub-key or alias (letter case ignored); null when
// there is none.
const ParameterSet* find_parameter_set(std::string_view name);

}  // namespace meltro::cli
