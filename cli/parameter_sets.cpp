/*
 * Holds the 7-parameter sets in one table and chooses among them by name or by the datum a grid
 * transforms from. Whatever cannot be matched to a grid's datum falls back to the first set.
 */
#include "parameter_sets.h"

#include <vector>

#include "meltro.h"
#include "national_sets.h"
#include "paths.h"
#include "published_sets.h"

namespace meltro::cli {
namespace {

const std::vector<ParameterSet>& sets() {
    // Built on first use and not changed afterwards, so the references and pointers handed out,
    // such as the one kept in PointResult, stay valid.
    static const std::vector<ParameterSet> table = [] {
        std::vector<ParameterSet> built;
        for (const common::PublishedSet& set : common::published_sets())
            built.push_back({set.name, set.sub_key, set.alias, common::parameters_of(set)});
        return built;
    }();
    return table;
}

}  // namespace

std::span<const ParameterSet> parameter_sets() { return sets(); }

// Needs a table that is not empty.
const ParameterSet& default_parameter_set() { return sets().front(); }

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
    for (const ParameterSet& set : sets()) {
        // The alias is compared as it stands, so aliases in the table must be in lower case to be
        // found.
        if (wanted == lower_case(set.name) || wanted == lower_case(set.sub_key) || wanted == set.alias)
            return &set;
    }
    return nullptr;
}

}  // namespace meltro::cli
