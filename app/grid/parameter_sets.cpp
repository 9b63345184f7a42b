#include "grid/parameter_sets.h"

#include <cstdlib>
#include <optional>

#include "national_sets.h"
#include "shell/message_service.h"
#include "shell/registry.h"

namespace brelka {

const std::array<PublishedParameterSet, 6>& publishedParameterSets() {
    // GDA94 technical manual, as carried by the EPSG dataset (operations
    // 1280, 15979, 1460, 1458, 1594 and 1595).
    static const std::array<PublishedParameterSet, 6> sets = {{
        {"AGD84 - GDA94 (National)", "National AGD84",
         {{{"DX", "-117.763"}, {"DY", "-51.510"}, {"DZ", "139.061"}, {"RX", "-0.292"},
           {"RY", "-0.443"}, {"RZ", "-0.277"}, {"SC", "-0.191"}}}},
        {"AGD66 - GDA94 (National)", "National AGD66",
         {{{"DX", "-117.808"}, {"DY", "-51.536"}, {"DZ", "137.784"}, {"RX", "-0.303"},
           {"RY", "-0.446"}, {"RZ", "-0.234"}, {"SC", "-0.290"}}}},
        {"AGD66 - GDA94 (Victoria/NSW)", "VIC/NSW AGD66",
         {{{"DX", "-119.353"}, {"DY", "-48.301"}, {"DZ", "139.484"}, {"RX", "-0.415"},
           {"RY", "-0.260"}, {"RZ", "-0.437"}, {"SC", "-0.613"}}}},
        {"AGD66 - GDA94 (A.C.T.)", "ACT AGD66",
         {{{"DX", "-129.193"}, {"DY", "-41.212"}, {"DZ", "130.730"}, {"RX", "-0.246"},
           {"RY", "-0.374"}, {"RZ", "-0.329"}, {"SC", "-2.955"}}}},
        {"AGD66 - GDA94 (Tasmania)", "TAS AGD66",
         {{{"DX", "-120.271"}, {"DY", "-64.543"}, {"DZ", "161.632"}, {"RX", "-0.217"},
           {"RY", "0.067"}, {"RZ", "0.129"}, {"SC", "2.499"}}}},
        {"AGD66 - GDA94 (N.T.)", "NT AGD66",
         {{{"DX", "-124.133"}, {"DY", "-42.003"}, {"DZ", "137.400"}, {"RX", "0.008"},
           {"RY", "-0.557"}, {"RZ", "-0.178"}, {"SC", "-1.854"}}}},
    }};
    return sets;
}

std::optional<std::string> nationalSetFor(const std::string& gridFromSystem) {
    const auto name = meltro::common::national_set_name(gridFromSystem);
    if (!name) return std::nullopt;
    return std::string(*name);
}

std::optional<std::string> setDatumWarning(const std::string& setName, const std::string& gridFromSystem,
                                           const std::string& gridFileName) {
    const auto setDatum = meltro::common::set_datum(setName);
    const auto gridDatum = meltro::common::grid_datum(gridFromSystem);
    if (!setDatum || !gridDatum || *setDatum == *gridDatum) return std::nullopt;
    const std::string set(*setDatum), grid(*gridDatum);
    return "The 7-parameter set \"" + setName + "\" moves " + set + " coordinates, but the distortion grid \"" +
           gridFileName + "\" moves " + grid + " coordinates.\nPoints outside the grid will be moved with the " +
           set + " set; choose an " + grid + " set in Select Distortion Grid to keep them with the grid.\n";
}

std::string parameterSubKey(const std::string& setName) {
    const char* subKey = publishedParameterSets()[0].subKey;
    for (const PublishedParameterSet& set : publishedParameterSets()) {
        if (setName == set.name) subKey = set.subKey;
    }
    return std::string(sub_key::TransformationParameters) + "/" + subKey;
}

namespace {

const PublishedParameterSet& publishedSet(const std::string& setName) {
    for (const PublishedParameterSet& set : publishedParameterSets()) {
        if (setName == set.name) return set;
    }
    return publishedParameterSets()[0];
}

}  // namespace

DatumParameters builtInParameters(const std::string& setName) {
    // The same texts the installation writes, read the way the key is read.
    DatumParameters p{};
    double* fields[] = {&p.dx, &p.dy, &p.dz, &p.rx, &p.ry, &p.rz, &p.scale};
    const PublishedParameterSet& set = publishedSet(setName);
    for (std::size_t i = 0; i < std::size(fields); ++i) *fields[i] = std::strtod(set.values[i].second, nullptr);
    return p;
}

DatumParameters builtInParameters() { return builtInParameters(publishedParameterSets()[0].name); }

namespace {

std::optional<DatumParameters> readSet(const RegistryKey& key, const std::string& subKey) {
    DatumParameters p{};
    double* fields[] = {&p.dx, &p.dy, &p.dz, &p.rx, &p.ry, &p.rz, &p.scale};
    const char* names[] = {"DX", "DY", "DZ", "RX", "RY", "RZ", "SC"};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        const auto text = key.readText(subKey.c_str(), names[i]);
        if (!text || text->empty()) return std::nullopt;
        *fields[i] = std::strtod(text->c_str(), nullptr);
    }
    return p;
}

}  // namespace

DatumParameters lookUpParameterSet(QWidget* owner, const std::string& setName) {
    const auto key = RegistryKey::openApplicationKey(KeyAccess::Read);
    if (!key) return builtInParameters(setName);
    if (const auto set = readSet(*key, parameterSubKey(setName))) return *set;
    MessageService::show(
        owner,
        "ERROR: Brelka could not read the required transformation parameters from the system "
        "registry.\n\n"
        "Any transformations performed between AGD and GDA94 requiring a 7-Parameter Transformation \n"
        "will be performed using the National AGD84 - GDA94 parameters.",
        "Brelka", MessageIcon::None);
    return builtInParameters();
}

}  // namespace brelka
