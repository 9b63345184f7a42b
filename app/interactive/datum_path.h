// The way a point computed by hand goes from its input datum to its output
// datum. Between AGD and GDA94 lies the AGD leg: the distortion grid, or
// outside it a 7-parameter set. Between GDA94 and GDA2020 lies the published
// similarity (about 0.01 m). A point between AGD and GDA2020 takes both,
// through GDA94; a point between GDA94 and GDA2020 takes the similarity alone.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "meltro.h"

namespace brelka {

struct DatumPath {
    bool fromGda2020 = false;             // GDA2020 -> GDA94 before anything else
    std::optional<int32_t> agdLegFrom;    // the AGD leg's source datum: AGD (to GDA94) or GDA94 (to AGD)
    bool toGda2020 = false;               // GDA94 -> GDA2020 after everything else

    bool transforms() const { return fromGda2020 || agdLegFrom || toGda2020; }
    // The datum the AGD leg ends on.
    int32_t agdLegTo() const { return agdLegFrom == MELTRO_AGD ? MELTRO_GDA94 : MELTRO_AGD; }
};

// Nothing to do when both datums are one.
DatumPath datumPath(int32_t inputDatum, int32_t outputDatum);

// The similarity on a geographic point typed by hand. Such a point has no
// height, so each step is taken on the ellipsoid (height 0). The accuracies
// and the status pass through: the similarity adds no grid accuracy.
void stepGda94ToGda2020(TransformPoint& point);
void stepGda2020ToGda94(TransformPoint& point);

// The 7-parameter fall-back of the AGD leg: the set applied through
// Earth-centred coordinates from datum `from` to datum `to` (one AGD, the
// other GDA94). No grid, so no accuracies.
void sevenParameterLeg(TransformPoint& point, const DatumParameters& parameters, int32_t from, int32_t to);

// Takes a geographic point (decimal degrees, on the input datum of `path`) to
// the output datum. `agdLeg` is given the point on the AGD leg's source
// datum and carries it across the leg; the point's status afterwards says
// whether it did (0), and any other status stops the path there. True when
// the point reached the output datum.
bool followDatumPath(TransformPoint& point, const DatumPath& path,
                     const std::function<void(TransformPoint&)>& agdLeg);

}  // namespace brelka
