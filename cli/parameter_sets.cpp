#include "parameter_sets.h"

#include <array>

#include "meltro.h"
#include "national_sets.h"
#include "paths.h"

namespace meltro::cli {
namespace {

// Published values in the coordinate-frame convention of the library's
// rotation matrix: translations in metres, rotations in arc-seconds, scale in
// parts per million (GDA94 technical manual, as carried in the EPSG dataset:
// operations 1280, 15979, 1460, 1458, 1594 and 1595).
constexpr std::array<ParameterSet, 6> kSets{{
    {"AGD84 - GDA94 (National)", "National AGD84", "national-agd84",
     {-117.763, -51.510, 139.061, -0.292, -0.443, -0.277, -0.191}},
    {"AGD66 - GDA94 (National)", "National AGD66", "national-agd66",
     {-117.808, -51.536, 137.784, -0.303, -0.446, -0.234, -0.290}},
    {"AGD66 - GDA94 (Victoria/NSW)", "VIC/NSW AGD66", "vic-nsw",
     {-119.353, -48.301, 139.484, -0.415, -0.260, -0.437, -0.613}},
    {"AGD66 - GDA94 (A.C.T.)", "ACT AGD66", "act",
     {-129.193, -41.212, 130.730, -0.246, -0.374, -0.329, -2.955}},
    {"AGD66 - GDA94 (Tasmania)", "TAS AGD66", "tas",
     {-120.271, -64.543, 161.632, -0.217, 0.067, 0.129, 2.499}},
    {"AGD66 - GDA94 (N.T.)", "NT AGD66", "nt",
     {-124.133, -42.003, 137.400, 0.008, -0.557, -0.178, -1.854}},
}};

}  // namespace

std::span<const ParameterSet> parameter_sets() { return kSets; }

const ParameterSet& default_parameter_set() { return kSets.front(); }

const ParameterSet& national_set_for(std::string_view grid_from_system) {
    const auto name = common::national_set_name(grid_from_system);
    const ParameterSet* set = name ? find_parameter_set(*name) : nullptr;
    return set != nullptr ? *set : default_parameter_set();
}

const ParameterSet& parameter_set_for_run(const ParameterSet* asked, const std::string& grid) {
    if (asked != nullptr) return *asked;
    GridFileRecord record{};
    int32_t status = ST_OK;
    MELTRO_ReportGridProperties(grid.c_str(), file_type(grid).c_str(), &record, &status);
    // A grid that does not open fails the run on its own, with its message.
    return status > 0 ? default_parameter_set() : national_set_for(record.SYSTEM_F);
}

const ParameterSet* find_parameter_set(std::string_view name) {
    const std::string wanted = lower_case(name);
    for (const ParameterSet& set : kSets) {
        if (wanted == lower_case(set.name) || wanted == lower_case(set.sub_key) || wanted == set.alias)
            return &set;
    }
    return nullptr;
}

}  // namespace meltro::cli
