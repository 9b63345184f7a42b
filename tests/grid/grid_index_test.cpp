// Reading NTv2 grids into the index: the three layouts, the reuse rule and
// the damaged files a user may pick.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>

#include "damaged_grids.h"
#include "grid/grid_file.h"
#include "grid/grid_state.h"
#include "grid_fixture.h"
#include "meltro.h"

namespace {

using namespace meltro::test;

// Drives the library's exported calls over grids written to temporary files, and checks what the
// index holds and which status each call returns. A test builds a synthetic grid, writes it in one
// of three layouts, opens or reports it, then usually transforms a point to learn which grid, if
// any, is open. The open grid is state shared by the whole process, so the order of opens within a
// test matters and each test opens what it needs. The last two tests bypass the exports and read
// through GridFile directly.
SyntheticGrid two_level_grid() {
    SyntheticGrid g;
    SyntheticSubGrid parent = sub_grid("PARENT01", -36000, -32400, -543600, -540000, 900);
    // Limits run south, north, east, west in arc-seconds, with longitudes positive west. The child
    // spans 900 at a spacing of 300, so 900 / 300 + 1 = 4 rows and columns, 16 nodes; the parent
    // has 3600 / 900 + 1 = 5 each way, 25 nodes. The expected counts and offsets in later tests
    // rest on these numbers.
    SyntheticSubGrid child = sub_grid("CHILD001", -34200, -33300, -542700, -541800, 300);
    child.parent = "PARENT01";
    g.sub_grids = {parent, child};
    return g;
}

// The record starts zeroed and comes back by value, but its sub_grids member is a pointer to an
// array the library holds. Read it before another grid is opened, as the tests here do.
GridFileRecord report(const std::string& path, const char* type, int32_t& status) {
    GridFileRecord record{};
    MELTRO_ReportGridProperties(path.c_str(), type, &record, &status);
    return record;
}

TEST(GridIndex, TheThreeLayoutsBuildTheSameIndex) {
    GridFiles files;
    const SyntheticGrid grid = two_level_grid();
    struct Layout {
        std::string path;
        const char* type;
        int32_t status;
    };
    // The file type is given once in capitals to show that its letter case does not matter. The
    // unpadded layout opens with a status of its own, not a failure, and its record must still be
    // filled like the others.
    const Layout layouts[] = {{files.binary(grid, "padded.gsb"), "gsb", ST_OK},
                              {files.binary(grid, "obsolete.gsb", false), "GSB", ST_OBSOLETE_GRID},
                              {files.ascii(grid, "grid.asc"), "asc", ST_OK}};
    for (const Layout& layout : layouts) {
        // A value that no case expects, so a call that leaves the status unwritten is noticed.
        int32_t status = 99;
        const GridFileRecord r = report(layout.path, layout.type, status);
        EXPECT_EQ(status, layout.status) << layout.path;
        EXPECT_EQ(r.NUM_OREC, 11);
        EXPECT_EQ(r.NUM_SREC, 11);
        ASSERT_EQ(r.NUM_FILE, 2);
        // Text fields keep their full eight characters, trailing blanks included, so SECONDS is
        // compared with one blank after it.
        EXPECT_STREQ(r.GS_TYPE, "SECONDS ");
        EXPECT_STREQ(r.SYSTEM_F, "AGD66   ");
        EXPECT_STREQ(r.file_name, layout.path.c_str());
        EXPECT_EQ(r.MAJOR_F, 6378160.0);
        EXPECT_EQ(r.MAJOR_T, 6378137.0);
        EXPECT_NEAR(r.MINOR_F, 6356774.719, 1e-3);
        const SubGridRecord& child = r.sub_grids[1];
        EXPECT_STREQ(child.SUB_NAME, "CHILD001");
        EXPECT_STREQ(child.PARENT, "PARENT01");
        EXPECT_STREQ(child.UPDATED, "20261215");
        EXPECT_EQ(child.S_LAT, -34200.0);
        EXPECT_EQ(child.W_LONG, -541800.0);
        EXPECT_EQ(child.LONG_INC, 300.0);
        EXPECT_EQ(child.GS_COUNT, 16);
    }
}

TEST(GridIndex, NodeLocationsFollowEachLayout) {
    GridFiles files;
    const SyntheticGrid grid = two_level_grid();
    int32_t status = 0;
    GridFileRecord r = report(files.binary(grid), "gsb", status);
    // Overview 176 bytes, each sub-grid header 176, nodes 16 bytes each.
    EXPECT_EQ(r.sub_grids[0].node_offset, 352);
    // The second header follows the parent's nodes: 352 + 25 * 16 = 752, and its own 176 bytes put
    // the child's first node at 928.
    EXPECT_EQ(r.sub_grids[1].node_offset, 352 + 25 * 16 + 176);
    r = report(files.binary(grid, "old.gsb", false), "gsb", status);
    // Without padding each integer record is 12 bytes instead of 16. The overview has three of
    // them, 176 - 12 = 164, and a sub-grid header has one, 176 - 4 = 172, so the first node stands
    // at 336.
    EXPECT_EQ(r.sub_grids[0].node_offset, 164 + 172);
    r = report(files.ascii(grid), "asc", status);
    const std::string text = read_file(files.dir().file("grid.asc"));
    // For ASCII grids the location is node_position, the byte where the first node line begins. A
    // node line is four fields of ten characters and CR LF, 42 bytes in all.
    EXPECT_EQ(text.substr(static_cast<std::size_t>(r.sub_grids[1].node_position), 42),
              std::string("  0.000000  0.000000  0.000000  0.000000\r\n"));
    // The 16 bytes just before must be the last header line, which proves the position is neither
    // a line early nor a line late.
    EXPECT_EQ(text.substr(static_cast<std::size_t>(r.sub_grids[1].node_position) - 16, 16),
              std::string("GS_COUNT    16\r\n"));
}

TEST(GridIndex, RadianGridsAreIndexedInArcSeconds) {
    GridFiles files;
    SyntheticGrid grid;
    grid.gs_type = "RADIANS";
    // Radians in one arc-second, so multiplying by r writes the limits in radians, and the index
    // must bring them back to arc-seconds.
    const double r = 1.0 / 206264.80624708277;
    grid.sub_grids = {sub_grid("RAD00001", -36000 * r, -32400 * r, -543600 * r, -540000 * r, 900 * r)};
    for (const auto& [path, type] : {std::pair{files.binary(grid), "gsb"}, std::pair{files.ascii(grid), "asc"}}) {
        int32_t status = 99;
        const GridFileRecord record = report(path, type, status);
        ASSERT_EQ(status, 0);
        EXPECT_STREQ(record.GS_TYPE, "RADIANS ");
        const SubGridRecord& s = record.sub_grids[0];
        // The ASCII form carries six decimals of radians.
        const double tolerance = std::strcmp(type, "asc") == 0 ? 0.2 : 1e-6;
        // Rounding to six decimals can move a limit by 0.0000005 radian, about 0.103 arc-seconds,
        // hence 0.2 for the ASCII form.
        EXPECT_NEAR(s.S_LAT, -36000.0, tolerance);
        EXPECT_NEAR(s.E_LONG, -543600.0, tolerance);
        EXPECT_NEAR(s.LAT_INC, 900.0, tolerance);
    }
}

TEST(GridIndex, AsciiRadiansWithoutItsTrailingBlankMeansArcSeconds) {
    GridFiles files;
    SyntheticGrid grid;
    grid.sub_grids = {sub_grid("SEC00001", -3600, 0, -3600, 0, 1800)};
    std::string text = ntv2_ascii(grid);
    const std::size_t at = text.find("GS_TYPE SECONDS \r\n");
    ASSERT_NE(at, std::string::npos);
    // The 18 characters found become 17, so the carriage return moves into the eighth character of
    // the value. The field then differs from RADIANS with its blank, and the limits stay unscaled:
    // -3600 is indexed as -3600.
    text.replace(at, 18, "GS_TYPE RADIANS\r\n");
    int32_t status = 99;
    const GridFileRecord record = report(files.write("r.asc", text), "asc", status);
    ASSERT_EQ(status, 0);
    EXPECT_STREQ(record.GS_TYPE, "RADIANS\r");
    EXPECT_EQ(record.sub_grids[0].S_LAT, -3600.0);
}

TEST(GridIndex, LineFeedOnlyAsciiReadsLikeCrLf) {
    // Node lines are located by counting: 42 bytes apiece with CR LF, 41
    // in a copy saved with line feeds alone.  Both give the same nodes.
    GridFiles files;
    SyntheticGrid grid;
    SyntheticSubGrid s = sub_grid("LF000001", -3600, 0, -3600, 0, 900);
    s.node = [](int row, int col) { return NodeValues{static_cast<float>(row * 5 + col), 0, 0, 0}; };
    // A second sub-grid is needed because an error in the assumed line length grows with each line
    // and shows most beyond the first sub-grid. Its values start at 100, so a node taken from the
    // wrong sub-grid is recognised.
    SyntheticSubGrid second = sub_grid("LF000002", -7200, -3600, -3600, 0, 900);
    second.node = [](int row, int col) { return NodeValues{static_cast<float>(100 + row * 5 + col), 0, 0, 0}; };
    grid.sub_grids = {s, second};
    for (const char* line_end : {"\r\n", "\n"}) {
        SCOPED_TRACE(std::strlen(line_end) == 2 ? "CR LF" : "LF");
        ASSERT_EQ(create_index(files.write("grid.asc", ntv2_ascii(grid, line_end)), "asc"), 0);
        struct Node {
            double latitude, longitude, shift;
        };
        // Node row 2, column 2 of each; further nodes of the second.
        for (const Node& node :
             {Node{-0.5, 0.5, 12.0}, Node{-1.5, 0.5, 112.0}, Node{-1.75, 0.25, 108.0}, Node{-1.25, 0.0, 119.0}}) {
            // Each point lies exactly on a node, so its shift is that node's value. For latitude
            // -1.75 and longitude 0.25, the row is (-6300 + 7200) / 900 = 1 and the column (-900 +
            // 3600) / 900 = 3, giving 100 + 5 + 3 = 108.
            TransformPoint p = geographic(node.latitude, node.longitude, 0);
            MELTRO_BiLinearTransformation(&p);
            ASSERT_EQ(p.status, ST_OK);
            EXPECT_NEAR((p.coordinate1 - node.latitude) * 3600.0, node.shift, 1e-9) << node.latitude;
        }
    }
}

// An empty grid counts as open, so the point gets the status for lying outside and not the one for
// having no grid. Its coordinate stays as given.
TEST(GridIndex, NoSubGridsOpensAndEveryPointIsOutside) {
    GridFiles files;
    SyntheticGrid grid;
    EXPECT_EQ(create_index(files.binary(grid), "gsb"), 0);
    TransformPoint p = geographic(-27.5, 153.0, 0);
    MELTRO_BiLinearTransformation(&p);
    EXPECT_EQ(p.status, ST_OUTSIDE_GRID);
    EXPECT_EQ(p.coordinate1, -27.5);
}

struct Damage {
    const char* what;
    std::string contents;
    const char* type;
    int32_t status;
};

// GoogleTest finds this overload by argument type and uses it to print the parameter, so a failure
// shows the short description and not the raw bytes of the structure.
void PrintTo(const Damage& d, std::ostream* out) { *out << d.what; }

std::string truncated(const std::string& text, std::size_t length) { return text.substr(0, length); }

class DamagedGrid : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedGrid, GivesItsCodeAndLeavesNoGridOpen) {
    const Damage& d = GetParam();
    GridFiles files;
    // Another grid is open first: a failed open must close it.
    SyntheticGrid good;
    // This grid covers 0 to 1 degree south and 0 to 1 degree east. The point tried below, 0.25
    // south and 0.25 east, is inside it, so if it stayed open the status would not be ST_NO_GRID.
    good.sub_grids = {sub_grid("GOOD0001", -3600, 0, -3600, 0, 1800)};
    ASSERT_EQ(create_index(files.binary(good, "good.gsb"), "gsb"), 0);

    // The type doubles as the file extension; for the empty type the name ends in a dot.
    const std::string path = files.write(std::string("damaged.") + d.type, d.contents);
    EXPECT_EQ(create_index(path, d.type), d.status) << d.what;
    TransformPoint p = geographic(-0.25, 0.25, 0);
    MELTRO_BiLinearTransformation(&p);
    EXPECT_EQ(p.status, ST_NO_GRID) << d.what;
}

SyntheticGrid one_sub_grid() {
    SyntheticGrid g;
    g.sub_grids = {sub_grid("ONE00001", -3600, 0, -3600, 0, 900)};
    return g;
}

// Sets header counts that can disagree with the sub-grids and nodes that really follow. An empty
// optional passes no override for that count.
SyntheticGrid with_counts(std::optional<int32_t> num_file, std::optional<int32_t> gs_count) {
    SyntheticGrid g = one_sub_grid();
    g.num_file = num_file;
    g.sub_grids[0].gs_count = gs_count;
    return g;
}

// The cuts are chosen by layout: 150 falls within the 176-byte overview, 276 within the first
// sub-grid header, and 200 within the unpadded header that runs from 164 to 336. The type cases
// use a whole grid, so only the type can cause their status. No name generator is given, because
// these descriptions contain blanks, which GoogleTest does not accept in test names.
INSTANTIATE_TEST_SUITE_P(
    GridIndex, DamagedGrid,
    ::testing::Values(
        Damage{"empty file", "", "gsb", ST_GRID_ERROR},
        Damage{"empty ASCII file", "", "asc", ST_GRID_ERROR},
        Damage{"text that is no grid", "Hello, surveyor.\nThis is not a grid.\n", "gsb", ST_GRID_ERROR},
        Damage{"text that is no ASCII grid", "Hello, surveyor.\nThis is not a grid.\n", "asc", ST_GRID_ERROR},
        Damage{"overview header cut short", truncated(ntv2_binary(one_sub_grid()), 150), "gsb", ST_GRID_ERROR},
        Damage{"sub-grid header cut short", truncated(ntv2_binary(one_sub_grid()), 176 + 100), "gsb", ST_GRID_ERROR},
        Damage{"obsolete header cut short", truncated(ntv2_binary(one_sub_grid(), false), 200), "gsb", ST_GRID_ERROR},
        Damage{"ASCII sub-grid header cut short", truncated(ntv2_ascii(one_sub_grid()), 300), "asc", ST_GRID_ERROR},
        Damage{"two thousand million sub-grids", ntv2_binary(with_counts(2000000000, std::nullopt)), "gsb", ST_GRID_ERROR},
        Damage{"negative number of sub-grids", ntv2_binary(with_counts(-5, std::nullopt)), "gsb", ST_GRID_ERROR},
        Damage{"negative node count", ntv2_binary(with_counts(std::nullopt, -11)), "gsb", ST_GRID_ERROR},
        Damage{"negative ASCII node count", ntv2_ascii(with_counts(std::nullopt, -1)), "asc", ST_GRID_ERROR},
        Damage{"ASCII sub-grid count beyond the file", ntv2_ascii(with_counts(2000000000, std::nullopt)), "asc", ST_GRID_ERROR},
        Damage{"unknown file type", ntv2_binary(one_sub_grid()), "txt", ST_GRID_TYPE},
        Damage{"empty file type", ntv2_binary(one_sub_grid()), "", ST_GRID_TYPE}));

// Headers that do not stand where the counts put them, spacings and limits
// that describe no lattice of the count: the same grids the extractor
// refuses.
std::vector<Damage> damaged_layouts() {
    std::vector<Damage> cases;
    // Damage stores the name and type as pointers, not copies, so both must outlive the list
    // returned by damaged_grids, as string literals do.
    for (const GridDamage& d : damaged_grids()) cases.push_back({d.name, d.contents, d.type, d.status});
    return cases;
}

// The description becomes part of the test name here, so each one must be unique and made of
// letters, digits and underscores alone.
INSTANTIATE_TEST_SUITE_P(Layouts, DamagedGrid, ::testing::ValuesIn(damaged_layouts()),
                         [](const ::testing::TestParamInfo<Damage>& info) { return std::string(info.param.what); });

// Every point of a lattice over the grid, both ways, through the open grid.
std::vector<TransformPoint> through_open_grid() {
    std::vector<TransformPoint> results;
    // Both ends are included: 25 latitudes, 13 longitudes and 2 directions make 650 points. The
    // order is fixed, so the same index means the same point in two runs.
    for (double phi = 0; phi <= 3600; phi += 150)
        for (double lambda = 0; lambda <= 1800; lambda += 150)
            for (int datum : {0, 1}) {
                // Lambda is in arc-seconds positive west, while the interface takes degrees
                // positive east, hence the sign change and the division.
                TransformPoint p = geographic(phi / 3600.0, -lambda / 3600.0, datum);
                MELTRO_BiLinearTransformation(&p);
                results.push_back(p);
            }
    return results;
}

class UnusualWholeGrid : public ::testing::TestWithParam<UnusualGrid> {};

TEST_P(UnusualWholeGrid, IsReadAsThePlainLayoutIs) {
    GridFiles files;
    ASSERT_EQ(create_index(files.binary(two_nested_sub_grids(), "plain.gsb"), "gsb"), 0);
    // Only one grid is open at a time, so the reference results must be gathered before the
    // unusual grid replaces the plain one.
    const std::vector<TransformPoint> expected = through_open_grid();
    const UnusualGrid& grid = GetParam();
    ASSERT_EQ(create_index(files.write(std::string("unusual.") + grid.type, grid.contents), grid.type), 0);
    const std::vector<TransformPoint> actual = through_open_grid();
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        ASSERT_EQ(actual[i].status, expected[i].status) << i;
        // Compared for exact equality: an unusual layout must lead to the very same node values
        // and arithmetic, not merely to close results.
        EXPECT_EQ(actual[i].coordinate1, expected[i].coordinate1) << i;
        EXPECT_EQ(actual[i].coordinate2, expected[i].coordinate2) << i;
        EXPECT_EQ(actual[i].latitude_accuracy, expected[i].latitude_accuracy) << i;
        EXPECT_EQ(actual[i].longitude_accuracy, expected[i].longitude_accuracy) << i;
    }
    // Two runs in which every point failed alike would also agree; this shows that at least the
    // first point was really transformed.
    EXPECT_EQ(expected[0].status, ST_OK);
}

INSTANTIATE_TEST_SUITE_P(GridIndex, UnusualWholeGrid, ::testing::ValuesIn(unusual_whole_grids()),
                         [](const ::testing::TestParamInfo<UnusualGrid>& info) {
                             return std::string(info.param.name);
                         });

TEST(GridIndex, AFileThatCannotBeOpenedGivesOneAndClosesTheOpenGrid) {
    GridFiles files;
    ASSERT_EQ(create_index(files.binary(one_sub_grid()), "gsb"), 0);
    EXPECT_EQ(create_index(files.dir().file("missing.gsb"), "gsb"), ST_GRID_NOT_OPENED);
    TransformPoint p = geographic(-0.5, 0.5, 0);
    MELTRO_BiLinearTransformation(&p);
    EXPECT_EQ(p.status, ST_NO_GRID);
    // The status alone is checked from here on, since the grid was already closed by the missing
    // file above.
    EXPECT_EQ(create_index(files.dir().path().string(), "gsb"), ST_GRID_NOT_OPENED);  // a folder
    EXPECT_EQ(create_index(std::string(700, 'g'), "gsb"), ST_GRID_NOT_OPENED);        // too long a path
    int32_t status = 0;
    MELTRO_CreateGridIndex(nullptr, "gsb", &status);
    EXPECT_EQ(status, ST_GRID_NOT_OPENED);
    // The file exists this time, so the status comes from the null type and not from the path.
    MELTRO_CreateGridIndex(files.dir().file("grid.gsb").c_str(), nullptr, &status);
    EXPECT_EQ(status, ST_GRID_TYPE);
    MELTRO_CreateGridIndex(files.dir().file("grid.gsb").c_str(), "gsb", nullptr);  // no status: still opens
    // The same point serves again because the earlier call, with no grid open, left its
    // coordinates alone. Success here is the only sign that the call without a status opened the
    // grid.
    MELTRO_BiLinearTransformation(&p);
    EXPECT_EQ(p.status, ST_OK);
}

TEST(GridIndex, TheSamePathInAnyLetterCaseIsNotReadAgain) {
    GridFiles files;
    const std::string path = files.write("Grid.GSB", ntv2_binary(one_sub_grid()));
    ASSERT_EQ(create_index(path, "gsb"), 0);
    // Gone from the disk: a call that read the file again would fail.
    std::filesystem::remove(path);
    std::string upper = path;
    // The whole path is raised, folders included. The cast to unsigned char is needed because
    // toupper is undefined for negative values other than EOF.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(create_index(upper, "gsb"), 0);
    // Read anew as ASCII, a binary grid would be refused, and here the file is gone as well; zero
    // can only come from the index already held.
    EXPECT_EQ(create_index(path, "asc"), 0);  // the type takes no part
    TransformPoint p = geographic(-0.5, 0.5, 0);
    MELTRO_BiLinearTransformation(&p);
    EXPECT_EQ(p.status, ST_OK);
}

// Another grid copied over the open one, in place or as a new file under
// the name, is read again: a point is never moved by the grid that was
// there before.
TEST(GridIndex, AGridWrittenAnewUnderTheSameNameIsReadAgain) {
    for (const bool in_place : {true, false}) {
        GridFiles files;
        const std::string path = files.write("grid.gsb", ntv2_binary(one_sub_grid()));
        ASSERT_EQ(create_index(path, "gsb"), 0);
        TransformPoint before = geographic(-0.5, 0.5, 0);
        MELTRO_BiLinearTransformation(&before);
        ASSERT_EQ(before.status, ST_OK);

        SyntheticGrid other = one_sub_grid();
        // Both grids have the same layout and node count, so the files are equally long and length
        // cannot reveal the change. The values differ from the first grid's, so the shift tells
        // which one was used.
        other.sub_grids[0].node = [](int, int) { return NodeValues{7.0f, -3.0f, 0.5f, 0.5f}; };
        if (in_place) {
            write_file(path, ntv2_binary(other));
            // As a copy made later than the first: file systems keep the
            // moment of a change only to a few milliseconds.
            std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::seconds(2));
        } else {
            const std::string copy = files.write("new.gsb", ntv2_binary(other));
            // The rename puts a different file under the old name, and its write time is not moved
            // forward as in the other branch.
            std::filesystem::rename(copy, path);
        }
        ASSERT_EQ(create_index(path, "gsb"), 0);
        TransformPoint after = geographic(-0.5, 0.5, 0);
        MELTRO_BiLinearTransformation(&after);
        ASSERT_EQ(after.status, ST_OK);
        EXPECT_NEAR((after.coordinate1 + 0.5) * 3600, 7.0, 1e-9) << (in_place ? "in place" : "renamed over");
        // Longitude shifts are positive west, so a node value of -3 moves the point 3 arc-seconds
        // east and the coordinate grows.
        EXPECT_NEAR((after.coordinate2 - 0.5) * 3600, 3.0, 1e-9) << (in_place ? "in place" : "renamed over");
    }
}

TEST(GridIndex, ObsoleteLayoutStaysUsableAndIsReportedAsSuchEveryTime) {
    GridFiles files;
    const std::string path = files.binary(one_sub_grid(), "old.gsb", false);
    int32_t status = 0;
    GridFileRecord record = report(path, "gsb", status);
    EXPECT_EQ(status, ST_OBSOLETE_GRID);
    EXPECT_EQ(record.NUM_FILE, 1);
    // The path is already open from the report, and the obsolete status must be given again and
    // not only on the first reading.
    EXPECT_EQ(create_index(path, "gsb"), ST_OBSOLETE_GRID);
    TransformPoint p = geographic(-0.5, 0.5, 0);
    MELTRO_BiLinearTransformation(&p);
    EXPECT_EQ(p.status, ST_OK);
    p = geographic(-0.5, 0.5, 0);
    MELTRO_PointTran(path.c_str(), "gsb", &p);
    // PointTran opens and transforms in one call. The obsolete status must not appear in the
    // point, or a caller would take a good result for a failure.
    EXPECT_EQ(p.status, ST_OK);
}

TEST(GridIndex, AReportOnAFileThatCannotBeOpenedLeavesTheCallersRecordAlone) {
    GridFiles files;
    GridFileRecord record{};
    // Marks the record with values no grid would supply, so any write to it, even clearing it,
    // would show.
    record.NUM_FILE = 4242;
    std::strcpy(record.VERSION, "MINE");
    int32_t status = 0;
    MELTRO_ReportGridProperties(files.dir().file("missing.gsb").c_str(), "gsb", &record, &status);
    EXPECT_EQ(status, ST_GRID_NOT_OPENED);
    EXPECT_EQ(record.NUM_FILE, 4242);
    EXPECT_STREQ(record.VERSION, "MINE");
    TransformPoint p = geographic(-0.5, 0.5, 0);
    MELTRO_BiLinearTransformation(&p);
    // The caller's record is untouched, yet the library's own state is not: a failed report leaves
    // no grid open, as a failed open does.
    EXPECT_EQ(p.status, ST_NO_GRID);
}

TEST(GridIndex, ASecondReportGivesTheSameRecordWithoutReadingTheFile) {
    GridFiles files;
    const std::string path = files.binary(two_level_grid());
    int32_t status = 0;
    const GridFileRecord first = report(path, "gsb", status);
    std::filesystem::remove(path);
    const GridFileRecord second = report(path, "GSB", status);
    EXPECT_EQ(status, 0);
    // This compares addresses, not contents: both records must point to the same array, so the
    // index was not built a second time.
    EXPECT_EQ(second.sub_grids, first.sub_grids);
    EXPECT_EQ(0, std::memcmp(&first, &second, sizeof first));
}

TEST(GridFile, LinesAreReadAsFgetsReadsThem) {
    GridFiles files;
    const std::string path = files.write("lines.txt", "first line\r\nsecond\n" + std::string(150, 'x'));
    auto file = meltro::GridFile::open(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->read_line(0, 99), "first line\r\n");
    // Offsets are in bytes: the first line takes 12 with its CR LF and the second 7, so the run of
    // 150 starts at 19. A limit of 99 splits that run into 99 and 51.
    EXPECT_EQ(file->read_line(12, 99), "second\n");
    EXPECT_EQ(file->read_line(19, 99), std::string(99, 'x'));
    EXPECT_EQ(file->read_line(19 + 99, 99), std::string(51, 'x'));
    EXPECT_EQ(file->read_line(1000, 99), "");
    EXPECT_EQ(file->read_line(-1, 99), "");
    char bytes[8];
    // A read that meets the end returns the bytes it got, here 3 of 8, whereas read_exact reports
    // failure.
    EXPECT_EQ(file->read_at(file->length() - 3, bytes, sizeof bytes), 3u);
    EXPECT_FALSE(file->read_exact(-8, bytes, sizeof bytes));
}

TEST(GridFile, ReadsAcrossPagesOfALargeFileMatchTheFile) {
    GridFiles files;
    std::string contents(300 * 1024 + 7, '\0');
    // The pattern repeats every 251 bytes, which does not divide 65536, so bytes taken from the
    // wrong 64 KiB page would not match.
    for (std::size_t i = 0; i < contents.size(); ++i) contents[i] = static_cast<char>(i * 131 % 251);
    auto file = meltro::GridFile::open(files.write("big.bin", contents));
    ASSERT_TRUE(file);
    // The read at 65530 takes 6 bytes before the 65536 boundary and 10 after it, and the one at
    // 131071 takes a single byte before the next. At 307200 only 7 of the 307207 bytes are left,
    // so the count must fall to 7.
    for (std::int64_t offset : {0L, 65530L, 65536L, 131071L, 307200L}) {
        char bytes[16] = {};
        const std::size_t got = file->read_at(offset, bytes, sizeof bytes);
        ASSERT_EQ(got, std::min<std::size_t>(16, contents.size() - static_cast<std::size_t>(offset)));
        EXPECT_EQ(std::string(bytes, got), contents.substr(static_cast<std::size_t>(offset), got)) << offset;
    }
}

}  // namespace
