// meltro point, run as a user runs it, against the national grid: results
// at a node of the grid are derived from the node's own shifts, read from the
// grid file here; results outside it from the 7-parameter set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "meltro.h"
#include "run_tool.h"
#include "support/synthetic_grid.h"
#include "support/test_files.h"

namespace {

using meltro::test::run_meltro;
using meltro::test::shared_grid;
using meltro::test::ToolRun;

// Serves both to fetch the shared grid and to recognise the bundled grid by the file name at the
// end of the Method line.
const char* const kNational = "A66_National_13_09_01.gsb";

// The value printed after a label ("Latitude:"), and its accuracy.
struct Printed {
    // The words between the label and "+/-", joined by single blanks, or all words of the line if
    // it has no "+/-".
    std::string value;
    // The one word after "+/-", without any unit that follows; empty if the line has no "+/-".
    std::string accuracy;
};

// Takes the first line that starts with the label. If there is none, the test is marked as failed
// but goes on with two empty texts, and number() then throws on the empty value.
Printed printed(const std::string& out, const std::string& label) {
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        // With 0 as the position, rfind can match only at the start of the line, so a label
        // further inside a line is passed over.
        if (line.rfind(label, 0) != 0) continue;
        std::istringstream words(line.substr(label.size()));
        Printed p;
        std::string word;
        std::vector<std::string> all;
        while (words >> word) all.push_back(word);
        const auto plus_minus = std::find(all.begin(), all.end(), "+/-");
        for (auto it = all.begin(); it != plus_minus; ++it) p.value += (p.value.empty() ? "" : " ") + *it;
        // The second condition keeps a line that ends in "+/-" from being read past its last word.
        if (plus_minus != all.end() && plus_minus + 1 != all.end()) p.accuracy = *(plus_minus + 1);
        return p;
    }
    ADD_FAILURE() << "no line " << label << " in:\n" << out;
    return {};
}

// std::stod reads the leading number and ignores what follows, so this suits decimal degrees and
// metres. Of an angle such as "-27 30 15.5" it would give only -27.
double number(const Printed& p) { return std::stod(p.value); }

// One node of a binary (16-byte record) grid, read straight from the file.
struct Node {
    double latitude;   // degrees, positive north
    double longitude;  // degrees, positive east
    float shift_latitude, shift_longitude, accuracy_latitude, accuracy_longitude;  // arc-seconds, longitude west
    // Semi-major axis of the grid's from-datum in metres, taken from the file header;
    // accuracy_text needs it to turn arc-seconds into metres.
    double major_f;
};

template <typename T>
T value_at(const std::string& bytes, std::size_t offset) {
    // Copied with memcpy because an offset into the text need not be aligned for T. The bytes are
    // taken in the machine's own order, and the caller has to keep offset plus the size of T
    // within the text.
    T v;
    std::memcpy(&v, bytes.data() + offset, sizeof v);
    return v;
}

// Counts sub-grids from 0 in file order, rows from the southern edge northwards and columns from
// the eastern edge westwards. The loop has no other end than reaching sub_grid, so the index must
// exist in the file.
Node read_node(const std::string& grid_path, int sub_grid, int row, int column) {
    const std::string bytes = meltro::test::read_file(grid_path);
    Node node{};
    // Each header record is an 8-byte label followed by an 8-byte value, hence the "+ 8" on every
    // header offset here.
    node.major_f = value_at<double>(bytes, 112 + 8);
    // The file header is 11 records of 16 bytes, 176 in all, and each sub-grid header has the same
    // length.
    std::size_t header = 176;
    for (int i = 0;; ++i) {
        const double s_lat = value_at<double>(bytes, header + 64 + 8);
        const double e_long = value_at<double>(bytes, header + 96 + 8);
        const double w_long = value_at<double>(bytes, header + 112 + 8);
        const double lat_inc = value_at<double>(bytes, header + 128 + 8);
        const double long_inc = value_at<double>(bytes, header + 144 + 8);
        const int32_t count = value_at<int32_t>(bytes, header + 160 + 8);
        if (i == sub_grid) {
            // Both edges carry nodes, so there is one column more than there are steps: edges at
            // -543600 and -540000 with a step of 900 give 4 steps and 5 columns. Rounding comes
            // before the cast, which would otherwise turn a quotient of 3.9999 into 3.
            const int columns = static_cast<int>(std::lround((w_long - e_long) / long_inc)) + 1;
            // Nodes lie row by row, one 16-byte record each. With 5 columns, row 2 and column 3 is
            // record 13, which starts 208 bytes after the sub-grid header.
            const std::size_t at = header + 176 + static_cast<std::size_t>(row * columns + column) * 16;
            node.latitude = (s_lat + row * lat_inc) / 3600.0;
            // The file counts longitude positive to the west, so the sign is turned to get degrees
            // east.
            node.longitude = -(e_long + column * long_inc) / 3600.0;
            node.shift_latitude = value_at<float>(bytes, at);
            node.shift_longitude = value_at<float>(bytes, at + 4);
            node.accuracy_latitude = value_at<float>(bytes, at + 8);
            node.accuracy_longitude = value_at<float>(bytes, at + 12);
            return node;
        }
        // The next sub-grid header follows directly after this one's nodes, so their count has to
        // be skipped along with the header.
        header += 176 + static_cast<std::size_t>(count) * 16;
    }
}

// Accuracies in metres, rounded up to the next 5 cm.
std::string accuracy_text(double arc_seconds, double major_axis, double latitude_factor) {
    // 648000 is the number of arc-seconds in 180 degrees, so the angle becomes radians and, times
    // the axis, metres. The latitude factor is 1 along a meridian and the cosine of the latitude
    // along a parallel, where a degree is shorter.
    const double metres = latitude_factor * arc_seconds * 3.14159265359 * major_axis / 648000.0;
    // 0.12 m is 2.4 steps and becomes 0.15. The small subtraction keeps a value that is already a
    // multiple, such as 0.10, from being lifted a whole step by floating-point noise. An accuracy
    // of zero still gives 0.05.
    const double rounded = std::max(0.05, std::ceil(metres / 0.05 - 1e-9) * 0.05);
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", rounded);
    return text;
}

// Twelve decimals keep the rounding of a typed coordinate far below the 1e-9 degrees that the
// tests allow.
std::string degrees(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.12f", value);
    return text;
}

// Gives each test the path of the national grid and one node read from it without the library, so
// that expected values do not come from the code under test.
class PointTool : public ::testing::Test {
protected:
    void SetUp() override {
        // The path has to be set first, as read_node opens the file by it.
        grid = shared_grid(kNational);
        // Sub-grid 19 (MEL_0601, the Melbourne grid nested in VIC_0601,
        // every node with its accuracies): row 20 and column 40 from its
        // south-east corner, well inside it.
        node = read_node(grid, 18, 20, 40);
    }
    std::string grid;
    Node node{};
};

TEST_F(PointTool, AtANodeTheGridAddsTheNodesShifts) {
    // The coordinates follow "--", which ends the options, so that the minus sign of the latitude
    // cannot be taken for one.
    const ToolRun run = run_meltro({"point", "--grid", grid, "--in-format", "deg", "--out-format", "deg", "--",
                                    degrees(node.latitude), degrees(node.longitude)});
    // A failed run prints no result lines, so the test stops here and shows the tool's own message
    // instead of failing on the missing labels.
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const Printed latitude = printed(run.out, "Latitude:");
    const Printed longitude = printed(run.out, "Longitude:");
    const double expected_latitude = node.latitude + node.shift_latitude / 3600.0;
    // The shift is positive to the west while the printed longitude is positive to the east, so it
    // is subtracted: a shift of -3.6 seconds moves the point 0.001 degrees east.
    const double expected_longitude = node.longitude - node.shift_longitude / 3600.0;
    // 1e-9 degrees of latitude is about a tenth of a millimetre on the ground.
    EXPECT_NEAR(number(latitude), expected_latitude, 1e-9);
    EXPECT_NEAR(number(longitude), expected_longitude, 1e-9);
    // Compared as text, so the two decimals and the rounding up to 5 cm have to agree as well. The
    // longitude below takes its cosine at the transformed latitude, not at the node's.
    EXPECT_EQ(latitude.accuracy, accuracy_text(node.accuracy_latitude, node.major_f, 1.0));
    EXPECT_EQ(longitude.accuracy,
              accuracy_text(node.accuracy_longitude, node.major_f, std::cos(expected_latitude * 3.14159265359 / 180)));
    EXPECT_NE(run.out.find("Method:     distortion grid " + grid), std::string::npos) << run.out;
}

TEST_F(PointTool, BackFromGda94FindsThePointWhoseShiftedPositionIsTheGivenOne) {
    // The forward result of the node is typed in as the GDA94 position. It generally falls between
    // nodes, so the tool cannot get back by reading one node's shift; it has to find the position
    // whose interpolated shift leads here.
    const double gda_latitude = node.latitude + node.shift_latitude / 3600.0;
    const double gda_longitude = node.longitude - node.shift_longitude / 3600.0;
    const ToolRun run = run_meltro({"point", "--grid", grid, "--from", "gda94", "--in-format", "deg", "--out-format",
                                    "deg", "--", degrees(gda_latitude), degrees(gda_longitude)});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_NEAR(number(printed(run.out, "Latitude:")), node.latitude, 1e-8);
    EXPECT_NEAR(number(printed(run.out, "Longitude:")), node.longitude, 1e-8);
}

TEST_F(PointTool, TheSameNodeTypedInEveryAngleFormatGivesOnePoint) {
    // The node as d.mmss and d.mm, packed by the library and typed in both
    // notations.
    char dms_lat[32], dms_lon[32], dmin_lat[32], dmin_lon[32];
    // Nine decimals of d.mmss are two digits of minutes, two of seconds and five of fractions of a
    // second. Rounding there can cost about 1.4e-9 degrees, more than the node test allows, hence
    // the tolerance of 1e-8 below.
    std::snprintf(dms_lat, sizeof dms_lat, "%.9f", MELTRO_DegtoDms(node.latitude));
    std::snprintf(dms_lon, sizeof dms_lon, "%.9f", MELTRO_DegtoDms(node.longitude));
    std::snprintf(dmin_lat, sizeof dmin_lat, "%.11f", MELTRO_DegtoDmin(node.latitude));
    std::snprintf(dmin_lon, sizeof dmin_lon, "%.11f", MELTRO_DegtoDmin(node.longitude));
    const std::vector<std::vector<std::string>> lines = {
        {"--in-format", "dms", "--", dms_lat, dms_lon},
        {"--in-format", "dmin", "--", dmin_lat, dmin_lon},
        {"--in-format", "deg", "--", degrees(node.latitude), degrees(node.longitude)},
    };
    for (const auto& line : lines) {
        std::vector<std::string> arguments{"point", "--grid", grid, "--out-format", "deg"};
        // Each line brings its own "--", so it has to go last: an option added after it would be
        // read as a coordinate.
        arguments.insert(arguments.end(), line.begin(), line.end());
        const ToolRun run = run_meltro(arguments);
        ASSERT_EQ(run.exit_status, 0) << run.err;
        EXPECT_NEAR(number(printed(run.out, "Latitude:")), node.latitude + node.shift_latitude / 3600.0, 1e-8)
            << line[1];
    }
}

TEST(PointToolFormats, SeparatedAndPackedInputAreTheSameAngle) {
    const std::string grid = shared_grid(kNational);
    const ToolRun packed = run_meltro({"point", "--grid", grid, "-27.301550", "153.010225"});
    const ToolRun separated = run_meltro({"point", "--grid", grid, "-27 30 15.50", "153 01 02.25"});
    ASSERT_EQ(packed.exit_status, 0) << packed.err;
    // The whole outputs are compared, so the way an angle was typed must not show anywhere in the
    // result.
    EXPECT_EQ(packed.out, separated.out);
}

TEST(PointToolFormats, MapGridOutputOfTheWorkedProjections) {
    // GRS80: -27.5, 153.0 is on the central meridian of zone 56; -37.8,
    // 144.9 lies in zone 55.
    struct Case {
        const char* latitude;
        const char* longitude;
        const char* easting;
        const char* northing;
        const char* zone;
    };
    // A zone is 6 degrees wide, and its central meridian has the easting 500000. Longitude 144.9
    // is 2.1 degrees west of 147, the central meridian of zone 55, so its easting is below 500000.
    const Case cases[] = {
        {"-27.5", "153.0", "500000.000", "6958183.184", "56"},
        {"-37.8", "144.9", "315115.612", "5814297.849", "55"},
    };
    for (const Case& c : cases) {
        const ToolRun run = run_meltro({"point", "--from", "gda94", "--to", "gda94", "--in-format", "deg",
                                        "--out-coords", "grid", "--", c.latitude, c.longitude});
        ASSERT_EQ(run.exit_status, 0) << run.err;
        // Eastings and northings are compared as text, to the millimetre.
        EXPECT_EQ(printed(run.out, "Easting:").value, c.easting);
        EXPECT_EQ(printed(run.out, "Northing:").value, c.northing);
        EXPECT_EQ(printed(run.out, "Zone:").value, c.zone);
        // No datum change: nothing moved the point and there is no accuracy.
        EXPECT_EQ(printed(run.out, "Easting:").accuracy, "----");
        EXPECT_NE(run.out.find("Method:     none"), std::string::npos);
    }
}

// Takes the second worked projection backwards. Its coordinates are rounded to a millimetre, about
// 1e-8 degrees, so 1e-7 leaves room for that.
TEST(PointToolFormats, MapGridInputGoesBackToTheSameLatitudeAndLongitude) {
    const ToolRun run = run_meltro({"point", "--from", "gda94", "--to", "gda94", "--grid-coords", "--out-format",
                                    "deg", "315115.612", "5814297.849", "55"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_NEAR(number(printed(run.out, "Latitude:")), -37.8, 1e-7);
    EXPECT_NEAR(number(printed(run.out, "Longitude:")), 144.9, 1e-7);
}

TEST(PointToolFormats, AForcedZoneProjectsIntoThatZone) {
    const ToolRun own = run_meltro({"point", "--from", "gda94", "--to", "gda94", "--in-format", "deg",
                                    "--out-coords", "grid", "--", "-30", "150.0"});
    const ToolRun forced = run_meltro({"point", "--from", "gda94", "--to", "gda94", "--in-format", "deg",
                                       "--out-coords", "grid", "--zone", "55", "--", "-30", "150.0"});
    ASSERT_EQ(own.exit_status, 0) << own.err;
    ASSERT_EQ(forced.exit_status, 0) << forced.err;
    EXPECT_EQ(printed(own.out, "Zone:").value, "56");  // a zone boundary belongs to the eastern zone
    EXPECT_EQ(printed(forced.out, "Zone:").value, "55");
    // Three degrees east of the central meridian of zone 55: far east of the
    // false easting.
    EXPECT_GT(number(printed(forced.out, "Easting:")), 780000.0);
    // In zone 56 the point is three degrees west of the central meridian at 153, so its easting
    // lies as far below 500000 as the forced one lies above it.
    EXPECT_LT(number(printed(own.out, "Easting:")), 220000.0);
}

// The 7-parameter transformation of a point, through the library's own
// functions, with the published values of a set.
TransformPoint by_parameters(double latitude, double longitude, const DatumParameters& set) {
    TransformPoint p{};
    p.coordinate1 = latitude;
    p.coordinate2 = longitude;
    // The steps work in place on one point, each reading what the last one left. The datum changes
    // only after the shift and before the way back to latitude and longitude, because AGD and
    // GDA94 rest on different ellipsoids and the conversions depend on them.
    p.datum = MELTRO_AGD;
    MELTRO_GeotoCart(&p);
    MELTRO_DatumTran(&p, &set);
    p.datum = MELTRO_GDA94;
    MELTRO_CarttoGeo(&p);
    return p;
}

// Each case carries the expected seven values itself instead of asking the tool's table, so a
// wrong number there, or a wrong choice of set, shows up as a moved point.
TEST(PointToolOutsideTheGrid, TheNamedParameterSetMovesThePoint) {
    const std::string grid = shared_grid(kNational);
    // Honiara, in the area of use of AGD66 but outside every sub-grid of
    // the national grid.
    const double latitude = -9.43;
    const double longitude = 159.95;
    struct Case {
        std::vector<std::string> options;
        const char* name;
        DatumParameters values;
    };
    const Case cases[] = {
        // Without --params: the national set of the grid's from-datum, AGD66.
        {{}, "AGD66 - GDA94 (National)", {-117.808, -51.536, 137.784, -0.303, -0.446, -0.234, -0.290}},
        {{"--params", "national-agd84"},
         "AGD84 - GDA94 (National)",
         {-117.763, -51.51, 139.061, -0.292, -0.443, -0.277, -0.191}},
        {{"--params", "national-agd66"},
         "AGD66 - GDA94 (National)",
         {-117.808, -51.536, 137.784, -0.303, -0.446, -0.234, -0.290}},
        {{"--params", "AGD66 - GDA94 (Tasmania)"},
         "AGD66 - GDA94 (Tasmania)",
         {-120.271, -64.543, 161.632, -0.217, 0.067, 0.129, 2.499}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments{"point", "--grid", grid, "--in-format", "deg", "--out-format", "deg"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        // These texts have to stay equal to the latitude and longitude above, from which the
        // expected position is computed.
        arguments.insert(arguments.end(), {"--", "-9.43", "159.95"});
        const ToolRun run = run_meltro(arguments);
        ASSERT_EQ(run.exit_status, 0) << run.err;
        const TransformPoint expected = by_parameters(latitude, longitude, c.values);
        // The tolerance is tighter than for grid results, as the expected position comes from the
        // library's own functions and not from values read out of a file.
        EXPECT_NEAR(number(printed(run.out, "Latitude:")), expected.coordinate1, 1e-10) << c.name;
        EXPECT_NEAR(number(printed(run.out, "Longitude:")), expected.coordinate2, 1e-10) << c.name;
        EXPECT_EQ(printed(run.out, "Latitude:").accuracy, "----");
        // The closing quote is part of the search, so the set's whole name has to match and not
        // just its beginning.
        EXPECT_NE(run.out.find(std::string("Method:     7-parameter set \"") + c.name + "\""), std::string::npos)
            << run.out;
    }
}

TEST(PointToolOutsideTheGrid, TheLogRecordsTheTypedPointAndTheFallBack) {
    const std::string grid = shared_grid(kNational);
    meltro::test::TempDir dir;
    const std::string log = dir.file("point.log");
    // No input format is given, so this is d.mmss: 9 degrees 25 minutes 48 seconds is 9.43, and
    // 159 degrees 57 minutes is 159.95, the same place as in the test above. The log repeats the
    // numbers as typed, not in decimal degrees.
    const ToolRun run = run_meltro({"point", "--grid", grid, "--log", log, "--", "-9.2548", "159.5700"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const std::string text = meltro::test::read_file(log);
    EXPECT_NE(text.find("The point lies outside the extents of the distortion grid:\n>>    -9.254800000  "
                        "159.570000000\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(">> 7-Parameter Transformation performed.\n\n"), std::string::npos) << text;
}

TEST(PointToolGrids, AGridThatCannotBeOpenedStopsTheRun) {
    meltro::test::TempDir dir;
    // The file holds nothing but the 8-byte label of the first header record, so it can be opened
    // but not read as a grid.
    meltro::test::write_file(dir.path() / "broken.gsb", "NUM_OREC");
    struct Case {
        std::string grid;
        std::string message;
    };
    // A missing file also gets the system's reason in its message. grid.bin does not exist either,
    // yet the complaint is about its type, so the type has to be checked before the file is
    // opened.
    const Case cases[] = {
        {dir.file("missing.gsb"),
         "could not read from the specified grid file: " + dir.file("missing.gsb") + ": No such file or directory\n"},
        {dir.file("broken.gsb"), "found an error in the specified grid file: " + dir.file("broken.gsb") + "\n"},
        {dir.file("grid.bin"), "cannot read this type of grid file: bin"},
    };
    for (const Case& c : cases) {
        const ToolRun run = run_meltro({"point", "--grid", c.grid, "-27.3", "153.0"});
        EXPECT_EQ(run.exit_status, 2);
        EXPECT_NE(run.err.find("meltro: " + c.message), std::string::npos) << run.err;
        // Messages go to the error stream alone; a caller that reads the output gets nothing it
        // could take for a result.
        EXPECT_EQ(run.out, "");
    }
}

TEST(PointToolGrids, TheObsoleteBinaryLayoutIsUsedWithANote) {
    const std::string old_layout = shared_grid("A66_National_13_09_01_12byte.gsb");
    const std::string current = shared_grid(kNational);
    const ToolRun old_run = run_meltro({"point", "--grid", old_layout, "-27.301550", "153.010225"});
    const ToolRun new_run = run_meltro({"point", "--grid", current, "-27.301550", "153.010225"});
    ASSERT_EQ(old_run.exit_status, 0) << old_run.err;
    // The note goes to the error stream and the run still succeeds, so the results on the output
    // stay as they are.
    EXPECT_NE(old_run.err.find("obsolete binary file format"), std::string::npos) << old_run.err;
    // Only the values are compared, since the Method lines name different grid files.
    EXPECT_EQ(printed(old_run.out, "Latitude:").value, printed(new_run.out, "Latitude:").value);
    EXPECT_EQ(printed(old_run.out, "Longitude:").value, printed(new_run.out, "Longitude:").value);
}

TEST(PointToolGrids, WithoutGridTheBundledNationalGridIsUsed) {
    const ToolRun bundled = run_meltro({"point", "-27.301550", "153.010225"});
    const ToolRun named = run_meltro({"point", "--grid", shared_grid(kNational), "-27.301550", "153.010225"});
    ASSERT_EQ(bundled.exit_status, 0) << bundled.err;
    // The folder of the bundled grid is not known here, so the start of the Method line and the
    // file name at a line's end are looked for separately.
    EXPECT_NE(bundled.out.find(std::string("Method:     distortion grid ")), std::string::npos);
    EXPECT_NE(bundled.out.find(std::string(kNational) + "\n"), std::string::npos) << bundled.out;
    EXPECT_EQ(printed(bundled.out, "Latitude:").value, printed(named.out, "Latitude:").value);
}

}  // namespace

namespace {

TEST(PointToolGrids, TheLogCannotBeTheGrid) {
    meltro::test::TempDir dir;
    const std::string grid = dir.file("national.gsb");
    // Works on a private copy: if the log did overwrite the grid, the shared one used by the other
    // tests would stay whole.
    std::filesystem::copy_file(shared_grid(kNational), grid);
    // Read before the run, so that the last check can show that not a byte of the grid has
    // changed.
    const std::string before = meltro::test::read_file(grid);
    const ToolRun run = run_meltro({"point", "--grid", grid, "--log", grid, "-27.3", "153.0"});
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_NE(run.err.find("the log must not overwrite the distortion grid"), std::string::npos) << run.err;
    EXPECT_EQ(meltro::test::read_file(grid), before);
}

}  // namespace

namespace {

TEST(PointToolGrids, AFaultOfTheGridFailsThePointWithStatusOne) {
    using namespace meltro::test;
    TempDir dir;
    // Two top-level sub-grids over the same area: no point in it can choose.
    SyntheticGrid twice;
    // In arc-seconds with longitude positive west, this is 36 S to 35 S and 150 E to 151 E, with a
    // node every quarter of a degree.
    const SyntheticSubGrid area = sub_grid("AREA0001", -129600, -126000, -543600, -540000, 900);
    SyntheticSubGrid copy = area;
    copy.name = "AREA0002";
    twice.sub_grids = {area, copy};
    write_file(dir.path() / "twice.gsb", ntv2_binary(twice));
    // Nodes cut off at the end of the file: found when the grid is opened,
    // so the run fails as a whole.
    SyntheticGrid one;
    one.sub_grids = {area};
    const std::string whole = ntv2_binary(one);
    // The area has 5 by 5 nodes, which take more than 200 bytes, so the cut falls among the nodes
    // and leaves the headers complete.
    write_file(dir.path() / "cut.gsb", whole.substr(0, whole.size() - 200));
    struct Case {
        std::string grid;
        std::string message;
        int exit_status;
    };
    // The exit status tells the two faults apart: 1 when the grid opens and the fault is met only
    // at the point, 2 when the run cannot start at all.
    const Case cases[] = {
        {dir.file("twice.gsb"), "found an error in the specified grid file: " + dir.file("twice.gsb") + "\n", 1},
        {dir.file("cut.gsb"),
         "The interpolation shifts could not be retrieved from the Binary grid file: " + dir.file("cut.gsb") + "\n",
         2},
    };
    for (const Case& c : cases) {
        // Inside the area, in its north-eastern cell.
        const ToolRun run =
            run_meltro({"point", "--grid", c.grid, "--in-format", "deg", "--", "-35.01", "150.99"});
        EXPECT_EQ(run.exit_status, c.exit_status) << run.err;
        EXPECT_NE(run.err.find("meltro: " + c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace

namespace {

// A point outside the published area of use of its input datum is no
// position on it (a lost minus sign, an angle read in the wrong form): it
// is refused, never moved by the 7-parameter set as if it were Australian.
TEST(PointToolAreaOfUse, APointOutsideTheAreaOfItsInputDatumIsRefused) {
    // Has no line end, so a case can add either the hint about the minus sign or a bare line end,
    // which shows that no hint follows.
    const std::string agd =
        "lies outside the area of use of AGD66/84, 47.2 S to 1.3 S, 109.23 E to 163.2 E; it is not transformed";
    // Starts at the comma because the limits are the same for GDA94 and GDA2020; each case puts
    // its datum name in front.
    const std::string gda = ", 60.55 S to 8.47 S, 93.41 E to 173.34 E; it is not transformed";
    struct Case {
        std::vector<std::string> line;
        std::string message;
    };
    // The first point is typed as d.mmss, so 33.3 is 33 degrees 30 minutes and is reported as
    // 33.5, and 151.2 as 151.333333333. The third lies only 1e-7 degrees south of the limit. In
    // the fourth, easting 500000 is the central meridian of zone 40, 40 * 6 - 183 = 57.
    const Case cases[] = {
        // The minus sign of a southern latitude lost.
        {{"--", "33.3", "151.2"},
         "meltro: the point (latitude 33.500000000, longitude 151.333333333 in decimal degrees) " + agd +
             " (south latitudes are negative)\n"},
        // Norfolk Island: on GDA94 it is inside, on AGD66 it is not.
        {{"--in-format", "deg", "--", "-29.04", "167.95"},
         "meltro: the point (latitude -29.040000000, longitude 167.950000000 in decimal degrees) " + agd + "\n"},
        {{"--in-format", "deg", "--", "-47.2000001", "109.23"}, agd},
        // Map-grid input: the zone puts the point in the Indian Ocean.
        {{"--grid-coords", "500000", "6958183", "40"}, "longitude 57.000000000 in decimal degrees) " + agd},
        {{"--from", "gda2020", "--to", "gda94", "--in-format", "deg", "--", "-61", "150"},
         "the point (latitude -61.000000000, longitude 150.000000000 in decimal degrees) lies outside the area of "
         "use of GDA2020" + gda},
        // A conversion alone, on one datum, checks the point all the same.
        {{"--from", "gda94", "--to", "gda94", "--in-format", "deg", "--", "-27.5", "-153"},
         "lies outside the area of use of GDA94" + gda},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments{"point"};
        arguments.insert(arguments.end(), c.line.begin(), c.line.end());
        const ToolRun run = run_meltro(arguments);
        // The last argument is printed with a failure to tell which case it was.
        EXPECT_EQ(run.exit_status, 2) << c.line.back();
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
}

// The limits themselves belong to the area: the second and third points are its south-western and
// north-eastern corners for AGD, the last the south-eastern corner for GDA2020. The first is
// refused on AGD in the test above but accepted on GDA94, so the check must follow the input
// datum.
TEST(PointToolAreaOfUse, PointsWithinTheAreaToItsLimitsAreTransformed) {
    const std::vector<std::vector<std::string>> lines = {
        {"--from", "gda94", "--in-format", "deg", "--", "-29.04", "167.95"},
        {"--in-format", "deg", "--", "-47.2", "109.23"},
        {"--in-format", "deg", "--", "-1.3", "163.2"},
        {"--from", "gda2020", "--to", "gda94", "--in-format", "deg", "--", "-60.55", "173.34"},
    };
    for (const auto& line : lines) {
        std::vector<std::string> arguments{"point"};
        arguments.insert(arguments.end(), line.begin(), line.end());
        const ToolRun run = run_meltro(arguments);
        EXPECT_EQ(run.exit_status, 0) << run.err;
        EXPECT_NE(run.out.find("Latitude:"), std::string::npos) << run.out;
    }
}

}  // namespace
