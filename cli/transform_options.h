// What a transformation is asked to do: the datums, coordinate types and
// angle formats on both sides, the output zone, the 7-parameter set, the
// grid and the log.  The fields mirror the file transformation record.
#pragma once

#include <optional>
#include <string>

#include "meltro.h"
#include "parameter_sets.h"

namespace meltro::cli {

// Angle formats of geographic coordinates, numbered as in the file
// transformation record.
enum AngleFormat : int32_t {
    kDms = 0,      // degrees, minutes, seconds (d.mmss in HP notation)
    kDmin = 1,     // degrees and decimal minutes (d.mm)
    kDegrees = 2,  // decimal degrees
};

// The header switch of the file engine.
enum HeaderMode : int32_t {
    kNoHeader = 0,
    kHeader = 1,
    kBlankLine = 2,
};

struct TransformOptions {
    int32_t input_datum = MELTRO_AGD;
    int32_t output_datum = MELTRO_GDA94;
    bool input_grid = false;   // easting, northing, zone instead of latitude, longitude
    bool output_grid = false;
    int32_t input_format = kDms;
    int32_t output_format = kDms;
    bool input_hp = false;     // one packed number per angle, not separated fields
    bool output_hp = false;
    int32_t zone = 0;          // forced output zone 47-58; 0 lets each point choose
    // The 7-parameter set asked for; null for the national set that matches
    // the grid's from-datum (parameter_set_for_run).
    const ParameterSet* parameters = nullptr;
    std::optional<std::string> grid;  // the distortion grid; the bundled one when absent
    // The GDA94 -> GDA2020 grid (--grid2): where it covers a point it takes
    // the place of the published similarity for the step between the two.
    std::optional<std::string> grid2;
    std::optional<std::string> log;   // the transformation log
    int32_t header_mode = kNoHeader;
    // The AGD datum as named with --from or --to ("AGD66" or "AGD84"), and
    // the option as typed ("--from agd84"); empty for plain "agd".  Compared
    // with the grid's from-datum before a run.
    std::string agd_named;
    std::string agd_option;
};

// "Geographic coordinates (AGD66/84)", "Map Grid of Australia (MGA 94)",
// "Map Grid of Australia (MGA 2020)" and the like: the names the output
// header gives the coordinate systems.
std::string system_name(int32_t datum, bool grid);
// "d mm ss", "d mm.mm", "decimal degrees".
std::string format_name(int32_t format, bool hp);
// "AGD66/84", "GDA94" or "GDA2020".
std::string datum_name(int32_t datum);

// The run goes to or from GDA2020 and so takes the step between GDA94 and
// GDA2020.
bool involves_gda2020(const TransformOptions& options);
// The run goes from or to an AGD datum and so needs the AGD - GDA94
// distortion grid (a GDA94 <-> GDA2020 run needs none).
bool needs_agd_grid(const TransformOptions& options);

// The file transformation record's output zone: 0 for geographic output,
// the forced zone, or 1 (outside 47-58) to let each point choose its own.
int32_t record_output_zone(const TransformOptions& options);

}  // namespace meltro::cli
