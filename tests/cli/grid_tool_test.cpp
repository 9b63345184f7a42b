// meltro grid info and meltro grid export, run as a user runs them, on small
// grids written by the test and on the national grid.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "grid/damaged_grids.h"
#include "run_tool.h"
#include "support/output_replacement.h"
#include "support/synthetic_grid.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;
using namespace meltro::test;

// Two top-level sub-grids side by side and a child in the first; limits in
// arc-seconds, longitudes positive west.
SyntheticGrid two_areas() {
    // The order in which the sub-grids are added below is the order the report numbers them in, so
    // the child comes out as "Sub-grid 3 of 3".
    SyntheticGrid g;
    // 36 S to 35 S, 149 E to 150 E, every 15'.
    SyntheticSubGrid west_area = sub_grid("WEST0001", -129600, -126000, -540000, -536400, 900);
    // Only this sub-grid gets its own node values; the other two keep what sub_grid gives them.
    // Row 4, column 4, the last node, holds 1.0 and 0.5.
    west_area.node = [](int row, int col) {
        return NodeValues{static_cast<float>(0.25 * row), static_cast<float>(-1.5 + 0.5 * col), 0.012f, 0.034f};
    };
    // 36 S to 35 S, 150 E to 151 E.
    SyntheticSubGrid east_area = sub_grid("EAST0001", -129600, -126000, -543600, -540000, 900);
    // 35 45 S to 35 30 S, 149 15 E to 149 30 E, every 5'.
    SyntheticSubGrid child = sub_grid("CHILD001", -128700, -127800, -538200, -537300, 300);
    // The link to the parent is by name, so this must match the first sub-grid's name exactly. The
    // child's limits lie inside that sub-grid, with edges on its 15' lines.
    child.parent = "WEST0001";
    g.sub_grids = {west_area, east_area, child};
    return g;
}

TEST(GridInfoTool, HeaderAndEverySubGridWithItsLimits) {
    TempDir dir;
    const std::string grid = dir.file("areas.gsb");
    write_file(grid, ntv2_binary(two_areas()));
    // The report goes to standard output, and the checks below look for whole lines with their
    // padding, so a change of column widths shows here.
    const ToolRun run = run_meltro({"grid", "info", grid});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const std::string& out = run.out;
    EXPECT_NE(out.find("Grid file:    " + grid + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find("File type:    Binary (Canadian NTv2 Binary)\n"), std::string::npos) << out;
    EXPECT_NE(out.find("Version:      TEST0001\n"), std::string::npos) << out;
    // The semi-axes are printed to the millimetre.
    EXPECT_NE(out.find("From:         AGD66  (semi-axes 6378160.000 m, 6356774.719 m)\n"), std::string::npos);
    EXPECT_NE(out.find("To:           GDA94  (semi-axes 6378137.000 m, 6356752.314 m)\n"), std::string::npos);
    EXPECT_NE(out.find("Sub-grids:    3\n"), std::string::npos);
    // The envelope of the two top-level areas; the child does not widen it.
    EXPECT_NE(out.find("Limits:       latitude -36 00 00.00000 to -35 00 00.00000\n"
                       "              longitude 149 00 00.00000 to 151 00 00.00000\n"),
              std::string::npos)
        << out;
    // The stored longitudes -538200 and -537300 are positive west; the report turns them into 149
    // 30 and 149 15 east and puts the lower one first. The node count follows from the limits: 900
    // / 300 + 1 = 4 a side, 4 x 4 = 16.
    EXPECT_NE(out.find("Sub-grid 3 of 3: CHILD001\n"
                       "  Parent:     WEST0001\n"
                       "  Created:    20260101   Updated: 20261215\n"
                       "  Latitude:   -35 45 00.00000 to -35 30 00.00000, every 300.000\"\n"
                       "  Longitude:  149 15 00.00000 to 149 30 00.00000, every 300.000\"\n"
                       "  Nodes:      16\n"),
              std::string::npos)
        << out;
    // NONE is how a top-level sub-grid is marked, in contrast to the child above.
    EXPECT_NE(out.find("Sub-grid 1 of 3: WEST0001\n  Parent:     NONE\n"), std::string::npos);
}

TEST(GridInfoTool, TheObsoleteLayoutAndTheAsciiLayoutAreNamed) {
    TempDir dir;
    // The false asks the fixture writer for the obsolete 12-byte records. The extension is .gsb
    // either way, so the tool must tell the two binary layouts apart by their contents.
    write_file(dir.path() / "old.gsb", ntv2_binary(two_areas(), false));
    write_file(dir.path() / "text.asc", ntv2_ascii(two_areas()));
    const ToolRun old_run = run_meltro({"grid", "info", dir.file("old.gsb")});
    ASSERT_EQ(old_run.exit_status, 0) << old_run.err;
    EXPECT_NE(old_run.out.find("File type:    Binary (Australian NTv2 Binary, obsolete 12-byte records)"),
              std::string::npos);
    // The old layout is accepted with a warning: the run exits with 0, the report stays on
    // standard output and the notice goes to standard error.
    EXPECT_NE(old_run.err.find("obsolete binary file format"), std::string::npos);
    const ToolRun text_run = run_meltro({"grid", "info", dir.file("text.asc")});
    ASSERT_EQ(text_run.exit_status, 0) << text_run.err;
    EXPECT_NE(text_run.out.find("File type:    ASCII (NTv2 ASCII)"), std::string::npos);
    // Finding the third sub-grid shows that the reader got past the node lines of the first two in
    // the text layout.
    EXPECT_NE(text_run.out.find("Sub-grid 3 of 3: CHILD001"), std::string::npos);
}

TEST(GridInfoTool, TheNationalGrid) {
    // A real grid with children under several parents, where the written fixture has only one.
    const ToolRun run = run_meltro({"grid", "info", shared_grid("A66_National_13_09_01.gsb")});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_NE(run.out.find("Version:      A66_0901\n"), std::string::npos);
    EXPECT_NE(run.out.find("Sub-grids:    20\n"), std::string::npos);
    EXPECT_NE(run.out.find("Sub-grid 20 of 20: "), std::string::npos);
    // The text starts at the colon, so the parent is checked without fixing the sub-grid's place
    // in the list.
    EXPECT_NE(run.out.find(": HOB_0601\n  Parent:     TAS_0601\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(": MEL_0601\n  Parent:     VIC_0601\n"), std::string::npos);
}

TEST(GridInfoTool, AFileThatIsNoGrid) {
    TempDir dir;
    write_file(dir.path() / "notes.asc", "survey notes\n");
    // A path given to grid info and the part of standard error it must produce.
    struct Case {
        std::string grid;
        std::string message;
    };
    // The three paths fail at different stages: none.gsb does not exist, notes.asc exists but
    // holds no grid, and notes.txt has an extension the tool does not know. notes.txt is not
    // written either, yet the message is about its type, so the extension is judged before the
    // absence of the file is reported.
    const Case cases[] = {
        // One line each, with the system's reason where there is one.
        {dir.file("none.gsb"),
         "meltro: could not read from the specified grid file: " + dir.file("none.gsb") + ": No such file or directory"},
        {dir.file("notes.asc"), "meltro: found an error in the specified grid file: " + dir.file("notes.asc")},
        {dir.file("notes.txt"), "meltro: cannot read this type of grid file: txt"},
    };
    for (const Case& c : cases) {
        const ToolRun run = run_meltro({"grid", "info", c.grid});
        EXPECT_EQ(run.exit_status, 2);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

// A sub-grid without spacing was listed as every 0.000"; it holds no
// lattice, and the grid is refused as the extractor refuses it.
TEST(GridInfoTool, ASubGridWithoutSpacingIsAnErrorInTheGrid) {
    // The damaged grids are shared with other tests; this one picks out those it needs by name.
    for (const GridDamage& d : damaged_grids()) {
        // A match on part of the name, so text before or after it does not matter.
        if (std::string(d.name).find("ZeroLatitudeSpacing") == std::string::npos) continue;
        TempDir dir;
        // The extension must follow the type of the damaged contents, since the tool chooses its
        // reader by it.
        const std::string grid = dir.file(std::string("flat.") + d.type);
        write_file(grid, d.contents);
        const ToolRun run = run_meltro({"grid", "info", grid});
        EXPECT_EQ(run.exit_status, 2) << d.name;
        // Standard output is checked apart from the exit status: a listing printed before the
        // error was noticed would still show the zero spacing.
        EXPECT_EQ(run.out.find("every 0.000"), std::string::npos) << run.out;
        EXPECT_NE(run.err.find("found an error in the specified grid file:"), std::string::npos) << run.err;
    }
}

TEST(GridExportTool, BinaryToAsciiAndBack) {
    TempDir dir;
    const SyntheticGrid g = two_areas();
    write_file(dir.path() / "areas.gsb", ntv2_binary(g));
    // The direction of the export comes from the two extensions; no option states it.
    const ToolRun to_ascii = run_meltro({"grid", "export", dir.file("areas.gsb"), dir.file("areas.asc")});
    ASSERT_EQ(to_ascii.exit_status, 0) << to_ascii.err;
    EXPECT_EQ(to_ascii.out, dir.file("areas.gsb") + " was successfully exported to " + dir.file("areas.asc") + "\n");
    // The fixture writer lays the ASCII layout out on its own.
    EXPECT_EQ(read_file(dir.path() / "areas.asc"), ntv2_ascii(g));

    // The way back starts from the tool's own ASCII file, not from the fixture's.
    const ToolRun to_binary = run_meltro({"grid", "export", dir.file("areas.asc"), dir.file("again.gsb")});
    ASSERT_EQ(to_binary.exit_status, 0) << to_binary.err;
    // Only the two minor axes may differ from the source after the round trip; the other header
    // fields and the node values must come back to the byte.
    SyntheticGrid expected = g;
    expected.minor_f = 6356774.719;  // the ASCII layout keeps the axes to the millimetre
    expected.minor_t = 6356752.314;
    EXPECT_EQ(read_file(dir.path() / "again.gsb"), ntv2_binary(expected));
}

TEST(GridExportTool, TheLogRecordsTheExport) {
    TempDir dir;
    write_file(dir.path() / "areas.gsb", ntv2_binary(two_areas()));
    // The option and its value stand between the command and the two paths.
    const ToolRun run = run_meltro(
        {"grid", "export", "--log", dir.file("run.log"), dir.file("areas.gsb"), dir.file("areas.asc")});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    // The whole log is compared, so an extra line fails the test as much as a missing one. The
    // paths appear as they were given on the command line.
    EXPECT_EQ(read_file(dir.path() / "run.log"), "Exporting  '" + dir.file("areas.gsb") + "'  to:  '" +
                                                     dir.file("areas.asc") +
                                                     "'...\nThe grid file was successfully exported.\n\n");
}

TEST(GridExportTool, ExportsThatCannotWork) {
    TempDir dir;
    write_file(dir.path() / "areas.gsb", ntv2_binary(two_areas()));
    // The link has an accepted extension and a name unlike the grid's, so comparing the path texts
    // would miss that both lead to one file.
    fs::create_symlink(dir.path() / "areas.gsb", dir.path() / "alias.asc");
    struct Case {
        std::vector<std::string> line;
        std::string message;
    };
    // An export must go from one layout to the other, so .gsb to .gsb is refused, and an output
    // without an extension is reported as ".?". When a file cannot be read or written, the message
    // carries the system's reason and a second line says the export was aborted. In the last case
    // the log is the source grid, which opening the log for writing would destroy.
    const Case cases[] = {
        {{"grid", "export", dir.file("areas.gsb"), dir.file("copy.gsb")}, "(here .gsb to .gsb)"},
        {{"grid", "export", dir.file("areas.gsb"), dir.file("copy")}, "(here .gsb to .?)"},
        {{"grid", "export", dir.file("areas.gsb"), dir.file("alias.asc")}, "the output would overwrite the grid itself"},
        {{"grid", "export", dir.file("missing.gsb"), dir.file("m.asc")},
         "could not read from the specified grid file: " + dir.file("missing.gsb") +
             ": No such file or directory\nmeltro: Export aborted."},
        {{"grid", "export", dir.file("areas.gsb"), dir.file("no/such/folder/areas.asc")},
         "could not write to the specified output file: " + dir.file("no/such/folder/areas.asc") +
             ": No such file or directory\nmeltro: Export aborted."},
        {{"grid", "export", "--log", dir.file("areas.gsb"), dir.file("areas.gsb"), dir.file("x.asc")},
         "the log must be a file of its own"},
    };
    for (const Case& c : cases) {
        const ToolRun run = run_meltro(c.line);
        // The last argument is the output path, which differs from case to case and so names the
        // one that failed.
        EXPECT_EQ(run.exit_status, 2) << c.line.back();
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // Nothing above touched the grid.
    EXPECT_EQ(read_file(dir.path() / "areas.gsb"), ntv2_binary(two_areas()));
    // A missing output folder is an error; the tool must not create it, not even its first level.
    EXPECT_FALSE(fs::exists(dir.path() / "no"));
}

// Nor does it replace an earlier export, nor leave anything beside it.
TEST(GridExportTool, AnExportCutShortLeavesNoHalfGridBehind) {
    TempDir dir;
    std::string text = ntv2_ascii(two_areas());
    // A node line of the first sub-grid that holds no numbers.
    const std::size_t first_node = text.find("GS_COUNT");
    // GS_COUNT opens the last header line of a sub-grid, so the character after that line's end is
    // the start of the first node line.
    const std::size_t line = text.find('\n', first_node) + 1;
    // Forty characters replace forty, so the length of the file and the header are unchanged and
    // the fault is met only when the nodes are read.
    text.replace(line, 40, std::string(40, 'x'));
    write_file(dir.path() / "bad.asc", text);
    // This stands for a good result of an earlier run, at the very path the failing export is told
    // to write.
    write_file(dir.path() / "earlier.gsb", "an earlier export\n");
    const ToolRun earlier = run_meltro({"grid", "export", dir.file("bad.asc"), dir.file("earlier.gsb")});
    EXPECT_EQ(earlier.exit_status, 2);
    EXPECT_EQ(read_file(dir.path() / "earlier.gsb"), "an earlier export\n");
    std::size_t files = 0;
    // The entries are only counted, so the loop variable is marked to keep the compiler from
    // warning that it is unused.
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path())) ++files;
    EXPECT_EQ(files, 2u);  // bad.asc and earlier.gsb
    // The same failure with no earlier file at the output path: here nothing may appear under that
    // name.
    const ToolRun run = run_meltro({"grid", "export", dir.file("bad.asc"), dir.file("bad.gsb")});
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_NE(run.err.find("The interpolation shifts could not be retrieved from the Ascii grid file: " +
                           dir.file("bad.asc")),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("Export aborted."), std::string::npos);
    EXPECT_FALSE(fs::exists(dir.path() / "bad.gsb"));
}

// A damaged grid (a node line or record missing or added, a count one
// out, a spacing of zero, limits that disagree with the count) is refused
// before anything is written: its copy would be a corrupt grid.
TEST(GridExportTool, ADamagedGridIsRefusedAndNothingIsWritten) {
    for (const GridDamage& d : damaged_grids()) {
        // A new folder for each damaged grid, so the count of files at the end of the round covers
        // this run alone.
        TempDir dir;
        // The output takes the other layout, because an export to the same one would be refused
        // for its extension before the damage was looked at.
        const bool ascii = std::string(d.type) == "asc";
        const std::string grid = dir.file(std::string("damaged.") + d.type);
        const std::string output = dir.file(ascii ? "copy.gsb" : "copy.asc");
        write_file(grid, d.contents);
        const ToolRun run = run_meltro({"grid", "export", grid, output});
        EXPECT_EQ(run.exit_status, 2) << d.name;
        // No message of success, and no partial report, may come out before the refusal.
        EXPECT_EQ(run.out, "") << d.name;
        // Damage reported under another status may be worded differently; those cases must still
        // name the grid and say that the export was aborted, as checked below.
        if (d.status == ST_GRID_ERROR)
            EXPECT_NE(run.err.find("found an error in the specified grid file:"), std::string::npos)
                << d.name << "\n" << run.err;
        EXPECT_NE(run.err.find(grid), std::string::npos) << d.name << "\n" << run.err;
        EXPECT_NE(run.err.find("Export aborted."), std::string::npos) << d.name << "\n" << run.err;
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.path())) ++files;
        // Two files would mean that an output or a temporary file was left behind.
        EXPECT_EQ(files, 1u) << d.name;  // the grid alone
    }
}

TEST(GridExportTool, AnAsciiGridWithLineFeedsAloneExportsAsItsCrLfCopy) {
    TempDir dir;
    write_file(dir.path() / "crlf.asc", ntv2_ascii(two_areas()));
    // The second argument is the line end the fixture writer uses, so the two files differ in
    // nothing else.
    write_file(dir.path() / "lf.asc", ntv2_ascii(two_areas(), "\n"));
    for (const char* name : {"crlf", "lf"}) {
        const ToolRun run = run_meltro({"grid", "export", dir.file(std::string(name) + ".asc"),
                                        dir.file(std::string(name) + ".gsb")});
        ASSERT_EQ(run.exit_status, 0) << run.err;
    }
    // The line ends must leave no trace in the binary records, neither in the names nor in the
    // values.
    EXPECT_EQ(read_file(dir.path() / "lf.gsb"), read_file(dir.path() / "crlf.gsb"));
}

TEST(GridExportTool, AProgressBarOnlyWhenStandardErrorIsATerminal) {
    TempDir dir;
    const std::string national = shared_grid("A66_National_13_09_01.gsb");
    // The settings make the run believe that standard error is a terminal 72 columns wide, so the
    // test gives the same result wherever it is run.
    ToolSettings terminal;
    terminal.error_on_terminal = true;
    terminal.terminal_columns = 72;
    const ToolRun watched = run_meltro({"grid", "export", national, dir.file("watched.asc")}, terminal);
    ASSERT_EQ(watched.exit_status, 0) << watched.err;
    // Each drawing of the bar starts with a carriage return, which puts it over the one before.
    EXPECT_NE(watched.err.find("\r["), std::string::npos) << watched.err;
    EXPECT_NE(watched.err.find("%  exporting watched.asc"), std::string::npos) << watched.err;
    // The bar is cleared before the summary.
    EXPECT_EQ(watched.err.substr(watched.err.size() - 4), "\r\033[K");
    EXPECT_NE(watched.out.find("was successfully exported"), std::string::npos);

    // With the default settings standard error counts as no terminal, and the same export must
    // leave it empty.
    const ToolRun piped = run_meltro({"grid", "export", national, dir.file("piped.asc")});
    ASSERT_EQ(piped.exit_status, 0) << piped.err;
    EXPECT_EQ(piped.err, "");
    // Drawing the bar must not affect what is written: both exports give the same bytes.
    EXPECT_EQ(read_file(dir.path() / "watched.asc"), read_file(dir.path() / "piped.asc"));
}

}  // namespace

namespace {

// The tool's export replaces its output as every output of the system does.
TEST(GridExportTool, ReplacesItsOutputAsEveryOutputDoes) {
    // Kept apart from the outputs, so the one source grid serves each run the shared check makes.
    TempDir sources;
    const std::string binary = sources.file("areas.gsb");
    write_file(binary, ntv2_binary(two_areas()));
    // The output name ends in .asc because the source is binary and an export has to change the
    // layout. The callback runs the whole command on the path it is handed and returns true only
    // for exit status 0.
    expect_shared_replacement_policy({"meltro grid export", "out.asc", [&](const std::string& output) {
                                          return run_meltro({"grid", "export", binary, output}).exit_status == 0;
                                      }});
}

}  // namespace
