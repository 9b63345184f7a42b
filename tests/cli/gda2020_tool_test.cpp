// meltro to and from GDA2020, run as a user runs it.  GDA2020 is reached
// through GDA94, so each result is checked against the tool's own AGD -
// GDA94 result (tested elsewhere against the grid) and the library's
// published GDA94 - GDA2020 step, applied here; these tests check the
// tool's wiring of the two steps, its labels and its refusals, not the
// step's numbers, which the library's tests check against independent
// values.  The GDA94 -> GDA2020 grids are small synthetic ones with
// constant shifts, so that a point inside one moves by exactly those shifts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "meltro.h"
#include "meltro_gda2020.h"
#include "run_tool.h"
#include "sample_stations.h"
#include "support/synthetic_grid.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;
using namespace meltro::test;

const std::string kSamples = MELTRO_SAMPLES_DIR;
// The AGD - GDA94 grid that the tests share. It transforms from AGD66, which the warning and
// refusal tests below rely on.
const char* const kNational = "A66_National_13_09_01.gsb";

// The line of the output that starts with `label`, without the label.
std::string line_after(const std::string& out, const std::string& label) {
    // The label has to open the line, and the first such line wins. Continuation lines start with
    // blanks, so they are not found by a label and are checked with find on the whole output.
    for (const std::string& line : lines_of(out))
        if (line.rfind(label, 0) == 0) return line.substr(label.size());
    // The failure is recorded but the test goes on with an empty text, so each caller needs a
    // result for it: value gives NaN, accuracy an empty text and count -1.
    ADD_FAILURE() << "no line " << label << " in:\n" << out;
    return {};
}

// The text after a label, without the blanks that align it.
std::string shown(const std::string& out, const std::string& label) {
    const std::string rest = line_after(out, label);
    // A line with nothing but blanks after the label gives an empty text rather than a bad
    // position for substr.
    const auto first = rest.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : rest.substr(first);
}

// The number after a label ("Latitude:").
double value(const std::string& out, const std::string& label) {
    std::istringstream words(line_after(out, label));
    // With a missing line the stream is empty and v stays NaN. A NaN fails EXPECT_NEAR whatever
    // the tolerance, so a missing value cannot pass for a result.
    double v = NAN;
    words >> v;
    return v;
}

// The accuracy after a label: "0.05", or "----" for none.
std::string accuracy(const std::string& out, const std::string& label) {
    const std::string line = line_after(out, label);
    // The accuracy is the first word behind the four characters "+/- ", so "+/- 0.05 m" gives
    // "0.05". A line without the mark gives an empty text, which differs from the "----" the tool
    // prints for no accuracy.
    const auto mark = line.find("+/- ");
    if (mark == std::string::npos) return {};
    std::istringstream words(line.substr(mark + 4));
    std::string word;
    words >> word;
    return word;
}

// Fixed notation with a set number of decimals: -27.5 with 9 decimals becomes "-27.500000000". It
// serves both to type operands for the tool and to compare numbers as they look when printed.
std::string text(double v, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

// Decimal degrees, south negative and east positive, except for the result of dms_columns, which
// is in seconds of arc.
struct LatLon {
    double latitude;
    double longitude;
};

// The reference for the second step. The library changes the point in place, so the result is read
// from the fields that held the input. The other fields stay zero.
LatLon step(LatLon point, bool to_gda2020) {
    TransformPoint p{};
    p.coordinate1 = point.latitude;
    p.coordinate2 = point.longitude;
    if (to_gda2020)
        meltro_gda94_to_gda2020(&p);
    else
        meltro_gda2020_to_gda94(&p);
    return {p.coordinate1, p.coordinate2};
}

// Easting, northing and zone of a point on the map grid of `datum`.
TransformPoint map_grid(LatLon point, int32_t datum) {
    TransformPoint p{};
    p.coordinate1 = point.latitude;
    p.coordinate2 = point.longitude;
    p.datum = datum;
    // The call replaces latitude and longitude in place by easting and northing. The datum has to
    // be set before it, as it selects the map grid.
    MELTRO_GeotoGrid(&p);
    return p;
}

// Runs the point command with the options first and the operands last.
ToolRun point(std::vector<std::string> options, const std::vector<std::string>& operands) {
    std::vector<std::string> arguments{"point"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    // `--` ends the options, so a southern latitude such as -27.5 after it is taken as an operand.
    // Three operands are an easting, a northing and a zone, which have no minus sign here, so they
    // go without it.
    if (!operands.empty() && operands.size() != 3) arguments.push_back("--");
    arguments.insert(arguments.end(), operands.begin(), operands.end());
    return run_meltro(arguments);
}

// Reads one number for each label, so the run must have used --out-format deg. Of an output in
// degrees, minutes and seconds it would take just the degrees.
LatLon printed_point(const ToolRun& run) { return {value(run.out, "Latitude:"), value(run.out, "Longitude:")}; }

// A GDA94 -> GDA2020 grid over latitudes south..north and longitudes
// east..west (degrees, positive east) whose every node moves a point by
// `shift_latitude` north and `shift_longitude` east (arc-seconds), with
// accuracies of 0.003".
std::string gda2020_grid(const TempDir& dir, const std::string& name, double south, double north, double west,
                         double east, double shift_latitude, double shift_longitude) {
    SyntheticGrid grid;
    grid.system_f = "GDA94";
    grid.system_t = "GDA2020";
    // Both systems get the same ellipsoid axes, so the nodes' shifts are the whole difference
    // between them.
    grid.major_f = grid.major_t = 6378137.0;
    grid.minor_f = grid.minor_t = 6356752.314140356;
    // The limits go in as seconds of arc, and the format counts longitude positive to the west.
    // The signs therefore change and east comes before west: 150 to 151 degrees east becomes
    // -543600 to -540000. Nodes are 900 seconds, a quarter of a degree, apart.
    SyntheticSubGrid area = sub_grid("AREA0001", south * 3600, north * 3600, -east * 3600, -west * 3600, 900);
    // The node's position is ignored, so interpolating between equal nodes gives the same shift
    // anywhere inside. The longitude shift changes sign for the same reason as the limits above.
    area.node = [=](int, int) {
        return NodeValues{static_cast<float>(shift_latitude), static_cast<float>(-shift_longitude), 0.003f, 0.003f};
    };
    grid.sub_grids = {area};
    const std::string path = dir.file(name);
    write_file(path, ntv2_binary(grid));
    return path;
}

// Shifts that are exact in a float and in arc-seconds.
constexpr double kShiftNorth = 0.5;
// In degrees the shifts are 0.5 / 3600 = 0.000139 and 0.25 / 3600 = 0.0000694. That is far above
// the tolerances of about 1e-10 used below, so a shift left out or applied with the wrong sign
// shows.
constexpr double kShiftEast = 0.25;

class Gda2020Points : public ::testing::Test {
protected:
    std::string grid = shared_grid(kNational);
    // Takes the options by value, so the caller's list stays as it was and can be used for several
    // runs.
    std::vector<std::string> with_grid(std::vector<std::string> options) const {
        options.insert(options.begin(), {"--grid", grid});
        return options;
    }
};

// Each input form of one AGD66 point near Melbourne.
struct InputForm {
    const char* name;
    std::vector<std::string> options;
    std::vector<std::string> operands;
};

// The forms must name the same point. -37.483721 is 37 degrees 48 minutes 37.21 seconds south, and
// 37 + 48/60 + 37.21/3600 = 37.81033611. Likewise 144.572135 is 144 + 57/60 + 21.35/3600 =
// 144.95593056.
const InputForm kAgdForms[] = {
    {"d.mmss", {"--in-format", "dms"}, {"-37.483721", "144.572135"}},
    {"degrees", {"--in-format", "deg"}, {"-37.81033611", "144.95593056"}},
    {"map grid", {"--grid-coords"}, {"320064.719", "5813245.543", "55"}},
};

TEST_F(Gda2020Points, FromAgdTheGda94ResultThenTheStep) {
    for (const InputForm& form : kAgdForms) {
        // Shared by the two runs that follow, which then differ in nothing but --to. What differs
        // in their output comes from the added step.
        std::vector<std::string> options = with_grid(form.options);
        options.insert(options.end(), {"--out-format", "deg"});
        std::vector<std::string> to_gda94 = options;
        to_gda94.insert(to_gda94.end(), {"--to", "gda94"});
        std::vector<std::string> to_gda2020 = options;
        to_gda2020.insert(to_gda2020.end(), {"--to", "gda2020"});
        const ToolRun via = point(to_gda94, form.operands);
        const ToolRun run = point(to_gda2020, form.operands);
        ASSERT_EQ(via.exit_status, 0) << via.err;
        ASSERT_EQ(run.exit_status, 0) << run.err;
        // The expected point is the tool's own GDA94 output moved by the library's step. A
        // tolerance of 1e-10 degrees is about 0.01 mm on the ground.
        const LatLon expected = step(printed_point(via), true);
        EXPECT_NEAR(value(run.out, "Latitude:"), expected.latitude, 1e-10) << form.name;
        EXPECT_NEAR(value(run.out, "Longitude:"), expected.longitude, 1e-10) << form.name;
        // The accuracies are the AGD grid's: the step adds none.
        EXPECT_EQ(accuracy(run.out, "Latitude:"), accuracy(via.out, "Latitude:")) << form.name;
        // Without this, two runs that both printed no accuracy would agree and pass the comparison
        // above.
        EXPECT_NE(accuracy(run.out, "Latitude:"), "----") << form.name;
        // The first method line names the AGD step alone, so it must be the same in both runs. The
        // added step stands on a line of its own, indented by the width of "Method:     ".
        EXPECT_EQ(line_after(run.out, "Method:"), line_after(via.out, "Method:")) << form.name;
        EXPECT_NE(run.out.find("\n            then GDA94 -> GDA2020: the similarity EPSG 8048"), std::string::npos)
            << run.out;

        // And on the map grid of GDA2020, to the millimetre.
        std::vector<std::string> to_mga2020 = with_grid(form.options);
        to_mga2020.insert(to_mga2020.end(), {"--to", "gda2020", "--out-coords", "grid"});
        const ToolRun mga = point(to_mga2020, form.operands);
        ASSERT_EQ(mga.exit_status, 0) << mga.err;
        const TransformPoint grid_expected = map_grid(expected, MELTRO_GDA2020);
        // Compared as text with three decimals, the digits of a millimetre, so the unrounded
        // library value and the tool's value are rounded in the same way.
        EXPECT_EQ(text(value(mga.out, "Easting:"), 3), text(grid_expected.coordinate1, 3)) << form.name;
        EXPECT_EQ(text(value(mga.out, "Northing:"), 3), text(grid_expected.coordinate2, 3)) << form.name;
        EXPECT_EQ(value(mga.out, "Zone:"), 55) << form.name;
    }
}

TEST_F(Gda2020Points, ToAgdTheStepBackThenTheGda94Path) {
    const LatLon gda2020{-37.81018, 144.96111};
    // The reference is built backwards: the GDA2020 point is taken to GDA94 by the library, and
    // the tool then does the GDA94 to AGD part alone.
    const LatLon gda94 = step(gda2020, false);
    // Twelve decimals keep the rounding of the typed GDA94 point far below the tolerance of 1e-10
    // degrees.
    const ToolRun via = point(with_grid({"--from", "gda94", "--to", "agd", "--in-format", "deg", "--out-format", "deg"}),
                              {text(gda94.latitude, 12), text(gda94.longitude, 12)});
    ASSERT_EQ(via.exit_status, 0) << via.err;
    const LatLon expected = printed_point(via);
    const TransformPoint mga = map_grid(gda2020, MELTRO_GDA2020);
    // The same GDA2020 point in three forms, computed by the library from one pair of degrees
    // instead of being typed by hand, so they cannot drift apart.
    const InputForm forms[] = {
        {"degrees", {"--in-format", "deg"}, {text(gda2020.latitude, 12), text(gda2020.longitude, 12)}},
        {"d.mmss",
         {"--in-format", "dms"},
         {text(MELTRO_DegtoDms(gda2020.latitude), 12), text(MELTRO_DegtoDms(gda2020.longitude), 12)}},
        {"MGA2020", {"--grid-coords"}, {text(mga.coordinate1, 4), text(mga.coordinate2, 4), "55"}},
    };
    for (const InputForm& form : forms) {
        std::vector<std::string> options = with_grid(form.options);
        // No --to is given: from GDA2020 the target is then AGD, the same target that the
        // reference run names outright.
        options.insert(options.end(), {"--from", "gda2020", "--out-format", "deg"});
        const ToolRun run = point(options, form.operands);
        ASSERT_EQ(run.exit_status, 0) << run.err;
        // Typed to 0.1 mm on the map grid: within 2e-9 degrees.
        const double tolerance = form.operands.size() == 3 ? 2e-9 : 1e-10;
        EXPECT_NEAR(value(run.out, "Latitude:"), expected.latitude, tolerance) << form.name;
        EXPECT_NEAR(value(run.out, "Longitude:"), expected.longitude, tolerance) << form.name;
        EXPECT_EQ(accuracy(run.out, "Longitude:"), accuracy(via.out, "Longitude:")) << form.name;
        // Going back, the similarity comes first and the distortion grid second, the reverse of
        // the order in the test above.
        EXPECT_NE(run.out.find("Method:     GDA2020 -> GDA94: the similarity EPSG 8048"), std::string::npos)
            << run.out;
        EXPECT_NE(run.out.find("\n            then distortion grid " + grid + "\n"), std::string::npos) << run.out;
    }
}

TEST(Gda2020PointsAlone, BetweenGda94AndGda2020OnlyTheStepAndNoAgdGrid) {
    // The AGD grid is not opened: a --grid that names nothing only gets a note.
    TempDir dir;
    const LatLon start{-27.5, 153.0};
    // The same start point serves in both directions; it is simply read as the datum the run
    // starts from.
    for (const bool forward : {true, false}) {
        const std::string from = forward ? "gda94" : "gda2020";
        const std::string to = forward ? "gda2020" : "gda94";
        const ToolRun run = point({"--grid", dir.file("absent.gsb"), "--from", from, "--to", to, "--in-format", "deg",
                                   "--out-format", "deg"},
                                  {text(start.latitude, 9), text(start.longitude, 9)});
        ASSERT_EQ(run.exit_status, 0) << run.err;
        // A tool that returned its input unchanged must not pass. The check below therefore asks
        // that the step moves the latitude by over a metre, taking a degree as 111000 metres.
        const LatLon expected = step(start, forward);
        EXPECT_NEAR(value(run.out, "Latitude:"), expected.latitude, 1e-10) << from;
        EXPECT_NEAR(value(run.out, "Longitude:"), expected.longitude, 1e-10) << from;
        // GDA2020 lies about 1.5 m north-east of GDA94 here.
        EXPECT_GT(std::abs(expected.latitude - start.latitude) * 111000, 1.0);
        // The similarity states no accuracy and no grid takes part, so there is none to show.
        EXPECT_EQ(accuracy(run.out, "Latitude:"), "----");
        EXPECT_EQ(shown(run.out, "Method:"), std::string(forward ? "GDA94 -> GDA2020" : "GDA2020 -> GDA94") +
                                                 ": the similarity EPSG 8048 (GDA94 to GDA2020 (1))");
        // The unused grid is a note on standard error and not a failure: the run above has already
        // been required to exit with 0.
        EXPECT_NE(run.err.find("meltro: note: a GDA94 <-> GDA2020 run needs no AGD - GDA94 grid; --grid " +
                               dir.file("absent.gsb") + " is not used"),
                  std::string::npos)
            << run.err;
    }
}

TEST(Gda2020PointsAlone, TheOneDatumNamedDecidesTheOther) {
    struct Case {
        std::vector<std::string> options;
        const char* from;
        const char* to;
    };
    // With GDA2020 named on one side alone, the other side is AGD. Datum names may be in capitals,
    // and a run from GDA2020 to itself is accepted, which leaves a change of coordinate form.
    const Case cases[] = {
        {{"--to", "gda2020"}, "Geographic coordinates (AGD66/84), decimal degrees", "Geographic coordinates (GDA2020)"},
        {{"--from", "gda2020"}, "Geographic coordinates (GDA2020), decimal degrees", "Geographic coordinates (AGD66/84)"},
        {{"--from", "gda94", "--to", "gda2020", "--out-coords", "grid"},
         "Geographic coordinates (GDA94), decimal degrees",
         "Map Grid of Australia (MGA 2020)"},
        {{"--from", "GDA2020", "--to", "gda94", "--out-coords", "grid"},
         "Geographic coordinates (GDA2020), decimal degrees",
         "Map Grid of Australia (MGA 94)"},
        {{"--from", "gda2020", "--to", "gda2020"},
         "Geographic coordinates (GDA2020), decimal degrees",
         "Geographic coordinates (GDA2020)"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> options = c.options;
        options.insert(options.end(), {"--in-format", "deg", "--out-format", "deg"});
        const ToolRun run = point(options, {"-27.5", "153.0"});
        ASSERT_EQ(run.exit_status, 0) << run.err;
        // The line for the input is compared in full, but the one for the output just by its
        // start, so text after the datum is left open.
        EXPECT_EQ(shown(run.out, "From:"), c.from) << run.out;
        EXPECT_EQ(shown(run.out, "To:").rfind(c.to, 0), 0u) << run.out;
    }
    // Input on the map grid needs its own label, and here it must name the 2020 map grid and not
    // the 94 one.
    const ToolRun grid_in = point({"--from", "gda2020", "--to", "gda2020", "--grid-coords"}, {"500000", "6958183", "56"});
    ASSERT_EQ(grid_in.exit_status, 0) << grid_in.err;
    EXPECT_EQ(shown(grid_in.out, "From:"), "Map Grid of Australia (MGA 2020)");
}

TEST_F(Gda2020Points, TheAgdDatumNamedIsStillCheckedAgainstTheGrid) {
    // The datum named and the grid's own SYSTEM_F disagree. This is a warning: both commands below
    // still finish with 0.
    const std::string warning = "meltro: warning: --from agd84 names AGD84, but the distortion grid " + grid +
                                " transforms from AGD66 (its SYSTEM_F)";
    const ToolRun run = point(with_grid({"--from", "agd84", "--to", "gda2020"}), {"-27.3", "153.0"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_NE(run.err.find(warning), std::string::npos) << run.err;
    TempDir dir;
    // The file command is tried with the same options because the warning must not depend on the
    // command used.
    const ToolRun file = run_meltro({"file", "--grid", grid, "--from", "agd84", "--to", "gda2020",
                                     write_sample_stations(dir, "agd66_stations.dat"), dir.file("out.dat")});
    ASSERT_EQ(file.exit_status, 0) << file.err;
    EXPECT_NE(file.err.find(warning), std::string::npos) << file.err;
}

TEST(Gda2020Grid2, InsideTheGridItsShiftsOutsideTheSimilarity) {
    TempDir dir;
    const std::string grid2 = gda2020_grid(dir, "gda2020.gsb", -36, -35, 150, 151, kShiftNorth, kShiftEast);
    struct Case {
        const char* name;
        bool forward;
        LatLon start;
        bool inside;
    };
    // The second case starts where the first one ends: -35.5 + 0.5/3600 = -35.49986111 and 150.5 +
    // 0.25/3600 = 150.50006944. Its expected result is therefore -35.5, 150.5. The outside cases
    // use a point whose latitude and longitude both lie beyond the grid.
    const Case cases[] = {
        {"forward inside", true, {-35.5, 150.5}, true},
        {"back inside", false, {-35.5 + kShiftNorth / 3600, 150.5 + kShiftEast / 3600}, true},
        {"forward outside", true, {-33.8688, 151.2093}, false},
        {"back outside", false, {-33.8688, 151.2093}, false},
    };
    for (const Case& c : cases) {
        const ToolRun run =
            point({"--grid2", grid2, "--from", c.forward ? "gda94" : "gda2020", "--to", c.forward ? "gda2020" : "gda94",
                   "--in-format", "deg", "--out-format", "deg"},
                  {text(c.start.latitude, 12), text(c.start.longitude, 12)});
        ASSERT_EQ(run.exit_status, 0) << c.name << ": " << run.err;
        // Going back subtracts the shifts. As they are the same at each node, the shift at the
        // start point and the one at the end point do not differ, and a plain change of sign is
        // exact.
        const double sign = c.forward ? 1 : -1;
        const LatLon expected = c.inside ? LatLon{c.start.latitude + sign * kShiftNorth / 3600,
                                                  c.start.longitude + sign * kShiftEast / 3600}
                                         : step(c.start, c.forward);
        EXPECT_NEAR(value(run.out, "Latitude:"), expected.latitude, 1e-10) << c.name;
        EXPECT_NEAR(value(run.out, "Longitude:"), expected.longitude, 1e-10) << c.name;
        const std::string direction = c.forward ? "GDA94 -> GDA2020" : "GDA2020 -> GDA94";
        // The method line has to tell which way was taken, since a point outside the grid is still
        // transformed and the exit status is 0 in both cases.
        if (c.inside) {
            EXPECT_EQ(shown(run.out, "Method:"), direction + ": grid " + grid2) << c.name;
            // Alone, the step's accuracies are its grid's, as in a points file.
            EXPECT_EQ(accuracy(run.out, "Latitude:"), "0.10") << run.out;
        } else {
            // The line names both the similarity that was used and the grid that did not cover the
            // point.
            EXPECT_EQ(shown(run.out, "Method:"),
                      direction + ": the similarity EPSG 8048; the point lies outside the extents of the grid " +
                          grid2)
                << c.name;
            // Falling back to the similarity also drops the accuracy: the grid has none to give
            // for a point outside it.
            EXPECT_EQ(accuracy(run.out, "Latitude:"), "----") << c.name;
        }
    }
}

TEST(Gda2020Grid2, FromAgdTheAgdGridThenTheSecondGrid) {
    TempDir dir;
    const std::string grid = shared_grid(kNational);
    // Over Melbourne, inside the national grid.
    const std::string grid2 = gda2020_grid(dir, "melbourne2020.gsb", -38.5, -37, 144, 145.5, kShiftNorth, kShiftEast);
    const std::vector<std::string> operands{"-37.81033611", "144.95593056"};
    // The first step alone. Its printed point and accuracy are what the run through both grids is
    // measured against.
    const ToolRun via = point({"--grid", grid, "--to", "gda94", "--in-format", "deg", "--out-format", "deg"}, operands);
    ASSERT_EQ(via.exit_status, 0) << via.err;
    const ToolRun run = point({"--grid", grid, "--grid2", grid2, "--to", "gda2020", "--in-format", "deg",
                               "--out-format", "deg"},
                              operands);
    ASSERT_EQ(run.exit_status, 0) << run.err;
    // The second grid's shift is added to the result of the first step: 0.5 seconds north on top
    // of the GDA94 latitude, and in the next check 0.25 seconds east on top of the longitude.
    EXPECT_NEAR(value(run.out, "Latitude:"), value(via.out, "Latitude:") + kShiftNorth / 3600, 1e-10);
    EXPECT_NEAR(value(run.out, "Longitude:"), value(via.out, "Longitude:") + kShiftEast / 3600, 1e-10);
    EXPECT_EQ(accuracy(run.out, "Latitude:"), accuracy(via.out, "Latitude:"));  // the AGD grid's
    // Both grids are named, each on its own line, in the order in which they were applied.
    EXPECT_NE(run.out.find("Method:     distortion grid " + grid + "\n            then GDA94 -> GDA2020: grid " +
                           grid2 + "\n"),
              std::string::npos)
        << run.out;

    // And back: the second grid first, in reverse, then the AGD grid (each
    // step opens its own grid again).
    const ToolRun back = point({"--grid", grid, "--grid2", grid2, "--from", "gda2020", "--in-format", "deg",
                                "--out-format", "deg"},
                               {text(value(run.out, "Latitude:"), 11), text(value(run.out, "Longitude:"), 11)});
    ASSERT_EQ(back.exit_status, 0) << back.err;
    // The start is compared with the point that went in. 1e-9 degrees is about 0.1 mm, wider than
    // in the one-way checks because the point has passed through both grids twice and was printed
    // and typed in between.
    EXPECT_NEAR(value(back.out, "Latitude:"), -37.81033611, 1e-9);
    EXPECT_NEAR(value(back.out, "Longitude:"), 144.95593056, 1e-9);
}

TEST(Gda2020Refusals, GridsInTheWrongPlaceStopTheRunBeforeAnythingIsWritten) {
    TempDir dir;
    const std::string national = shared_grid(kNational);
    const std::string grid2 = gda2020_grid(dir, "gda2020.gsb", -36, -35, 150, 151, kShiftNorth, kShiftEast);
    // Named in each run but expected never to exist: a log file would show that a run had got
    // further than its checks.
    const std::string log = dir.file("never.log");
    struct Case {
        std::vector<std::string> options;
        std::string message;
    };
    // In order: a second grid in a run without GDA2020, an AGD grid given as the second one, a
    // second grid that does not exist, and a GDA94 -> GDA2020 grid given as the first one.
    const Case cases[] = {
        {{"--grid2", grid2},
         "--grid2 names the GDA94 -> GDA2020 grid, for runs to or from GDA2020 (--from gda2020 or --to gda2020); "
         "this run goes from AGD66/84 to GDA94"},
        {{"--to", "gda2020", "--grid2", national},
         "--grid2 takes a GDA94 -> GDA2020 grid, but the grid " + national +
             " transforms from 'AGD66' to 'GDA94' (its SYSTEM_F and SYSTEM_T); nothing was written"},
        {{"--from", "gda94", "--to", "gda2020", "--grid2", dir.file("absent.gsb")},
         "--grid2: could not read from the specified grid file: " + dir.file("absent.gsb") +
             ": No such file or directory\n"},
        {{"--to", "gda2020", "--grid", grid2},
         "the grid " + grid2 + " transforms from GDA94 to GDA2020: name it with --grid2"},
    };
    for (const Case& c : cases) {
        // The checks on the grids must give the same message in the three commands, so each case
        // runs through each of them with operands that suit the command.
        for (const char* command : {"point", "file", "folder"}) {
            std::vector<std::string> arguments{command, "--log", log};
            arguments.insert(arguments.end(), c.options.begin(), c.options.end());
            if (std::string(command) == "point")
                arguments.insert(arguments.end(), {"-35.3", "150.3"});
            else if (std::string(command) == "file")
                arguments.insert(arguments.end(), {kSamples + "/agd66_stations.dat", dir.file("out.dat")});
            else
                arguments.insert(arguments.end(), {kSamples, dir.file("out")});
            const ToolRun run = run_meltro(arguments);
            EXPECT_EQ(run.exit_status, 2) << command << " " << c.message;
            EXPECT_NE(run.err.find("meltro: " + c.message), std::string::npos) << command << "\n" << run.err;
            // The refusal goes to standard error, and no part of a result may have been printed
            // before it.
            EXPECT_EQ(run.out, "") << command;
            EXPECT_FALSE(fs::exists(log)) << command;
            EXPECT_FALSE(fs::exists(dir.file("out.dat"))) << command;
            EXPECT_FALSE(fs::exists(dir.file("out"))) << command;
        }
    }
}

TEST(Gda2020Refusals, APointsLogIsNeitherGrid) {
    // From GDA2020 the step through the second grid comes first and logs a
    // point outside it: the log must be refused before, not after, it.
    TempDir dir;
    const std::string national = dir.file("national.gsb");
    // A copy, because the runs below name the grid as their log. If one of them did write, the
    // copy would be damaged and not the grid shared with other tests.
    fs::copy_file(shared_grid(kNational), national);
    const std::string grid2 = gda2020_grid(dir, "gda2020.gsb", -36, -35, 150, 151, kShiftNorth, kShiftEast);
    // The contents of both grids are kept for a comparison after the loop: the message alone would
    // not prove that the files were left as they were.
    const std::string national_before = read_file(national);
    const std::string grid2_before = read_file(grid2);
    // Each grid in turn is the log while both are in use, so the log must be compared with both of
    // them, whichever step comes first.
    for (const std::string& log : {national, grid2}) {
        // The latitude -27.5 lies well north of the second grid, which ends at -35, so the first
        // step would have a point outside its grid to log.
        const ToolRun run = point({"--grid", national, "--grid2", grid2, "--log", log, "--from", "gda2020",
                                   "--in-format", "deg"},
                                  {"-27.5", "153.0"});
        EXPECT_EQ(run.exit_status, 2) << log;
        EXPECT_NE(run.err.find("the log must not overwrite the distortion grid " + log), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(read_file(national), national_before);
    EXPECT_EQ(read_file(grid2), grid2_before);
}

TEST(Gda2020Refusals, AnAgdFileRunWithTheSecondGridIsShownItsTwoSteps) {
    TempDir dir;
    const std::string grid2 = gda2020_grid(dir, "gda2020.gsb", -36, -35, 150, 151, kShiftNorth, kShiftEast);
    struct Case {
        std::vector<std::string> options;
        std::string first;
        std::string second;
    };
    // The second grid belongs to whichever step touches GDA2020: the second step on the way there,
    // the first on the way back. The suggested command says "agd" even where the user asked for
    // agd84.
    const Case cases[] = {
        {{"--to", "gda2020"},
         "meltro file --from agd --to gda94 INPUT GDA94_FILE",
         "meltro file --from gda94 --to gda2020 --grid2 " + grid2 + " GDA94_FILE OUTPUT"},
        {{"--from", "gda2020", "--to", "agd84"},
         "meltro file --from gda2020 --to gda94 --grid2 " + grid2 + " INPUT GDA94_FILE",
         "meltro file --from gda94 --to agd GDA94_FILE OUTPUT"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments{"file", "--log", dir.file("never.log"), "--grid2", grid2};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        arguments.insert(arguments.end(), {kSamples + "/agd66_stations.dat", dir.file("out.dat")});
        const ToolRun run = run_meltro(arguments);
        EXPECT_EQ(run.exit_status, 2);
        // Two lines, each a line of the tool's: why, and the runs to type.
        const std::vector<std::string> lines = lines_of(run.err);
        // Stops the test on any other number of lines, because the checks that follow index both.
        ASSERT_EQ(lines.size(), 2u) << run.err;
        EXPECT_EQ(lines[0].rfind("meltro: --grid2 cannot be used in one ", 0), 0u) << run.err;
        EXPECT_NE(lines[0].find("the file engine takes one grid a run"), std::string::npos) << run.err;
        EXPECT_NE(lines[1].find("meltro: run it in two steps through GDA94, with the same other options: '" + c.first +
                                "' then '" + c.second + "'"),
                  std::string::npos)
            << run.err;
        EXPECT_FALSE(fs::exists(dir.file("out.dat")));
        EXPECT_FALSE(fs::exists(dir.file("never.log")));
    }
}

// A summary count: "Points read:    9".
long long count(const std::string& out, const std::string& label) {
    // Labels for indented counts must include their leading blanks, as in "  with the
    // similarity:", since line_after matches from the start of the line.
    const std::string rest = line_after(out, label);
    // A missing line gives -1, which no expected count equals. stoll skips the blanks that align
    // the number.
    return rest.empty() ? -1 : std::stoll(rest);
}

// Splits at each comma without regard to quotes, which is enough for the plain records used here.
// Blanks are kept, and the check of the datum field relies on that.
std::vector<std::string> csv_fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    std::string field;
    while (std::getline(in, field, ',')) fields.push_back(field);
    return fields;
}

TEST(Gda2020Files, AGda94CsvThroughTheSecondGridWhereItCovers) {
    TempDir dir;
    const std::string grid2 = gda2020_grid(dir, "gda2020.gsb", -36, -35, 150, 151, kShiftNorth, kShiftEast);
    const std::string input = dir.file("marks.csv");
    // One mark in the middle of the second grid and one outside it, so that a single run has to
    // use both ways.
    write_file(input, "IN1,-35.5,150.5,PM,56,GDA,inside\nOUT1,-33.8688,151.2093,PM,56,GDA,outside\n");
    const std::string output = dir.file("marks2020.csv");
    const ToolRun run = run_meltro({"file", "--from", "gda94", "--to", "gda2020", "--grid2", grid2, "--in-format",
                                    "deg", "--in-hp", "--out-format", "deg", "--out-hp", input, output});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    // The two counts below must add up to this one: 2 points, 1 through the grid and 1 by the
    // similarity.
    EXPECT_EQ(count(run.out, "Points transformed:"), 2);
    EXPECT_EQ(count(run.out, "  with the grid (--grid2):"), 1);
    EXPECT_EQ(count(run.out, "  with the similarity:"), 1);
    const std::vector<std::string> lines = lines_of(read_file(output));
    ASSERT_EQ(lines.size(), 2u);
    const std::vector<std::string> inside = csv_fields(lines[0]);
    const std::vector<std::string> outside = csv_fields(lines[1]);
    // Fields up to index 5 are read below, so shorter records stop the test here.
    ASSERT_GE(inside.size(), 6u);
    ASSERT_GE(outside.size(), 6u);
    // The mark inside moves by the grid's constant shifts. The tolerance of 1e-11 degrees can be
    // this small because --out-hp asks for more digits.
    EXPECT_NEAR(std::stod(inside[1]), -35.5 + kShiftNorth / 3600, 1e-11);
    EXPECT_NEAR(std::stod(inside[2]), 150.5 + kShiftEast / 3600, 1e-11);
    // The datum field is written anew: GDA in the input becomes G20, padded with a blank to four
    // characters.
    EXPECT_EQ(inside[5], "G20 ");
    const LatLon expected = step({-33.8688, 151.2093}, true);
    EXPECT_NEAR(std::stod(outside[1]), expected.latitude, 1e-11);
    EXPECT_NEAR(std::stod(outside[2]), expected.longitude, 1e-11);
    // No --log is given, so the log lies in the folder of the output file.
    const std::string log = read_file(dir.file("meltro.log"));
    EXPECT_NE(log.find("GDA94 - GDA2020:    grid " + grid2 + ", outside it the similarity EPSG 8048\n"),
              std::string::npos)
        << log;
    // No AGD grid takes part between GDA94 and GDA2020, so the log must not have a line for one.
    EXPECT_EQ(log.find("Distortion Grid:"), std::string::npos) << log;
}

// For runs over whole files: a folder of its own for each test, and the national grid for the AGD
// step.
class Gda2020Samples : public ::testing::Test {
protected:
    TempDir dir;
    std::string grid = shared_grid(kNational);
};

// Latitude and longitude of a formatted text record, in seconds of arc:
// columns 12-27 and 28-43 hold "d mm ss.sss".
LatLon dms_columns(const std::string& line) {
    auto seconds = [](const std::string& field) {
        std::istringstream in(field);
        double d = 0, m = 0, s = 0;
        in >> d >> m >> s;
        // The sign is read from the text and the parts are added as positive numbers. "-27 28
        // 12.345" gives -(27 * 3600 + 28 * 60 + 12.345) = -98892.345. Adding minutes to a negative
        // degree value would move the point the wrong way, and "-0" would not compare as less than
        // zero.
        const double sign = field.find('-') != std::string::npos ? -1 : 1;
        return sign * (std::abs(d) * 3600 + m * 60 + s);
    };
    // substr counts from 0, so positions 11 and 27 are columns 12 and 28, each field being 16
    // wide.
    return {seconds(line.substr(11, 16)), seconds(line.substr(27, 16))};
}

// How close a station comes back, in seconds of arc: to the printed
// 0.00001" through the grid; the mark at Honiara, outside it, within
// 0.0001" (3 mm), as the 7-parameter set goes back by its negation, not its
// exact inverse.
double round_trip_tolerance(const std::string& line) { return line.rfind("HN0001", 0) == 0 ? 1e-4 : 2e-5; }

TEST_F(Gda2020Samples, AFileToGda2020AndBackAgreesWithThePointCommand) {
    const std::string input = write_sample_stations(dir, "agd66_stations.dat", "stations_in.dat");
    const std::string gda2020 = dir.file("stations2020.dat");
    const std::string back = dir.file("stations_agd66.dat");
    const ToolRun there = run_meltro({"file", "--grid", grid, "--to", "gda2020", input, gda2020});
    ASSERT_EQ(there.exit_status, 0) << there.err;
    // The nine stations split into eight inside the distortion grid and one outside, and each of
    // them then takes the similarity as well.
    EXPECT_EQ(count(there.out, "Points transformed:"), 9);
    EXPECT_EQ(count(there.out, "  with the distortion grid:"), 8);
    EXPECT_EQ(count(there.out, "  with the 7-parameter set:"), 1);  // Honiara
    EXPECT_NE(there.out.find("GDA94 - GDA2020:  the similarity EPSG 8048"), std::string::npos) << there.out;
    // Reads the first run's output as its input, with the same AGD grid and without --to, so the
    // target is AGD again.
    const ToolRun return_run = run_meltro({"file", "--grid", grid, "--from", "gda2020", gda2020, back});
    ASSERT_EQ(return_run.exit_status, 0) << return_run.err;

    const std::vector<std::string> original = lines_of(read_file(input));
    const std::vector<std::string> moved = lines_of(read_file(gda2020));
    const std::vector<std::string> returned = lines_of(read_file(back));
    // Records are compared by their position in the file, so each output must have as many lines
    // as the input.
    ASSERT_EQ(moved.size(), original.size());
    ASSERT_EQ(returned.size(), original.size());
    for (std::size_t i = 0; i < original.size(); ++i) {
        // The datum tag of each record must have changed too: new coordinates under the old tag
        // would be read as the wrong datum later.
        EXPECT_NE(moved[i].find(" G20 "), std::string::npos) << moved[i];
        // Back where it started, to the printed 0.00001".
        const LatLon start = dms_columns(original[i]);
        const LatLon end = dms_columns(returned[i]);
        EXPECT_NEAR(end.latitude, start.latitude, round_trip_tolerance(original[i])) << returned[i];
        EXPECT_NEAR(end.longitude, start.longitude, round_trip_tolerance(original[i])) << returned[i];
    }
    // The first station as `meltro point` has it, to the printed digits.
    const ToolRun single = run_meltro({"point", "--grid", grid, "--to", "gda2020", "-27 28 12.345", "153 01 40.123"});
    ASSERT_EQ(single.exit_status, 0) << single.err;
    // The point command prints degrees, minutes and seconds as separate words here. Joining them
    // with single blanks gives the layout of the file's column.
    std::istringstream words(line_after(single.out, "Latitude:"));
    std::string d, m, s;
    words >> d >> m >> s;
    // The latitude field starts at column 12 (position 11). The comparison begins one further on
    // and takes 15 characters, which is the length of a text such as "-27 28 12.34567".
    EXPECT_EQ(moved[0].substr(12, 15), d + " " + m + " " + s) << moved[0] << "\n" << single.out;
}

TEST_F(Gda2020Samples, AFolderToGda2020AndBackIsEachFileAsTheFileCommandHasIt) {
    fs::create_directories(dir.path() / "in");
    write_sample_stations(dir, "agd66_stations.dat", "in/agd66_stations.dat");
    fs::copy_file(kSamples + "/control_marks_agd66.man", dir.path() / "in" / "control_marks_agd66.man");
    // A folder run takes one file type, so the two types need a run each. Both use the same
    // folders, and each must pick up its own file alone.
    for (const char* type : {"dat", "man"}) {
        const ToolRun there = run_meltro({"folder", "--grid", grid, "--type", type, "--to", "gda2020", dir.file("in"),
                                          dir.file("gda2020")});
        ASSERT_EQ(there.exit_status, 0) << there.err;
        // The input is the folder the run before has just filled, so the outputs of a folder run
        // must be readable as inputs of the next.
        const ToolRun back = run_meltro({"folder", "--grid", grid, "--type", type, "--from", "gda2020",
                                         dir.file("gda2020"), dir.file("agd66")});
        ASSERT_EQ(back.exit_status, 0) << back.err;
        // The log and the file of the other type also lie in this folder, yet the count has to
        // stay at one.
        EXPECT_NE(back.out.find("Files transformed:            1\n"), std::string::npos) << back.out;
    }
    for (const char* name : {"agd66_stations.dat", "control_marks_agd66.man"}) {
        // The reference outputs get names of their own at the top of the test folder, so they do
        // not mix with the results of the folder runs.
        const std::string single = dir.file(std::string("single_") + name);
        const ToolRun run =
            run_meltro({"file", "--grid", grid, "--log", dir.file("single.log"), "--to", "gda2020",
                        dir.file(std::string("in/") + name), single});
        ASSERT_EQ(run.exit_status, 0) << run.err;
        // Compared as whole texts: a folder run must write exactly what the file command writes,
        // not just points that are close.
        EXPECT_EQ(read_file(dir.file(std::string("gda2020/") + name)), read_file(single)) << name;
        const std::string single_back = dir.file(std::string("single_back_") + name);
        const ToolRun back = run_meltro({"file", "--grid", grid, "--log", dir.file("single.log"), "--from", "gda2020",
                                         single, single_back});
        ASSERT_EQ(back.exit_status, 0) << back.err;
        // The way back is compared too, starting from the file command's own GDA2020 output, which
        // the check above has shown to equal the folder's.
        EXPECT_EQ(read_file(dir.file(std::string("agd66/") + name)), read_file(single_back)) << name;
    }
    // Between GDA94 and GDA2020 no grid moves the points.
    const ToolRun alone = run_meltro({"folder", "--from", "gda94", "--to", "gda2020", dir.file("in"), dir.file("alone")});
    ASSERT_EQ(alone.exit_status, 0) << alone.err;
    // The sample's coordinates are read as GDA94 here, so the check concerns the message and not
    // the positions. It names the similarity instead of a count with the grid. No --type is given,
    // so the .dat file is the one taken.
    EXPECT_NE(alone.out.find("agd66_stations.dat -> " + dir.file("alone") +
                             "/agd66_stations.dat: 9 of 9 points transformed by the similarity EPSG 8048\n"),
              std::string::npos)
        << alone.out;
    // Standard error is not a terminal here and no unneeded --grid was named, so neither a
    // progress bar nor a note may appear.
    EXPECT_EQ(alone.err, "");

    // The stations are back where they started.
    const std::vector<std::string> original = lines_of(sample_stations("agd66_stations.dat"));
    const std::vector<std::string> returned = lines_of(read_file(dir.file("agd66/agd66_stations.dat")));
    ASSERT_EQ(returned.size(), original.size());
    for (std::size_t i = 0; i < original.size(); ++i) {
        // Chosen from the original line, so the station outside the grid gets its wider limit and
        // the others keep the narrow one.
        const double tolerance = round_trip_tolerance(original[i]);
        EXPECT_NEAR(dms_columns(returned[i]).latitude, dms_columns(original[i]).latitude, tolerance) << returned[i];
        EXPECT_NEAR(dms_columns(returned[i]).longitude, dms_columns(original[i]).longitude, tolerance) << returned[i];
    }
}

}  // namespace
