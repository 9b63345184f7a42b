// meltro point: one point, typed on the command line, through the grid or,
// outside it, the 7-parameter set; to and from GDA2020 also through the step
// between GDA94 and GDA2020.
#pragma once

#include <iosfwd>
#include <string>

#include "arguments.h"
#include "meltro.h"
#include "transform_options.h"
#include "transformation_log.h"

namespace meltro::cli {

// How the point was moved.
enum class PointMethod {
    kNone,        // input and output datum are the same: converted only
    kGrid,        // interpolated in the distortion grid
    kParameters,  // the 7-parameter set, the point lying outside the grid
};

// How the step between GDA94 and GDA2020 was taken, when the run has one.
enum class Gda2020Step {
    kNone,             // the run does not go to or from GDA2020
    kSimilarity,       // the published similarity (EPSG 8048)
    kGrid,             // the GDA94 -> GDA2020 grid named with --grid2
    kOutsideGrid,      // the similarity, the point lying outside that grid
};

struct PointResult {
    // In the output form: latitude and longitude in the output format
    // (packed d.mmss or d.mm, or degrees), or easting, northing and zone.
    TransformPoint point{};
    PointMethod method = PointMethod::kNone;
    std::string grid;  // the AGD - GDA94 grid used, when one was opened
    Gda2020Step step = Gda2020Step::kNone;
    std::string grid2;  // the GDA94 -> GDA2020 grid, when one was named
    const ParameterSet* parameter_set = nullptr;  // the set that moved the point, if any
    bool obsolete_grid = false;
};

// The typed coordinates: latitude and longitude as typed (packed, or
// degrees), or easting, northing and zone.
struct TypedPoint {
    double first = 0;
    double second = 0;
    double zone = 0;
};

// Reads the operands of `meltro point`.  Throws UsageError.
TypedPoint read_typed_point(const Invocation& invocation);

// Transforms the point, reporting to `log` a point the grid does not
// cover.  Throws RunFailure for a grid that cannot be used or a point
// outside the area of use of its datum, and PointFailure for a point the
// grid cannot transform.
PointResult transform_point(const TypedPoint& typed, const TransformOptions& options, TransformationLog& log);

// A point the distortion grid failed on, for a reason other than lying
// outside it (a fault of the grid file); `status` is the library's code.
class PointFailure : public std::runtime_error {
public:
    PointFailure(const std::string& message, int32_t status) : std::runtime_error(message), status_(status) {}
    int32_t status() const { return status_; }

private:
    int32_t status_;
};

// The result as the command prints it.
void print_point(std::ostream& out, const PointResult& result, const TransformOptions& options);

// The whole command; returns the exit status.
int run_point(const Invocation& invocation, std::ostream& out, std::ostream& err);

}  // namespace meltro::cli
