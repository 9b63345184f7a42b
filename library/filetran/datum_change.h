// The change of datum of one point of a points file.  AGD and GDA94 are a
// distortion grid apart (or, outside it, the run's 7-parameter set); GDA94
// and GDA2020 the published similarity, or a GDA94 to GDA2020 grid where
// the run is given one.  AGD and GDA2020 are reached from each other
// through GDA94: the AGD step and then the GDA2020 step, or the reverse.
#pragma once

#include "geodesy/helmert.h"
#include "grid/grid_state.h"
#include "meltro.h"

namespace meltro {

// What becomes of a point that the grid of its step does not cover: the
// formatted text and CSV files transform it by the step's parameters (the
// run's 7-parameter set, or the GDA94 to GDA2020 similarity) and report
// it; the cadastral, man and RES files do not transform it at all.
enum class OutsideGrid { Parameters, Fails };

// True for the datum numbers of a points-file run: 0 AGD66/AGD84, 1 GDA94,
// 2 GDA2020.
bool is_file_datum(std::int32_t datum);

// True when the run goes between GDA94 and GDA2020 alone: it needs no AGD
// grid, and uses a grid only when that grid is a GDA94 to GDA2020 one.
bool is_gda2020_step_alone(const FileTranRecord& record);

// True when the open grid names GDA94 as its from-datum and GDA2020 as its
// to-datum (SYSTEM_F, SYSTEM_T).
bool is_gda2020_grid(const GridState& grid);

// A run's 7-parameter set made ready for both ways, AGD to GDA94 and back,
// once for all its points.
class RunParameters {
public:
    explicit RunParameters(const DatumParameters& parameters)
        : from_agd_(parameters, MELTRO_AGD), from_gda94_(parameters, MELTRO_GDA94) {}
    // The set as it applies to a point on `datum` (AGD, or GDA94).
    const HelmertTransform& from(std::int32_t datum) const { return datum == MELTRO_AGD ? from_agd_ : from_gda94_; }

private:
    HelmertTransform from_agd_;
    HelmertTransform from_gda94_;
};

// The point holds latitude and longitude in decimal degrees on the
// record's input datum, which differs from its output datum.  Afterwards it
// holds them on the output datum, with the accuracies of the AGD grid (or
// of a GDA94 to GDA2020 grid) in metres, -1000 where a similarity or a
// 7-parameter set did the work.  `coordinate3` is kept: a points file
// carries no heights, and every similarity is applied at height 0.
//
// Returns ST_OK; ST_OUTSIDE_GRID when a grid did not cover the point and
// the parameters transformed it (OutsideGrid::Parameters) or nothing did
// (Fails); or the grid's failure (ST_SUBGRID_AMBIGUOUS, ST_ASCII_SHIFTS,
// ST_BINARY_SHIFTS, ST_GRID_TYPE).  On every failure the point is left as
// it was given.
// `parameters` is the record's 7-parameter set, made ready.
int change_datum(const GridCursor& grid, const FileTranRecord& record, const RunParameters& parameters,
                 TransformPoint& point, OutsideGrid outside);

}  // namespace meltro
