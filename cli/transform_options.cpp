#include "transform_options.h"

namespace meltro::cli {

std::string datum_name(int32_t datum) { return datum == MELTRO_AGD ? "AGD66/84" : "GDA94"; }

std::string system_name(int32_t datum, bool grid) {
    if (datum == MELTRO_AGD) return grid ? "Australian Map Grid (AMG 84/66)" : "Geographic coordinates (AGD66/84)";
    return grid ? "Map Grid of Australia (MGA 94)" : "Geographic coordinates (GDA94)";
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
    if (!options.output_grid) return 0;
    return options.zone != 0 ? options.zone : 1;
}

}  // namespace meltro::cli
