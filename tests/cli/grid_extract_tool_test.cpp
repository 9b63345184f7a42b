// meltro grid extract, run as a user runs it, on a small written grid: the
// extracted grid for a region, and every way a run can be refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "meltro.h"
#include "run_tool.h"
#include "support/output_replacement.h"
#include "support/synthetic_grid.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;
using namespace meltro::test;

// Two sub-grids side by side: 36 S to 35 S, 149 E to 150 E and 150 E to
// 151 E, every 15'.
std::string two_areas(const TempDir& dir) {
    // Limits are in arc-seconds with longitudes positive west, so 150 E is written -540000 (150 x
    // 3600) and 36 S is -129600.
    SyntheticGrid g;
    // One degree at a spacing of 900" gives 3600 / 900 + 1 = 5 nodes a side, 25 in the sub-grid.
    SyntheticSubGrid west_area = sub_grid("WEST0001", -129600, -126000, -540000, -536400, 900);
    // The first two values vary with row and column, so a node tells where it came from: row 2,
    // column 1 gives 5.5 and -4.0. The last two are the same at each node.
    west_area.node = [](int row, int col) {
        return NodeValues{static_cast<float>(5 + 0.25 * row), static_cast<float>(-4.5 + 0.5 * col), 0.012f, 0.034f};
    };
    // Its limits begin at -540000, where the western area ends, so the two share the meridian 150
    // E and a region across it meets both.
    SyntheticSubGrid east_area = sub_grid("EAST0001", -129600, -126000, -543600, -540000, 900);
    east_area.node = west_area.node;
    g.sub_grids = {west_area, east_area};
    const std::string path = dir.file("areas.gsb");
    write_file(path, ntv2_binary(g));
    return path;
}

TEST(GridExtractTool, WritesTheSubGridsTheRegionMeets) {
    TempDir dir;
    const std::string grid = two_areas(dir);
    const std::string output = dir.file("region.gsb");
    // The four limits are written in different ways on purpose: degrees, minutes and seconds with
    // a hemisphere letter, signed decimal degrees, and degrees and minutes. They come to 35.5 S to
    // 35.75 S and 149.75 E to 150.25 E, a quarter of a degree on either side of 150 E. "-35.75"
    // stands as an argument of its own and must be taken as the value of --south, not as an
    // option.
    const ToolRun run = run_meltro({"grid", "extract", "--north", "35 30 00 S", "--south", "-35.75", "--west",
                                    "149.75", "--east", "150 15 E", grid, output});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_NE(run.out.find("2 sub-grids"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("WEST0001: "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("EAST0001: "), std::string::npos) << run.out;
    // The size in the report is held against the file on disk, so the summary has to describe the
    // finished output.
    EXPECT_NE(run.out.find(std::to_string(fs::file_size(output)) + " bytes"), std::string::npos) << run.out;
    EXPECT_LT(fs::file_size(output), fs::file_size(grid));

    // A start value other than 0 makes the check below fail if the call never sets the status.
    std::int32_t status = 99;
    // The output is opened through the library as well, since a report of success does not show
    // that the file is a readable grid.
    MELTRO_CreateGridIndex(output.c_str(), "gsb", &status);
    EXPECT_EQ(status, 0);

    // The ASCII layout by the output's extension.
    const std::string ascii = dir.file("region.ASC");
    // The limits are joined to their options by "=" here, the other accepted form, and the
    // upper-case .ASC must select the layout as .asc does.
    ASSERT_EQ(run_meltro({"grid", "extract", "--north=-35.5", "--south=-35.75", "--west=149.75", "--east=150.25",
                          grid, ascii})
                  .exit_status,
              0);
    MELTRO_CreateGridIndex(ascii.c_str(), "asc", &status);
    EXPECT_EQ(status, 0);
}

// One refused run: the arguments that cause it and the words the tool must give as the reason.
struct Refusal {
    // Also the suffix of the generated test name, so it must be unique and hold only letters,
    // digits and underscores, as GoogleTest requires.
    const char* name;
    std::vector<std::string> limits;  // before GRID and OUTPUT
    std::string grid;                 // "" for the written grid
    // Empty stands for region.gsb; the name may include folders.
    std::string output;               // a name in the test's folder
    // Looked for as a part of standard error, not as the whole of it.
    std::string message;
};

class GridExtractRefusal : public testing::TestWithParam<Refusal> {};

// GoogleTest finds this overload by the argument's type and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const Refusal& r, std::ostream* out) { *out << r.name; }

TEST_P(GridExtractRefusal, ExitsWithTwoAndWritesNothing) {
    const Refusal& r = GetParam();
    TempDir dir;
    // The grid is written only for cases that name none; the listing at the end depends on the
    // same choice.
    const std::string grid = r.grid.empty() ? two_areas(dir) : r.grid;
    const std::string output = r.output.empty() ? dir.file("region.gsb") : dir.file(r.output);
    std::vector<std::string> arguments{"grid", "extract"};
    // The options go in first and the two paths last, GRID before OUTPUT.
    arguments.insert(arguments.end(), r.limits.begin(), r.limits.end());
    arguments.push_back(grid);
    arguments.push_back(output);
    const ToolRun run = run_meltro(arguments);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_NE(run.err.find(r.message), std::string::npos) << run.err;
    // Nothing but the source grid in the folder: no output, no temporary file.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir.path())) left.push_back(entry.path().filename().string());
    // At most one name is expected, so the unspecified order of a directory listing does not
    // matter. A case that brings its own grid path leaves the folder empty.
    EXPECT_EQ(left, (r.grid.empty() ? std::vector<std::string>{"areas.gsb"} : std::vector<std::string>{})) << run.err;
}

// Valid limits that meet both sub-grids, for the cases where the fault lies in the grid or the
// output: the refusal then cannot come from the region.
const std::vector<std::string> kRegion{"--north", "-35.5", "--south", "-35.75", "--west", "149.75", "--east", "150.25"};

// Each case departs from a good command line in one respect, so its message can be tied to one
// check. "149 75" fails because 75 minutes is more than a degree holds, and "35 30 E" because E is
// no hemisphere of a latitude.
INSTANTIATE_TEST_SUITE_P(
    Runs, GridExtractRefusal,
    testing::Values(
        Refusal{"RegionMeetingNoSubGrid", {"--north", "-20", "--south", "-21", "--west", "130", "--east", "131"}, "", "",
                "the region meets no sub-grid"},
        Refusal{"MissingLimits", {"--north", "-35.5", "--south", "-35.75"}, "", "", "missing --west, --east"},
        Refusal{"NorthSouthOfSouth", {"--north", "-36", "--south", "-35.75", "--west", "149.75", "--east", "150.25"}, "",
                "", "north limit must lie north"},
        Refusal{"WestEastOfEast", {"--north", "-35.5", "--south", "-35.75", "--west", "150.25", "--east", "149.75"}, "",
                "", "west limit must lie west"},
        Refusal{"NoLatitude", {"--north", "35 30 E", "--south", "-35.75", "--west", "149.75", "--east", "150.25"}, "",
                "", "--north '35 30 E' is no latitude"},
        Refusal{"MinutesBeyondSixty", {"--north", "-35.5", "--south", "-35.75", "--west", "149 75", "--east", "150.25"},
                "", "", "--west '149 75' is no longitude"},
        Refusal{"OutputOfAnotherType", kRegion, "", "region.txt", "must be named .gsb (binary) or .asc"},
        Refusal{"OutputInAMissingFolder", kRegion, "", "no/such/region.gsb", "cannot be created"},
        Refusal{"OutputOverTheGrid", kRegion, "", "areas.gsb", "would overwrite the grid itself"},
        Refusal{"GridMissing", kRegion, "/nonexistent/meltro/grid.gsb", "", "cannot be opened"},
        Refusal{"OptionOfAnotherCommand",
                {"--north", "-35.5", "--south", "-35.75", "--west", "149.75", "--east", "150.25", "--zone", "55"}, "", "",
                "does not apply to grid extract"}),
    [](const testing::TestParamInfo<Refusal>& test) { return std::string(test.param.name); });

TEST(GridExtractTool, AGridWhoseLimitsDoNotMatchItsCountIsRefused) {
    TempDir dir;
    SyntheticGrid g;
    SyntheticSubGrid area = sub_grid("AREA0001", -129600, -126000, -540000, -536400, 900);
    // The limits and spacing still describe 5 x 5 = 25 nodes while the count says 7, so the header
    // contradicts itself.
    area.gs_count = 7;
    g.sub_grids = {area};
    const std::string grid = dir.file("wild.gsb");
    write_file(grid, ntv2_binary(g));
    const ToolRun run = run_meltro({"grid", "extract", "--north", "-35.5", "--south", "-35.75", "--west", "149.75",
                                    "--east", "150.25", grid, dir.file("region.gsb")});
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_NE(run.err.find("holds 7 nodes"), std::string::npos) << run.err;
    // The refusal must come before an output appears under its final name.
    EXPECT_FALSE(fs::exists(dir.file("region.gsb")));
}

}  // namespace

namespace {

// An extracted grid replaces its output as every output of the system does.
TEST(GridExtractTool, ReplacesItsOutputAsEveryOutputDoes) {
    // The source grid has a folder of its own, apart from the outputs, and lives until both rounds
    // of the loop are done.
    TempDir sources;
    const std::string grid = two_areas(sources);
    for (const char* name : {"region.gsb", "region.asc"})
        expect_shared_replacement_policy({"meltro grid extract", name, [&](const std::string& output) {
                                              // The callback tells the shared check only whether
                                              // the run succeeded; the output path is chosen by
                                              // that check and passed in.
                                              return run_meltro({"grid", "extract", "--north=-35.5", "--south=-35.75",
                                                                 "--west=149.75", "--east=150.25", grid, output})
                                                         .exit_status == 0;
                                          }});
}

}  // namespace
