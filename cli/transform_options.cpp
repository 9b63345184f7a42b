/*
 * Turns datum and format codes into display names and derives from the options what a run needs. A
 * code that matches no named case falls through to GDA94 or to decimal degrees, so a new datum or
 * format needs its own branch here.
 */
#include "transform_options.h"

namespace meltro::cli {

std::string datum_name(int32_t datum) {
    if (datum == MELTRO_AGD) return "AGD66/84";
    return datum == MELTRO_GDA2020 ? "GDA2020" : "GDA94";
}

std::string system_name(int32_t datum, bool grid) {
    if (datum == MELTRO_AGD) return grid ? "Australian Map Grid (AMG 84/66)" : "Geographic coordinates (AGD66/84)";
    if (datum == MELTRO_GDA2020) return grid ? "Map Grid of Australia (MGA 2020)" : "Geographic coordinates (GDA2020)";
    return grid ? "Map Grid of Australia (MGA 94)" : "Geographic coordinates (GDA94)";
}

bool involves_gda2020(const TransformOptions& options) {
    return options.input_datum != options.output_datum &&
           (options.input_datum == MELTRO_GDA2020 || options.output_datum == MELTRO_GDA2020);
}

// Not exclusive with involves_gda2020: AGD to GDA2020 makes both true, and equal datums make both
// false.
bool needs_agd_grid(const TransformOptions& options) {
    return options.input_datum != options.output_datum &&
           (options.input_datum == MELTRO_AGD || options.output_datum == MELTRO_AGD);
}

std::string format_name(int32_t format, bool hp) {
    switch (format) {
        case kDms:
            return hp ? "d.mmss (HP notation)" : "d mm ss";
        case kDmin:
            return hp ? "d.mm (HP notation)" : "d mm.mm";
        default:
            return "decimal degrees";
    }
}

int32_t record_output_zone(const TransformOptions& options) {
    // Geographic output wins over a forced zone: zone 55 without output_grid still gives 0.
    if (!options.output_grid) return 0;
    return options.zone != 0 ? options.zone : 1;
}

}  // namespace meltro::cli
