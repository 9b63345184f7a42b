#include "point_command.h"

#include <cmath>
#include <cstdio>
#include <ostream>
#include <stdexcept>
#include <vector>

#include "coordinates.h"
#include "failure_reason.h"
#include "file_command.h"
#include "grid_location.h"
#include "meltro_area_of_use.h"
#include "no_accuracy.h"
#include "paths.h"
#include "point_path.h"
#include "run_failure.h"
#include "status_text.h"
#include "tool_lines.h"
#include "transformation_log.h"

namespace meltro::cli {
namespace {

std::string printed_typed_point(const TypedPoint& typed, bool grid) {
    char text[128];
    if (grid)
        std::snprintf(text, sizeof text, "%.3f  %.3f %.0f\n", typed.first, typed.second, typed.zone);
    else
        std::snprintf(text, sizeof text, "%.9f  %.9f\n", typed.first, typed.second);
    return text;
}

// Brings the typed point to latitude and longitude in decimal degrees on the
// input datum.
TransformPoint to_degrees(const TypedPoint& typed, const TransformOptions& options) {
    TransformPoint p{};
    p.coordinate1 = typed.first;
    p.coordinate2 = typed.second;
    p.coordinate3 = typed.zone;
    p.datum = options.input_datum;
    if (options.input_grid) {
        MELTRO_GridtoGeo(&p);
    } else if (options.input_format == kDms) {
        p.coordinate1 = MELTRO_DmstoDeg(p.coordinate1);
        p.coordinate2 = MELTRO_DmstoDeg(p.coordinate2);
    } else if (options.input_format == kDmin) {
        p.coordinate1 = MELTRO_DmintoDeg(p.coordinate1);
        p.coordinate2 = MELTRO_DmintoDeg(p.coordinate2);
    }
    return p;
}

// The range test of typed coordinates: a latitude within 90 degrees of the
// equator and a longitude within 180 of Greenwich.  For map-grid input an
// out-of-range result means an easting or northing off the map.
void check_range(const TransformPoint& p, const TransformOptions& options) {
    if (!(p.coordinate2 >= -180.0 && p.coordinate2 <= 180.0)) {
        if (options.input_grid)
            throw UsageError("Invalid Easting: Please enter in a number between 150,000.0 and 1,000,000.0", "point");
        throw UsageError("Invalid Longitude: Please enter in a number between -180 and 180", "point");
    }
    if (!(p.coordinate1 >= -90.0 && p.coordinate1 <= 90.0)) {
        if (options.input_grid)
            throw UsageError("Invalid Northing: Please enter in a number between 1,000,000 and 19,000,000.",
                             "point");
        throw UsageError("Invalid Latitude: Please enter in a number between -90 and 90.", "point");
    }
}

// "47.2 S to 1.3 S, 109.23 E to 163.2 E": the published limits of a datum.
std::string area_text(const MeltroAreaOfUse& area) {
    auto limit = [](double degrees, char positive, char negative) {
        char text[32];
        std::snprintf(text, sizeof text, "%g %c", std::fabs(degrees), degrees < 0 ? negative : positive);
        return std::string(text);
    };
    return limit(area.south, 'N', 'S') + " to " + limit(area.north, 'N', 'S') + ", " + limit(area.west, 'E', 'W') +
           " to " + limit(area.east, 'E', 'W');
}

// A position outside the area of use of the datum it is said to be on is
// a slip (a lost minus sign, d mm ss read as another form), not a point to
// move: the distortion grid would leave it to the 7-parameter set, which
// would move it anywhere on Earth as if it were Australian.
void check_area_of_use(const TransformPoint& p, const TransformOptions& options) {
    if (meltro_is_within_area_of_use(options.input_datum, p.coordinate1, p.coordinate2)) return;
    char position[96];
    std::snprintf(position, sizeof position, "latitude %.9f, longitude %.9f", p.coordinate1, p.coordinate2);
    std::string message = std::string("the point (") + position + " in decimal degrees) lies outside the area of use of " +
                          datum_name(options.input_datum);
    if (const MeltroAreaOfUse* area = meltro_area_of_use(options.input_datum)) message += ", " + area_text(*area);
    message += "; it is not transformed";
    if (p.coordinate1 > 0) message += " (south latitudes are negative)";
    throw RunFailure(message);
}

// Latitude and longitude to the output form: projected to the map grid, or
// packed into the output angle format.
void to_output_form(TransformPoint& p, const TransformOptions& options) {
    p.datum = options.output_datum;
    if (options.output_grid) {
        // A zone outside 47 to 58 lets the point's longitude choose it.
        p.coordinate3 = options.zone;
        MELTRO_GeotoGrid(&p);
        return;
    }
    if (options.output_format == kDms) {
        p.coordinate1 = MELTRO_DegtoDms(p.coordinate1);
        p.coordinate2 = MELTRO_DegtoDms(p.coordinate2);
    } else if (options.output_format == kDmin) {
        p.coordinate1 = MELTRO_DegtoDmin(p.coordinate1);
        p.coordinate2 = MELTRO_DegtoDmin(p.coordinate2);
    }
    p.coordinate3 = 0;
}

// The step between AGD and GDA94, the point being on `from` (either): the
// distortion grid, or outside it the 7-parameter set.  Leaves the point on
// the other datum.
void agd_step(TransformPoint& p, int32_t from, const TypedPoint& typed, const TransformOptions& options,
              TransformationLog& log, PointResult& result) {
    result.grid = choose_grid(options.grid);
    const MessagePaths paths{result.grid, {}, {}, {}};
    int32_t status = ST_OK;
    MELTRO_CreateGridIndex(result.grid.c_str(), file_type(result.grid).c_str(), &status);
    if (status > 0) throw RunFailure(run_failure_text(status, paths));
    if (status == ST_OBSOLETE_GRID) result.obsolete_grid = true;
    p.datum = from;  // the direction of the interpolation
    MELTRO_BiLinearTransformation(&p);
    if (p.status == ST_OK) {
        result.method = PointMethod::kGrid;
    } else {
        log.append(status_text(p.status, paths, printed_typed_point(typed, options.input_grid)));
        if (p.status != ST_OUTSIDE_GRID) throw PointFailure(tool_message(status_text(p.status, paths)), p.status);
        result.parameter_set = &parameter_set_for_run(options.parameters, result.grid);
        common::seven_parameter_leg(p, result.parameter_set->values, from);
        log.append(">> 7-Parameter Transformation performed.\n\n");
        result.method = PointMethod::kParameters;
    }
    p.datum = from == MELTRO_AGD ? MELTRO_GDA94 : MELTRO_AGD;
}

// The step between GDA94 and GDA2020, the point being on `from` (either):
// the grid named with --grid2 where it covers the point, else the published
// similarity.  Beside an AGD step the accuracies stay that step's: this
// step adds none of its own.  Alone, the accuracies are those of the grid
// where it moved the point, and none for the similarity, as in a points
// file.  Leaves the point on the other datum.
void gda2020_step(TransformPoint& p, int32_t from, const TypedPoint& typed, const TransformOptions& options,
                  TransformationLog& log, PointResult& result) {
    const bool forward = from == MELTRO_GDA94;
    double latitude_accuracy = p.latitude_accuracy;
    double longitude_accuracy = p.longitude_accuracy;
    result.step = Gda2020Step::kSimilarity;
    if (options.grid2) {
        result.grid2 = *options.grid2;
        const MessagePaths paths{result.grid2, {}, {}, {}};
        int32_t status = ST_OK;
        // The library holds one grid at a time: this replaces the AGD grid
        // of a step before, and is replaced by that of a step after.
        MELTRO_CreateGridIndex(result.grid2.c_str(), file_type(result.grid2).c_str(), &status);
        if (status > 0) throw RunFailure("--grid2: " + run_failure_text(status, paths));
        if (status == ST_OBSOLETE_GRID) result.obsolete_grid = true;
        TransformPoint q = p;
        q.datum = forward ? 0 : 1;  // from the grid's SYSTEM_F to its SYSTEM_T, or back
        q.status = ST_OK;
        MELTRO_BiLinearTransformation(&q);
        if (q.status == ST_OK) {
            p.coordinate1 = q.coordinate1;
            p.coordinate2 = q.coordinate2;
            if (!needs_agd_grid(options)) {
                latitude_accuracy = q.latitude_accuracy;
                longitude_accuracy = q.longitude_accuracy;
            }
            result.step = Gda2020Step::kGrid;
        } else {
            log.append(status_text(q.status, paths, printed_typed_point(typed, options.input_grid)));
            if (q.status != ST_OUTSIDE_GRID)
                throw PointFailure(tool_message(status_text(q.status, paths)), q.status);
            log.append(">> GDA94 - GDA2020 similarity (EPSG 8048) applied.\n\n");
            result.step = Gda2020Step::kOutsideGrid;
        }
    }
    if (result.step != Gda2020Step::kGrid) common::similarity_step(p, forward);
    p.latitude_accuracy = latitude_accuracy;
    p.longitude_accuracy = longitude_accuracy;
    p.status = ST_OK;
    p.datum = forward ? MELTRO_GDA2020 : MELTRO_GDA94;
}

std::string padded_left(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

}  // namespace

TypedPoint read_typed_point(const Invocation& invocation) {
    const TransformOptions& options = invocation.transform;
    const std::vector<std::string>& operands = invocation.operands;
    TypedPoint typed;
    if (options.input_grid) {
        const std::optional<double> easting = parse_number(operands[0]);
        const std::optional<double> northing = parse_number(operands[1]);
        const std::optional<double> zone = parse_number(operands[2]);
        if (!easting) throw UsageError("easting '" + operands[0] + "' is not a number", "point");
        if (!northing) throw UsageError("northing '" + operands[1] + "' is not a number", "point");
        if (!zone || *zone != std::floor(*zone) || *zone < 1 || *zone > 60)
            throw UsageError("Invalid Zone: '" + operands[2] + "': Please enter in a number between 1 and 60",
                             "point");
        typed = {*easting, *northing, *zone};
        return typed;
    }
    try {
        typed.first = parse_angle(operands[0], options.input_format);
    } catch (const std::invalid_argument& e) {
        throw UsageError(std::string("latitude ") + e.what(), "point");
    }
    try {
        typed.second = parse_angle(operands[1], options.input_format);
    } catch (const std::invalid_argument& e) {
        throw UsageError(std::string("longitude ") + e.what(), "point");
    }
    return typed;
}

PointResult transform_point(const TypedPoint& typed, const TransformOptions& options, TransformationLog& log) {
    PointResult result;
    TransformPoint p = to_degrees(typed, options);
    check_range(p, options);
    check_area_of_use(p, options);
    p.coordinate3 = 0;
    p.status = ST_OK;
    p.latitude_accuracy = common::kNoAccuracy;
    p.longitude_accuracy = common::kNoAccuracy;
    if (options.input_datum == options.output_datum) {
        result.method = PointMethod::kNone;
    } else {
        // Each step may write to the log: none may begin while the log is
        // a grid that a step reads.
        if (options.log && needs_agd_grid(options) && same_file(*options.log, choose_grid(options.grid)))
            throw UsageError("the log must not overwrite the distortion grid " + choose_grid(options.grid), "point");
        if (options.log && options.grid2 && same_file(*options.log, *options.grid2))
            throw UsageError("the log must not overwrite the distortion grid " + *options.grid2, "point");
        common::follow_point_path(
            p, common::point_path(options.input_datum, options.output_datum),
            {[&](TransformPoint& q) { agd_step(q, q.datum, typed, options, log, result); },
             [&](TransformPoint& q, bool forward) {
                 gda2020_step(q, forward ? MELTRO_GDA94 : MELTRO_GDA2020, typed, options, log, result);
             }});
    }
    to_output_form(p, options);
    result.point = p;
    return result;
}

void print_point(std::ostream& out, const PointResult& result, const TransformOptions& options) {
    const TransformPoint& p = result.point;
    const std::string from = system_name(options.input_datum, options.input_grid) +
                             (options.input_grid ? "" : ", " + format_name(options.input_format, false));
    const std::string to = system_name(options.output_datum, options.output_grid) +
                           (options.output_grid ? "" : ", " + format_name(options.output_format, options.output_hp));
    out << "From:       " << from << "\n";
    out << "To:         " << to << "\n";
    std::string first;
    std::string second;
    std::string first_accuracy;
    std::string second_accuracy;
    if (options.output_grid) {
        first = format_metres(p.coordinate1);
        second = format_metres(p.coordinate2);
        // Easting goes with the longitude's accuracy, northing with the
        // latitude's.
        first_accuracy = format_accuracy(p.longitude_accuracy);
        second_accuracy = format_accuracy(p.latitude_accuracy);
    } else {
        first = format_angle(p.coordinate1, options.output_format, options.output_hp);
        second = format_angle(p.coordinate2, options.output_format, options.output_hp);
        first_accuracy = format_accuracy(p.latitude_accuracy);
        second_accuracy = format_accuracy(p.longitude_accuracy);
    }
    const std::size_t width = std::max(first.size(), second.size());
    auto accuracy = [](const std::string& a) { return a == "----" ? "  +/- ----" : "  +/- " + a + " m"; };
    out << (options.output_grid ? "Easting:    " : "Latitude:   ") << padded_left(first, width)
        << accuracy(first_accuracy) << "\n";
    out << (options.output_grid ? "Northing:   " : "Longitude:  ") << padded_left(second, width)
        << accuracy(second_accuracy) << "\n";
    if (options.output_grid) {
        char zone[16];
        std::snprintf(zone, sizeof zone, "%.0f", p.coordinate3);
        out << "Zone:       " << zone << "\n";
    }
    if (options.input_datum == options.output_datum) {
        out << "Method:     none; the input and output datums are the same\n";
        return;
    }
    // The steps in the order they were taken, the first after "Method:".
    std::vector<std::string> steps;
    std::string step2020;
    if (result.step != Gda2020Step::kNone) {
        step2020 = options.input_datum == MELTRO_GDA2020 ? "GDA2020 -> GDA94: " : "GDA94 -> GDA2020: ";
        switch (result.step) {
            case Gda2020Step::kGrid: step2020 += "grid " + result.grid2; break;
            case Gda2020Step::kOutsideGrid:
                step2020 += "the similarity EPSG 8048; the point lies outside the extents of the grid " +
                            result.grid2;
                break;
            default: step2020 += "the similarity EPSG 8048 (GDA94 to GDA2020 (1))"; break;
        }
    }
    if (options.input_datum == MELTRO_GDA2020) steps.push_back(step2020);
    switch (result.method) {
        case PointMethod::kGrid:
            steps.push_back("distortion grid " + result.grid);
            break;
        case PointMethod::kParameters:
            steps.push_back("7-parameter set \"" + std::string(result.parameter_set->name) +
                            "\"; the point lies outside the extents of the distortion grid " + result.grid);
            break;
        case PointMethod::kNone: break;
    }
    if (options.output_datum == MELTRO_GDA2020) steps.push_back(step2020);
    for (std::size_t i = 0; i < steps.size(); ++i)
        out << (i == 0 ? "Method:     " : "            then ") << steps[i] << "\n";
}

int run_point(const Invocation& invocation, std::ostream& out, std::ostream& err) {
    const TypedPoint typed = read_typed_point(invocation);
    const TransformOptions& options = invocation.transform;
    // A log that cannot be written would lose the report of a point outside
    // the grid.
    if (options.log) check_log(*options.log);
    if (options.grid) refuse_gda2020_grid_as_agd_grid(*options.grid, "point");
    if (options.grid2) check_gda2020_grid(*options.grid2);
    if (needs_agd_grid(options)) {
        if (auto warning = datum_warning(options, choose_grid(options.grid)))
            err << "meltro: warning: " << *warning << "\n";
    } else if (auto note = unused_grid_note(options)) {
        err << "meltro: note: " << *note << "\n";
    }
    TransformationLog log(options.log);
    int status = kAllTransformed;
    try {
        const PointResult result = transform_point(typed, invocation.transform, log);
        if (result.obsolete_grid)
            err << "meltro: note: The distortion grid file you have selected is an obsolete binary file format "
                   "and should be updated.\n";
        print_point(out, result, invocation.transform);
    } catch (const PointFailure& failure) {
        err << tool_lines(failure.what());
        status = kSomeFailed;
    }
    // The point was moved, but the log lacks its report.
    if (log.failed()) {
        err << tool_lines(log.failure_text());
        return kRunFailed;
    }
    return status;
}

}  // namespace meltro::cli
