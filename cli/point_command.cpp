#include "point_command.h"

#include <cmath>
#include <cstdio>
#include <ostream>
#include <stdexcept>

#include "coordinates.h"
#include "file_command.h"
#include "grid_location.h"
#include "paths.h"
#include "run_failure.h"
#include "status_text.h"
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

// The 7-parameter transformation through Earth-centred Cartesian
// coordinates, with the height taken as 0.
void transform_by_parameters(TransformPoint& p, const TransformOptions& options, const ParameterSet& set) {
    p.datum = options.input_datum;
    p.coordinate3 = 0;
    MELTRO_GeotoCart(&p);
    MELTRO_DatumTran(&p, &set.values);
    p.datum = options.output_datum;
    MELTRO_CarttoGeo(&p);
    p.latitude_accuracy = -1000;
    p.longitude_accuracy = -1000;
    p.status = ST_OK;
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

PointResult transform_point(const TypedPoint& typed, const TransformOptions& options) {
    PointResult result;
    TransformPoint p = to_degrees(typed, options);
    check_range(p, options);
    p.coordinate3 = 0;
    p.status = ST_OK;
    if (options.input_datum == options.output_datum) {
        p.latitude_accuracy = -1000;
        p.longitude_accuracy = -1000;
        result.method = PointMethod::kNone;
    } else {
        result.grid = choose_grid(options.grid);
        if (options.log && same_file(*options.log, result.grid))
            throw UsageError("the log must not overwrite the distortion grid " + result.grid, "point");
        const MessagePaths paths{result.grid, {}, {}};
        int32_t status = ST_OK;
        MELTRO_CreateGridIndex(result.grid.c_str(), file_type(result.grid).c_str(), &status);
        if (status > 0) throw RunFailure(tool_message(status_text(status, paths)));
        result.obsolete_grid = status == ST_OBSOLETE_GRID;
        MELTRO_BiLinearTransformation(&p);
        if (p.status == ST_OK) {
            result.method = PointMethod::kGrid;
        } else {
            append_to_log(options.log, status_text(p.status, paths, printed_typed_point(typed, options.input_grid)));
            if (p.status != ST_OUTSIDE_GRID)
                throw PointFailure(tool_message(status_text(p.status, paths)), p.status);
            result.parameter_set = &parameter_set_for_run(options.parameters, result.grid);
            transform_by_parameters(p, options, *result.parameter_set);
            append_to_log(options.log, ">> 7-Parameter Transformation performed.\n\n");
            result.method = PointMethod::kParameters;
        }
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
    switch (result.method) {
        case PointMethod::kNone:
            out << "Method:     none; the input and output datums are the same\n";
            break;
        case PointMethod::kGrid:
            out << "Method:     distortion grid " << result.grid << "\n";
            break;
        case PointMethod::kParameters:
            out << "Method:     7-parameter set \"" << result.parameter_set->name
                << "\"; the point lies outside the extents of the distortion grid " << result.grid << "\n";
            break;
    }
}

int run_point(const Invocation& invocation, std::ostream& out, std::ostream& err) {
    const TypedPoint typed = read_typed_point(invocation);
    const TransformOptions& options = invocation.transform;
    // A log that cannot be written would lose the report of a point outside
    // the grid.
    if (options.log) check_log(*options.log);
    if (options.input_datum != options.output_datum) {
        if (auto warning = datum_warning(options, choose_grid(options.grid)))
            err << "meltro: warning: " << *warning << "\n";
    }
    try {
        const PointResult result = transform_point(typed, invocation.transform);
        if (result.obsolete_grid)
            err << "meltro: note: The distortion grid file you have selected is an obsolete binary file format "
                   "and should be updated.\n";
        print_point(out, result, invocation.transform);
        return kAllTransformed;
    } catch (const PointFailure& failure) {
        err << "meltro: " << failure.what() << "\n";
        return kSomeFailed;
    }
}

}  // namespace meltro::cli
