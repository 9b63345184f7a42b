/*
 * Finds the seven Helmert parameters for a set name, from the settings key or from the built-in
 * table, and matches sets to grids by their datum. lookUpParameterSet is the way in for a
 * computation: it tries readSet and falls back on one of the two builtInParameters. The names,
 * values and datum rules come from meltro::common, so this code adds the choice of source and the
 * messages.
 */
#include "grid/parameter_sets.h"

#include <optional>

#include "national_sets.h"
#include "shell/message_service.h"
#include "shell/registry.h"

namespace brelka {

std::span<const PublishedParameterSet> publishedParameterSets() { return meltro::common::published_sets(); }

std::optional<std::string> nationalSetFor(const std::string& gridFromSystem) {
    const auto name = meltro::common::national_set_name(gridFromSystem);
    if (!name) return std::nullopt;
    return std::string(*name);
}

std::optional<std::string> setDatumWarning(const std::string& setName, const std::string& gridFromSystem,
                                           const std::string& gridFileName) {
    const auto setDatum = meltro::common::set_datum(setName);
    const auto gridDatum = meltro::common::grid_datum(gridFromSystem);
    // An unknown datum on either side counts as no disagreement. An AGD66 grid with an AGD84 set
    // gets the warning, while with an AGD66 set it gets none.
    if (!setDatum || !gridDatum || *setDatum == *gridDatum) return std::nullopt;
    const std::string set(*setDatum), grid(*gridDatum);
    return "The 7-parameter set \"" + setName + "\" moves " + set + " coordinates, but the distortion grid \"" +
           gridFileName + "\" moves " + grid + " coordinates.\nPoints outside the grid will be moved with the " +
           set + " set; choose an " + grid + " set in Select Distortion Grid to keep them with the grid.\n";
}

namespace {

const PublishedParameterSet& publishedSet(const std::string& setName) {
    const PublishedParameterSet* set = meltro::common::find_published_set(setName);
    return set != nullptr ? *set : publishedParameterSets()[0];
}

}  // namespace

DatumParameters builtInParameters(const std::string& setName) {
    // The same texts the installation writes, read as the key is read.
    return meltro::common::parameters_of(publishedSet(setName));
}

// The first table entry is the fallback here and in publishedSet, so reordering the table would
// change which values stand in.
DatumParameters builtInParameters() { return meltro::common::parameters_of(publishedParameterSets()[0]); }

namespace {

std::optional<DatumParameters> readSet(const RegistryKey& key, const std::string& subKey) {
    DatumParameters p{};
    // The order must match kParameterNames, as one index serves both: entry 3 is read into rx,
    // entry 6 into scale.
    double* fields[] = {&p.dx, &p.dy, &p.dz, &p.rx, &p.ry, &p.rz, &p.scale};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        const std::string name(meltro::common::kParameterNames[i]);
        const auto text = key.readText(subKey.c_str(), name.c_str());
        // One missing value gives up the whole set, so stored and zeroed values are never mixed.
        if (!text) return std::nullopt;
        // A value that is not a number is no part of a set, never 0.
        const auto value = meltro::common::parameter_value(*text);
        if (!value) return std::nullopt;
        *fields[i] = *value;
    }
    return p;
}

}  // namespace

DatumParameters lookUpParameterSet(QWidget* owner, const std::string& setName) {
    const auto key = RegistryKey::openApplicationKey(KeyAccess::Read);
    // With no key at all the named set is still honoured, from the built-in table.
    if (!key) return builtInParameters(setName);
    if (const auto set = readSet(*key, parameterSubKey(setName))) return *set;
    MessageService::show(
        owner,
        "ERROR: Brelka could not read the required transformation parameters from the system "
        "registry.\n\n"
        "Any transformations performed between AGD and GDA94 requiring a 7-Parameter Transformation \n"
        "will be performed using the National AGD84 - GDA94 parameters.",
        "Brelka", MessageIcon::None);
    // setName is left out on purpose: the message has just promised the National AGD84 values,
    // whichever set was asked for.
    return builtInParameters();
}

}  // namespace brelka
