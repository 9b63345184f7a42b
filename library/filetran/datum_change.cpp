#include "filetran/datum_change.h"

#include <strings.h>

#include <cstring>
#include <string_view>

#include "geodesy/cartesian.h"
#include "geodesy/helmert.h"
#include "grid/interpolation.h"
#include "meltro_gda2020.h"
#include "no_accuracy.h"

namespace meltro {
namespace {

using common::kNoAccuracy;

enum class Direction { ToGda2020, ToGda94 };

// A datum name of an NTv2 overview header, without the spaces that pad it
// to 8 characters.
std::string_view header_name(const char (&field)[9]) {
    std::string_view name(field, strnlen(field, sizeof field - 1));
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
    return name;
}

bool names(std::string_view name, std::string_view datum) {
    return name.size() == datum.size() && strncasecmp(name.data(), datum.data(), datum.size()) == 0;
}

// True when the grid names GDA94 as its from-datum and GDA2020 as its
// to-datum; false when there is none.
bool is_gda2020_header(const GridFileRecord* grid) {
    return grid != nullptr && names(header_name(grid->SYSTEM_F), "GDA94") &&
           names(header_name(grid->SYSTEM_T), "GDA2020");
}

void clear_accuracies(TransformPoint& point) {
    point.latitude_accuracy = kNoAccuracy;
    point.longitude_accuracy = kNoAccuracy;
}

// AGD to GDA94 or back: the 7-parameter (Helmert) set through Earth-centred
// Cartesian coordinates, at height 0.
void transform_with_parameters(const RunParameters& parameters, std::int32_t from, std::int32_t to,
                               TransformPoint& point) {
    const double kept = point.coordinate3;
    point.datum = from;
    point.coordinate3 = 0.0;
    geographic_to_cartesian(point);
    parameters.from(from).apply(point);
    point.datum = to;
    cartesian_to_geographic(point);
    clear_accuracies(point);
    point.coordinate3 = kept;
}

// The published similarity made ready once, forward ("as stated") and back
// (its exact inverse).
const HelmertTransform& similarity(Direction direction) {
    static const HelmertTransform forward(MELTRO_GDA94_TO_GDA2020, MELTRO_AGD);
    static const HelmertTransform back(MELTRO_GDA94_TO_GDA2020, MELTRO_GDA2020);
    return direction == Direction::ToGda2020 ? forward : back;
}

// GDA94 to GDA2020 or back by the published similarity (EPSG 8048), at
// height 0: the very steps the programs take for a typed point
// (meltro_gda2020.h), with the similarity's matrix worked out once, so that
// a file and a point give the same numbers.  The accuracies are left to the
// step before it.
void apply_similarity(TransformPoint& point, Direction direction) {
    const double kept = point.coordinate3;
    point.coordinate3 = 0.0;
    point.datum = direction == Direction::ToGda2020 ? MELTRO_GDA94 : MELTRO_GDA2020;
    geographic_to_cartesian(point);
    similarity(direction).apply(point);
    point.datum = direction == Direction::ToGda2020 ? MELTRO_GDA2020 : MELTRO_GDA94;
    cartesian_to_geographic(point);
    point.coordinate3 = kept;
}

// AGD and GDA94: the distortion grid, forward from AGD and in reverse from
// GDA94; outside it the run's 7-parameter set when the file allows it.
int agd_step(const GridCursor& grid, const RunParameters& parameters, TransformPoint& point, std::int32_t from,
             std::int32_t to, OutsideGrid outside) {
    // The source datum is the way through the grid: MELTRO_AGD is
    // kForwardFromSystemF, MELTRO_GDA94 kBackToSystemF.
    point.datum = from;
    const int status = transform_through_grid(grid, point);
    if (status == ST_OUTSIDE_GRID && outside == OutsideGrid::Parameters)
        transform_with_parameters(parameters, from, to, point);
    return status;
}

// GDA94 and GDA2020: a GDA94 to GDA2020 grid where the run has one and it
// covers the point (forward to GDA2020, in reverse to GDA94), otherwise the
// similarity.  The similarity is the step itself when there is no such
// grid; beside one, it stands in for the grid as the 7-parameter set does
// for the AGD grid.
int gda2020_step(const GridCursor& grid, TransformPoint& point, Direction direction, OutsideGrid outside) {
    if (!is_gda2020_header(grid.grid.header)) {
        apply_similarity(point, direction);
        clear_accuracies(point);
        return ST_OK;
    }
    point.datum = direction == Direction::ToGda2020 ? kForwardFromSystemF : kBackToSystemF;
    const int status = transform_through_grid(grid, point);
    point.datum = direction == Direction::ToGda2020 ? MELTRO_GDA94 : MELTRO_GDA2020;
    if (status == ST_OUTSIDE_GRID && outside == OutsideGrid::Parameters) {
        apply_similarity(point, direction);
        clear_accuracies(point);
    } else if (status == ST_OK) {
        point.datum = direction == Direction::ToGda2020 ? MELTRO_GDA2020 : MELTRO_GDA94;
    }
    return status;
}

bool transformed(int status, OutsideGrid outside) {
    return status == ST_OK || (status == ST_OUTSIDE_GRID && outside == OutsideGrid::Parameters);
}

}  // namespace

bool is_file_datum(std::int32_t datum) {
    return datum == MELTRO_AGD || datum == MELTRO_GDA94 || datum == MELTRO_GDA2020;
}

bool is_gda2020_step_alone(const FileTranRecord& record) {
    return (record.input_datum == MELTRO_GDA94 && record.output_datum == MELTRO_GDA2020) ||
           (record.input_datum == MELTRO_GDA2020 && record.output_datum == MELTRO_GDA94);
}

bool is_gda2020_grid(const GridState& grid) { return is_gda2020_header(grid.grid.get()); }

int change_datum(const GridCursor& grid, const FileTranRecord& record, const RunParameters& parameters,
                 TransformPoint& point, OutsideGrid outside) {
    const std::int32_t from = record.input_datum;
    const std::int32_t to = record.output_datum;
    const TransformPoint given = point;
    int status = ST_OK;
    if (is_gda2020_step_alone(record)) {
        status = gda2020_step(grid, point, to == MELTRO_GDA2020 ? Direction::ToGda2020 : Direction::ToGda94,
                              outside);
    } else if (to == MELTRO_GDA2020) {
        status = agd_step(grid, parameters, point, MELTRO_AGD, MELTRO_GDA94, outside);
        if (transformed(status, outside)) apply_similarity(point, Direction::ToGda2020);
    } else if (from == MELTRO_GDA2020) {
        apply_similarity(point, Direction::ToGda94);
        status = agd_step(grid, parameters, point, MELTRO_GDA94, MELTRO_AGD, outside);
    } else {
        status = agd_step(grid, parameters, point, from, to, outside);
    }
    if (!transformed(status, outside)) {
        point = given;
        point.status = status;
    }
    return status;
}

}  // namespace meltro
