// The way one point typed by hand goes from its input datum to its output
// datum, for the tool's point command and the desktop program's Compute.
// Between AGD and GDA94 lies the AGD leg: the distortion grid, or outside
// it a 7-parameter set. Between GDA94 and GDA2020 lies the published
// similarity (or a GDA94 to GDA2020 grid where the caller has one). A point
// between AGD and GDA2020 takes both, through GDA94: from GDA2020 the step
// back first, to it the step last, the AGD leg between them.
//
// A typed point has no height: every step is taken on the ellipsoid.
//
// What becomes of a point the AGD grid does not cover is the caller's
// decision (the desktop program asks, the tool follows its option); so is
// how the GDA2020 step is taken.  The path here is the order of the legs
// and the legs' arithmetic, written once.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "meltro.h"

namespace meltro::common {

struct PointPath {
    bool from_gda2020 = false;           // GDA2020 -> GDA94 before anything else
    std::optional<int32_t> agd_leg_from;  // the AGD leg's source datum: AGD (to GDA94) or GDA94 (to AGD)
    bool to_gda2020 = false;             // GDA94 -> GDA2020 after everything else

    bool transforms() const { return from_gda2020 || agd_leg_from || to_gda2020; }
    // The datum the AGD leg ends on.
    int32_t agd_leg_to() const { return agd_leg_from == MELTRO_AGD ? MELTRO_GDA94 : MELTRO_AGD; }
};

// The legs between two datums (MELTRO_AGD, MELTRO_GDA94, MELTRO_GDA2020);
// none when they are one.
PointPath point_path(int32_t input_datum, int32_t output_datum);

// The GDA94 to GDA2020 similarity (EPSG 8048) on the ellipsoid, forward or
// back.  The accuracies and the status pass through: the similarity adds
// no grid accuracy.
void similarity_step(TransformPoint& point, bool forward);

// The 7-parameter fall-back of the AGD leg: the set applied through
// Earth-centred coordinates from datum `from` (AGD or GDA94) to the other,
// on the ellipsoid.  No grid, so no accuracies; the status is 0.
void seven_parameter_leg(TransformPoint& point, const DatumParameters& parameters, int32_t from);

// The legs a caller takes its own way.  `agd_leg` is given the point on the
// AGD leg's source datum and carries it across the leg to the other datum;
// the point's status afterwards says whether it did (0).  `gda2020_step`,
// when given, takes the GDA2020 step instead of the similarity (it is told
// the direction: true from GDA94 to GDA2020).
struct PointLegs {
    std::function<void(TransformPoint&)> agd_leg;
    std::function<void(TransformPoint&, bool forward)> gda2020_step;
};

// Takes a geographic point (decimal degrees, on the input datum of `path`,
// status 0) to the output datum.  A point without an AGD leg carries no
// grid accuracy into the similarity.  True when it reached the output
// datum; a status other than 0 from the AGD leg stops the path there.
bool follow_point_path(TransformPoint& point, const PointPath& path, const PointLegs& legs);

}  // namespace meltro::common
