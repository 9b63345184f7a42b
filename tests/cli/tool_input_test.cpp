// Issue 10, the command-line tool: a log that cannot be opened stops a run
// before anything is written; points far from a forced zone and a datum
// that is not the grid's are warned of; a folder that is its own output
// folder never transforms its earlier outputs; "-" reads standard input and
// writes standard output; `grid info` without a grid describes the bundled
// one.  The built tool is run as a user runs it.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "run_tool.h"
#include "sample_stations.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;
using namespace meltro::test;

// Runs the built tool through run_meltro with different inputs, logs, zones and datums, then
// checks the exit status, the text on each output stream and the files left on disk. Inputs come
// from the samples or are written into the fixture's own folder, and outputs go there too. In
// these tests a warning leaves the exit status at 0, a record that fails makes it 1, and a run
// refused outright makes it 2. Expected messages are compared as exact text, spacing included, so
// a change of wording in the tool has to be made here as well.
const std::string kSamples = MELTRO_SAMPLES_DIR;

// A plain, case-sensitive search: columns of spaces and line ends in the expected part have to
// match too. A "\n" at the start or end of the part ties it to the start or end of a line.
bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class ToolInput : public ::testing::Test {
protected:
    TempDir dir;
    // Named explicitly in most runs. The datum warning repeats this path, so the expected text
    // there is built from the same string.
    std::string grid = shared_grid("A66_National_13_09_01.gsb");
};

// --- The log ---------------------------------------------------------------

TEST_F(ToolInput, ALogThatCannotBeOpenedStopsAFileRunBeforeAnythingIsWritten) {
    // Known content already in place shows whether the refused run truncated or replaced the file;
    // existence alone would not tell.
    write_file(dir.path() / "out.csv", "an earlier output\n");
    // A folder with a log's name exists but cannot be opened as a file, which is a different
    // failure from a log whose parent folder is missing.
    fs::create_directories(dir.path() / "a folder.log");
    const std::vector<std::string> logs = {dir.file("missing/folder/run.log"), dir.file("a folder.log")};
    for (const std::string& log : logs) {
        const ToolRun run = run_meltro({"file", "--grid", grid, "--log", log, kSamples + "/agd66_stations.csv",
                                        dir.file("out.csv")});
        EXPECT_EQ(run.exit_status, 2) << log;
        // The expected text stops after the colon because the system's reason differs between the
        // two logs.
        EXPECT_TRUE(contains(run.err, "meltro: the log file " + log + " cannot be opened for appending: "))
            << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(read_file(dir.path() / "out.csv"), "an earlier output\n");
    }
    // The tool must not make the log's missing parent folders in order to open it.
    EXPECT_FALSE(fs::exists(dir.path() / "missing"));
    // A new output is not even created.
    const ToolRun run = run_meltro({"file", "--grid", grid, "--log", logs[0], kSamples + "/agd66_stations.csv",
                                    dir.file("new.csv")});
    // In the loop above out.csv existed beforehand, so only a name that is not there yet can show
    // that no empty output is left.
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_FALSE(fs::exists(dir.path() / "new.csv"));
}

TEST_F(ToolInput, ALogThatCannotBeOpenedStopsFolderPointAndExportRuns) {
    fs::create_directories(dir.path() / "in");
    // The input is a good one, so the log is the only thing that can stop the folder run.
    write_file(dir.path() / "in" / "a.dat", read_file(kSamples + "/agd66_stations.dat"));
    const std::string log = dir.file("missing/run.log");
    const ToolRun folder = run_meltro({"folder", "--grid", grid, "--log", log, dir.file("in"), dir.file("out")});
    EXPECT_EQ(folder.exit_status, 2);
    EXPECT_TRUE(contains(folder.err, "meltro: the log file " + log + " cannot be opened for appending")) << folder.err;
    EXPECT_FALSE(fs::exists(dir.path() / "out")) << "the output folder is not left behind";
    // Here the output folder's parent is missing as well. Checking for "new" rather than "new/out"
    // catches a run that removes the inner folder but leaves the outer one.
    const ToolRun deeper = run_meltro({"folder", "--grid", grid, "--log", log, dir.file("in"), dir.file("new/out")});
    EXPECT_EQ(deeper.exit_status, 2);
    EXPECT_FALSE(fs::exists(dir.path() / "new"));
    const ToolRun point = run_meltro({"point", "--grid", grid, "--log", log, "-27.3", "153.0"});
    EXPECT_EQ(point.exit_status, 2);
    // The coordinates are valid, yet no result may be shown when its log cannot be kept.
    EXPECT_EQ(point.out, "");
    const ToolRun export_run = run_meltro({"grid", "export", "--log", log, grid, dir.file("copy.asc")});
    EXPECT_EQ(export_run.exit_status, 2);
    EXPECT_FALSE(fs::exists(dir.path() / "copy.asc"));
}

// --- A forced zone -----------------------------------------------------------

TEST_F(ToolInput, PointsMoreThanOneZoneFromAForcedZoneAreWrittenAndCounted) {
    // Perth (zone 50), Darwin (52) and Honiara (57) lie more than one zone
    // from zone 55; Brisbane, Sydney (56) and Adelaide (54) do not.
    const std::string log = dir.file("run.log");
    // No --type is given, so the extension of the input selects the format, and the same counts
    // must come out of both.
    for (const std::string type : {"csv", "dat"}) {
        const ToolRun run = run_meltro({"file", "--grid", grid, "--log", log, "--out-coords", "grid", "--zone", "55",
                                        write_sample_stations(dir, "agd66_stations." + type), dir.file("z55." + type)});
        // Far points are a warning and not a failure: all 9 are written, the 3 far ones among
        // them, and the status stays 0.
        EXPECT_EQ(run.exit_status, 0) << run.err;
        EXPECT_TRUE(contains(run.out, "Points transformed:                  9\n")) << run.out;
        EXPECT_TRUE(contains(run.out, "Points far from zone 55:             3  (more than one zone away; written in "
                                      "zone 55 as asked)\n"))
            << run.out;
        EXPECT_TRUE(contains(run.err, "meltro: warning: 3 points lie more than one zone away from zone 55; written "
                                      "in zone 55 as asked\n"))
            << run.err;
    }
    // Both runs name the same log, which is opened for appending, so it is read once after the
    // loop. The expected text also fixes the order: the warning comes before the total.
    const std::string text = read_file(log);
    EXPECT_TRUE(contains(text, ">>  WARNING: 3 points lie more than one zone away from zone 55; written in zone 55 "
                               "as asked.\n\n>>  9 points were transformed in total. \n"))
        << text;

    // Zone 56 is at most one zone from every point of eastern Australia.
    write_file(dir.path() / "east.csv", "PM45102,-27,28,12.345,153,1,40.123,PM,56,AGD,Brisbane\n"
                                        "SSM21877,-33,51,35.912,151,12,16.710,SSM,56,AGD,Sydney\n");
    // The limit is "more than one": 56 - 55 = 1, so neither Brisbane nor Sydney counts as far, and
    // standard error has to stay empty.
    const ToolRun near = run_meltro({"file", "--grid", grid, "--out-coords", "grid", "--zone", "55",
                                     dir.file("east.csv"), dir.file("east55.csv")});
    EXPECT_EQ(near.exit_status, 0);
    EXPECT_FALSE(contains(near.out, "far from zone")) << near.out;
    EXPECT_EQ(near.err, "");
    // Each point's own zone: nothing to warn of.
    const ToolRun own = run_meltro({"file", "--grid", grid, "--out-coords", "grid",
                                    write_sample_stations(dir, "agd66_stations.csv"), dir.file("own.csv")});
    EXPECT_EQ(own.exit_status, 0);
    EXPECT_FALSE(contains(own.out, "far from zone"));
}

TEST_F(ToolInput, AFolderRunCountsThePointsFarFromAForcedZoneFileByFile) {
    fs::create_directories(dir.path() / "in");
    // The third argument places the copy at in/a.csv, inside the input folder, so the folder run
    // finds this one file.
    write_sample_stations(dir, "agd66_stations.csv", "in/a.csv");
    const ToolRun run = run_meltro({"folder", "--grid", grid, "--type", "csv", "--out-coords", "grid", "--zone", "55",
                                    dir.file("in"), dir.file("out")});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    // The leading "; " shows that the count is added to the end of the file's own result line, not
    // printed as a line by itself.
    EXPECT_TRUE(contains(run.out, "; 3 points lie more than one zone away from zone 55; written in zone 55 as asked\n"))
        << run.out;
    EXPECT_TRUE(contains(run.err, "meltro: warning: 3 points lie more than one zone away from zone 55")) << run.err;
    // Without --log, a folder run keeps its log as meltro.log in the output folder.
    EXPECT_TRUE(contains(read_file(dir.path() / "out" / "meltro.log"), ">>  WARNING: 3 points lie"));
}

// --- The datum of the grid ----------------------------------------------------

TEST_F(ToolInput, ADatumThatIsNotTheGridsFromDatumIsWarnedOfBeforeTheRun) {
    // The option is repeated as typed (agd84), followed by the datum's name in capitals and then
    // the grid's path and datum.
    const std::string warning = "meltro: warning: --from agd84 names AGD84, but the distortion grid " + grid +
                                " transforms from AGD66 (its SYSTEM_F)";
    const ToolRun file = run_meltro({"file", "--grid", grid, "--from", "agd84",
                                     write_sample_stations(dir, "agd66_stations.csv"), dir.file("out.csv")});
    // A datum that disagrees with the grid is warned of but still used, so the run completes with
    // status 0.
    EXPECT_EQ(file.exit_status, 0) << file.err;
    EXPECT_TRUE(contains(file.err, warning)) << file.err;
    EXPECT_TRUE(contains(read_file(dir.path() / "meltro.log"), "WARNING: --from agd84 names AGD84"));
    const ToolRun point = run_meltro({"point", "--grid", grid, "--from", "agd84", "-27.3", "153.0"});
    EXPECT_EQ(point.exit_status, 0);
    EXPECT_TRUE(contains(point.err, warning)) << point.err;
    // The reverse direction is checked through --to. The value is typed in capitals here and must
    // come back in capitals.
    const ToolRun back = run_meltro({"point", "--grid", grid, "--to", "AGD84", "-27.3", "153.0"});
    EXPECT_TRUE(contains(back.err, "meltro: warning: --to AGD84 names AGD84")) << back.err;
    // The grid's own datum, or AGD not named more closely: no warning.
    for (const std::string datum : {"agd66", "agd"}) {
        const ToolRun quiet = run_meltro({"point", "--grid", grid, "--from", datum, "-27.3", "153.0"});
        EXPECT_EQ(quiet.exit_status, 0);
        // Standard error must be wholly empty, so a warning of another kind would fail here too.
        EXPECT_EQ(quiet.err, "") << datum;
    }
}

// --- A folder that is its own output folder -----------------------------------

TEST_F(ToolInput, AFolderRunTwiceNeverTransformsItsOwnOutputs) {
    const std::string stations = sample_stations("agd66_stations.dat");
    fs::create_directories(dir.path() / "jobs");
    write_file(dir.path() / "jobs" / "a.dat", stations);
    write_file(dir.path() / "jobs" / "_b.dat", stations);  // a user's own file: no b.dat beside it
    // Input and output folder are the same, so outputs are told apart by an underscore in front:
    // a.dat gives _a.dat, and _b.dat gives __b.dat.
    const ToolRun first = run_meltro({"folder", "--grid", grid, dir.file("jobs"), dir.file("jobs")});
    ASSERT_EQ(first.exit_status, 0) << first.err;
    // Kept for comparison: the second run transforms a.dat again and must arrive at the same
    // bytes.
    const std::string output = read_file(dir.path() / "jobs" / "_a.dat");
    const ToolRun second = run_meltro({"folder", "--grid", grid, dir.file("jobs"), dir.file("jobs")});
    ASSERT_EQ(second.exit_status, 0) << second.err;
    // __a.dat would appear if _a.dat, the first run's output, had been taken as an input.
    EXPECT_FALSE(fs::exists(dir.path() / "jobs" / "__a.dat"));
    EXPECT_EQ(read_file(dir.path() / "jobs" / "_a.dat"), output);
    // _b.dat has no b.dat beside it: it is transformed (both times), and
    // its output __b.dat is passed over in turn.
    EXPECT_TRUE(fs::exists(dir.path() / "jobs" / "__b.dat"));
    EXPECT_FALSE(fs::exists(dir.path() / "jobs" / "___b.dat"));
    // The leading line end ties the name to the start of a line; without it "_a.dat: skipped"
    // would also be found inside "__a.dat: skipped".
    EXPECT_TRUE(contains(second.out, "\n_a.dat: skipped; the output of an earlier run of this folder\n")) << second.out;
    EXPECT_TRUE(contains(second.out, "__b.dat: skipped; the output of an earlier run of this folder\n")) << second.out;
    // The second run meets four data files: a.dat and _b.dat are transformed, while _a.dat and
    // __b.dat are skipped because a.dat and _b.dat stand beside them.
    EXPECT_TRUE(contains(second.out, "Files transformed:            2\nFiles with errors:            0\n"
                                     "Files skipped:                2  (outputs of an earlier run)\n"))
        << second.out;
    const std::string log = read_file(dir.path() / "jobs" / "meltro.log");
    EXPECT_TRUE(contains(log, "\nFile:           _a.dat\n>>  Skipped: the output of an earlier run of this folder.\n"))
        << log;
    // The first run said nothing of skipping.
    EXPECT_FALSE(contains(first.out, "skipped"));
}

// --- Standard input and output ---------------------------------------------

TEST_F(ToolInput, AMinusReadsStandardInputAndWritesStandardOutputInAPipe) {
    const std::string csv = sample_stations("agd66_stations.csv");
    // The same stations run from file to file give the reference that the piped run has to equal
    // byte for byte.
    const ToolRun to_file =
        run_meltro({"file", "--grid", grid, write_sample_stations(dir, "agd66_stations.csv"), dir.file("f.csv")});
    ASSERT_EQ(to_file.exit_status, 0) << to_file.err;
    const std::string expected = read_file(dir.path() / "f.csv");

    ToolSettings piped;
    piped.standard_input = csv;
    piped.folder = dir.path();
    // A "-" has no extension to tell the format by, so --type is required here.
    const ToolRun run = run_meltro({"file", "--grid", grid, "--type", "csv", "-", "-"}, piped);
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.out, expected) << "the data alone on standard output";
    // With the data on standard output, the summary moves to standard error, where it cannot mix
    // with the records.
    EXPECT_TRUE(contains(run.err, "Input file:   (standard input)\nOutput file:  (standard output)\n"
                                  "Points read:                         9\n"))
        << run.err;
    EXPECT_TRUE(contains(read_file(dir.path() / "meltro.log"), "Input file:      (standard input)\n"));

    // One side a file; text as well as CSV; records that fail are counted.
    ToolSettings text;
    // One record that cannot be read is added after the good ones, which is enough to turn the
    // exit status from 0 to 1 while the rest is still written.
    text.standard_input = sample_stations("agd66_stations.dat") + "PM2 too short\n";
    const ToolRun in_only = run_meltro({"file", "--grid", grid, "--type", "dat", "-", dir.file("in.dat")}, text);
    EXPECT_EQ(in_only.exit_status, 1) << in_only.err;
    // The output is a file this time, so the summary is back on standard output.
    EXPECT_TRUE(contains(in_only.out, "Records not transformed:             1\n")) << in_only.out;
    const ToolRun out_only =
        run_meltro({"file", "--grid", grid, write_sample_stations(dir, "agd66_stations.dat"), "-"});
    EXPECT_EQ(out_only.exit_status, 0) << out_only.err;
    // PM45102 has 7 characters and 4 spaces follow it, hence 11: the stream must begin with the
    // first record and nothing before it.
    EXPECT_EQ(out_only.out.substr(0, 11), "PM45102    ");
    EXPECT_FALSE(contains(out_only.out, "Points read")) << "the summary goes to standard error";

    // A zone forced on standard output is checked on the way.
    ToolSettings stations;
    stations.standard_input = csv;
    stations.folder = dir.path();
    const ToolRun zone = run_meltro(
        {"file", "--grid", grid, "--type", "csv", "--out-coords", "grid", "--zone", "55", "-", "-"}, stations);
    EXPECT_EQ(zone.exit_status, 0) << zone.err;
    EXPECT_TRUE(contains(zone.err, "Points far from zone 55:             3")) << zone.err;
}

TEST_F(ToolInput, AMinusNeedsATextOrCsvType) {
    struct Case {
        std::vector<std::string> line;
        std::string message;
    };
    // The third line takes its type from the .man extension, a type that cannot go to standard
    // output. The fourth is refused for its unknown type, whatever the files are.
    const Case cases[] = {
        {{"file", "-", dir.file("out.csv")}, "standard input ('-') has no extension: name its type with --type"},
        {{"file", "--type", "kif", "-", dir.file("out.kif")}, "standard input ('-') is read as formatted text or CSV"},
        {{"file", kSamples + "/control_marks_agd66.man", "-"}, "standard output ('-') is written as formatted text"},
        {{"file", "--type", "xyz", "-", "-"}, "--type takes dat, txt, prn, csv, kif, man or res, not 'xyz'"},
    };
    for (const Case& c : cases) {
        const ToolRun run = run_meltro(c.line);
        EXPECT_EQ(run.exit_status, 2);
        // The messages in the table leave out the tool's name, which is put in front here, so each
        // must follow "meltro: " directly.
        EXPECT_TRUE(contains(run.err, "meltro: " + c.message)) << run.err;
    }
}

// --- The bundled grid ----------------------------------------------------------

TEST_F(ToolInput, GridInfoWithoutAGridDescribesTheBundledGrid) {
    const ToolRun run = run_meltro({"grid", "info"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_TRUE(contains(run.out, "/A66_National_13_09_01.gsb\n")) << run.out;
    EXPECT_TRUE(contains(run.out, "From:         AGD66  (semi-axes")) << run.out;
    // The same as naming the bundled grid.
    const std::string first = run.out.substr(0, run.out.find('\n'));
    // The path runs from the first slash to the end of the first line. This needs an absolute path
    // and no earlier slash in that line; substr throws if there is no slash at all.
    const std::string path = first.substr(first.find('/'));
    const ToolRun named = run_meltro({"grid", "info", path});
    // Equal output, path line included, shows that the default and the named grid are described in
    // the same way.
    EXPECT_EQ(named.out, run.out);
}

}  // namespace
