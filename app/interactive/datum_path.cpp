#include "interactive/datum_path.h"

#include "interactive/output_form.h"
#include "meltro_gda2020.h"

namespace brelka {

DatumPath datumPath(int32_t inputDatum, int32_t outputDatum) {
    DatumPath path;
    if (inputDatum == outputDatum) return path;
    path.fromGda2020 = inputDatum == MELTRO_GDA2020;
    path.toGda2020 = outputDatum == MELTRO_GDA2020;
    if (inputDatum == MELTRO_AGD) path.agdLegFrom = MELTRO_AGD;
    else if (outputDatum == MELTRO_AGD) path.agdLegFrom = MELTRO_GDA94;
    return path;
}

void stepGda94ToGda2020(TransformPoint& point) {
    point.coordinate3 = 0;
    meltro_gda94_to_gda2020(&point);
}

void stepGda2020ToGda94(TransformPoint& point) {
    point.coordinate3 = 0;
    meltro_gda2020_to_gda94(&point);
}

void sevenParameterLeg(TransformPoint& point, const DatumParameters& parameters, int32_t from, int32_t to) {
    // The function applies a set as stated from AGD and negated from GDA94.
    point.datum = from;
    MELTRO_GeotoCart(&point);
    MELTRO_DatumTran(&point, &parameters);
    point.datum = to;
    MELTRO_CarttoGeo(&point);
    point.status = ST_OK;
    point.latitude_accuracy = point.longitude_accuracy = kNoAccuracy;
}

bool followDatumPath(TransformPoint& point, const DatumPath& path,
                     const std::function<void(TransformPoint&)>& agdLeg) {
    point.status = ST_OK;
    if (!path.agdLegFrom) {
        // The similarity alone, or nothing: no grid, so no accuracies.
        point.latitude_accuracy = point.longitude_accuracy = kNoAccuracy;
    }
    if (path.fromGda2020) stepGda2020ToGda94(point);
    if (path.agdLegFrom) {
        // The AGD leg as it is taken on its own: on the ellipsoid.
        point.coordinate3 = 0;
        point.datum = *path.agdLegFrom;
        agdLeg(point);
        if (point.status != ST_OK) return false;
    }
    if (path.toGda2020) stepGda94ToGda2020(point);
    return true;
}

}  // namespace brelka
