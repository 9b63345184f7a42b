#include "filetran/record_pipeline.h"

#include <cmath>

#include "filetran/datum_change.h"
#include "geodesy/angles.h"
#include "geodesy/map_grid.h"
#include "meltro_area_of_use.h"
#include "no_accuracy.h"

namespace meltro {
namespace {

using common::kNoAccuracy;

// A position the map grid and the grid can hold: latitudes from the South
// to the North Pole, longitudes from 100 W round to 170 E (the Australian
// region with room on both sides).  Written so that a NaN fails.
bool is_plausible(double latitude, double longitude) {
    return latitude >= -90.0 && latitude <= 90.0 && longitude >= -100.0 && longitude <= 170.0;
}

// A position on the input datum lies where that datum is used.  A point in
// Africa or north of the equator "on AGD66" is a misread or mistyped one (a
// lost minus sign, d m s read as one packed number), which the grid or the
// 7-parameter set would move as if it were a mark.
bool is_on_input_datum(const FileTranRecord& record, const TransformPoint& point) {
    return meltro_is_within_area_of_use(record.input_datum, point.coordinate1, point.coordinate2) != 0;
}

}  // namespace

// Not packed_dms_to_degrees (geodesy/angles.h), though it reads the same
// minutes: the parts are added in another order, (d + minutes) + seconds,
// which differs from MELTRO_DmstoDeg's in the last bit for a quarter of all
// inputs, and the formatted text, CSV and man files' outputs rest on these
// bits (see packed_dms_to_degrees for the measure).  The RES reader and the
// programs' typed points take MELTRO_DmstoDeg's order.
double record_dms_to_degrees(double packed) {
    const double v = std::fabs(packed);
    const double d = std::floor(v);
    const double f = (v - d) * 100.0;
    // 0.0001 keeps a minute value that binary rounding left a hair below a
    // whole number (27.3 stored as 27.29999...) at that whole number.
    const double m = std::floor(f + 0.0001);
    const double degrees = d + m / 60.0 + (f - m) * 100.0 / 3600.0;
    return packed < 0.0 ? -degrees : degrees;
}

int transform_record_point(const GridCursor& grid, FileTranRecord& record, TransformPoint& point) {
    return transform_record_point(grid, RunParameters(record.parameters), record, point);
}

int transform_point_with_grid_only(const GridCursor& grid, FileTranRecord& record, TransformPoint& point) {
    return transform_point_with_grid_only(grid, RunParameters(record.parameters), record, point);
}

int transform_record_point(const GridCursor& grid, const RunParameters& parameters, FileTranRecord& record,
                           TransformPoint& point) {
    if (record.input_coordinate_type == 1) {
        grid_to_geographic(point);
    } else if (record.input_angle_format == 0) {
        // Minutes or seconds of 60 or more are a typing mistake, not an angle.
        if (!is_packed_dms(point.coordinate1) || !is_packed_dms(point.coordinate2))
            return record.status = ST_NOT_NUMERIC;
        point.coordinate1 = record_dms_to_degrees(point.coordinate1);
        point.coordinate2 = record_dms_to_degrees(point.coordinate2);
    } else if (record.input_angle_format == 1) {
        if (!is_packed_dmin(point.coordinate1) || !is_packed_dmin(point.coordinate2))
            return record.status = ST_NOT_NUMERIC;
        point.coordinate1 = packed_dmin_to_degrees(point.coordinate1);
        point.coordinate2 = packed_dmin_to_degrees(point.coordinate2);
    }

    if (!is_plausible(point.coordinate1, point.coordinate2) || !is_on_input_datum(record, point))
        return record.status = ST_NOT_NUMERIC;
    ++record.points_read;

    if (record.input_datum == record.output_datum) {
        point.latitude_accuracy = kNoAccuracy;
        point.longitude_accuracy = kNoAccuracy;
        return record.status;
    }

    return record.status = change_datum(grid, record, parameters, point, OutsideGrid::Parameters);
}

int transform_point_with_grid_only(const GridCursor& grid, const RunParameters& parameters, FileTranRecord& record,
                                   TransformPoint& point) {
    ++record.points_read;
    if (!is_on_input_datum(record, point)) return record.status = ST_NOT_NUMERIC;
    if (record.input_datum == record.output_datum) {
        point.latitude_accuracy = kNoAccuracy;
        point.longitude_accuracy = kNoAccuracy;
        return record.status = ST_OK;
    }
    return record.status = change_datum(grid, record, parameters, point, OutsideGrid::Fails);
}

}  // namespace meltro
