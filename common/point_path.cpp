/*
 * Plans the steps between two datums and carries a point through them, changing it in place.
 * point_path only decides which steps are needed; follow_point_path takes them in order, handing
 * the AGD leg to the caller's function.
 */
#include "point_path.h"

#include "meltro_gda2020.h"
#include "no_accuracy.h"

namespace meltro::common {

PointPath point_path(int32_t input_datum, int32_t output_datum) {
    PointPath path;
    if (input_datum == output_datum) return path;
    path.from_gda2020 = input_datum == MELTRO_GDA2020;
    path.to_gda2020 = output_datum == MELTRO_GDA2020;
    // From GDA2020 to AGD the leg starts on GDA94, where the first step has already brought the
    // point.
    if (input_datum == MELTRO_AGD) path.agd_leg_from = MELTRO_AGD;
    else if (output_datum == MELTRO_AGD) path.agd_leg_from = MELTRO_GDA94;
    return path;
}

void similarity_step(TransformPoint& point, bool forward) {
    point.coordinate3 = 0;
    if (forward)
        meltro_gda94_to_gda2020(&point);
    else
        meltro_gda2020_to_gda94(&point);
}

void seven_parameter_leg(TransformPoint& point, const DatumParameters& parameters, int32_t from) {
    // The library applies a set as stated from AGD, and negated from GDA94.
    point.datum = from;
    point.coordinate3 = 0;
    MELTRO_GeotoCart(&point);
    MELTRO_DatumTran(&point, &parameters);
    // Changed only after the shift, whose direction depends on the source datum.
    point.datum = from == MELTRO_AGD ? MELTRO_GDA94 : MELTRO_AGD;
    MELTRO_CarttoGeo(&point);
    point.status = ST_OK;
    point.latitude_accuracy = point.longitude_accuracy = kNoAccuracy;
}

bool follow_point_path(TransformPoint& point, const PointPath& path, const PointLegs& legs) {
    // Clears an old status, which would otherwise look like a failed AGD leg.
    point.status = ST_OK;
    // The similarity alone, or nothing: no grid, so no accuracies.
    if (!path.agd_leg_from) point.latitude_accuracy = point.longitude_accuracy = kNoAccuracy;
    const auto gda2020_step = [&](bool forward) {
        if (legs.gda2020_step) legs.gda2020_step(point, forward);
        else similarity_step(point, forward);
    };
    if (path.from_gda2020) gda2020_step(false);
    if (path.agd_leg_from) {
        point.coordinate3 = 0;
        point.datum = *path.agd_leg_from;
        legs.agd_leg(point);
        // A point from GDA2020 has already been moved to GDA94 when the path stops here.
        if (point.status != ST_OK) return false;
        point.datum = path.agd_leg_to();
    }
    if (path.to_gda2020) gda2020_step(true);
    return true;
}

}  // namespace meltro::common
