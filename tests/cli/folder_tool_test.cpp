// meltro folder, run as a user runs it: which files it takes, where their
// outputs go, and what it says.  Each output must equal what `meltro file`
// makes of the same input.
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

const std::string kSamples = MELTRO_SAMPLES_DIR;

// Each test gets a fresh input tree: two .dat files and a .csv at the top, and one more .dat in a
// subfolder. A plain run therefore takes two files and a recursive one three.
class FolderTool : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string dat = sample_stations("agd66_stations.dat");
        const std::string csv = sample_stations("agd66_stations.csv");
        fs::create_directories(dir.path() / "in" / "north");
        write_file(dir.path() / "in" / "a.dat", dat);
        // The first line of the sample with its line end: find gives the position of '\n', and the
        // 1 added keeps that character in the copy.
        write_file(dir.path() / "in" / "B.DAT", dat.substr(0, dat.find('\n') + 1));
        write_file(dir.path() / "in" / "c.csv", csv);
        write_file(dir.path() / "in" / "north" / "d.dat", dat);
    }
    // What `meltro file` makes of one input.
    std::string single(const std::string& input, const std::string& type = "dat") {
        // Calls with the same type write to the same file, so the result is returned as text
        // before a later call replaces it.
        const std::string output = dir.file("single." + type);
        const ToolRun run = run_meltro({"file", "--grid", grid, input, output});
        // Status 1 is let through because a run whose records partly failed still writes its
        // output, while 2 means that the run did not start. The check does not stop the test, so
        // read_file runs in either case.
        EXPECT_LE(run.exit_status, 1) << run.err;
        return read_file(output);
    }
    TempDir dir;
    std::string grid = shared_grid("A66_National_13_09_01.gsb");
};

TEST_F(FolderTool, EveryFileOfTheTypeIntoAFolderItCreates) {
    // Neither "new" nor "new/out" exists yet, so the tool has to create both levels.
    const std::string out = dir.file("new/out");
    const ToolRun run = run_meltro({"folder", "--grid", grid, dir.file("in"), out});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(read_file(out + "/a.dat"), single(dir.file("in/a.dat")));
    EXPECT_EQ(read_file(out + "/B.DAT"), single(dir.file("in/B.DAT")));
    // No --type is given and the run takes .dat files, so c.csv is left out. Without --recursive
    // the subfolder is not entered, and no empty copy of it may appear either.
    EXPECT_FALSE(fs::exists(out + "/c.csv"));
    EXPECT_FALSE(fs::exists(out + "/north"));
    // The count with the grid is one lower than the count of points: one station of the sample
    // lies outside the grid and is transformed another way, which still counts as transformed.
    EXPECT_NE(run.out.find("a.dat -> " + out + "/a.dat: 9 of 9 points transformed, 8 with the distortion grid\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("Files transformed:            2\nFiles with errors:            0\n"), std::string::npos);
    // Without --log the log goes into the output folder as meltro.log.
    const std::string log = read_file(out + "/meltro.log");
    EXPECT_NE(log.find("Beginning folder transformation...\nInput folder:   " + dir.file("in") + "\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Total number of files successfully transformed: 2.   0 file(s) had errors.\n"),
              std::string::npos);
}

TEST_F(FolderTool, SubfoldersIntoTheSameSubfolders) {
    const std::string out = dir.file("out");
    const ToolRun run = run_meltro({"folder", "--grid", grid, "--recursive", dir.file("in"), out});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(read_file(out + "/north/d.dat"), single(dir.file("in/north/d.dat")));
    // The log names the subfolder relative to the input folder, not by its full path.
    EXPECT_NE(read_file(out + "/meltro.log").find("\nSub folder:     north\n"), std::string::npos);
}

TEST_F(FolderTool, TheSameFolderGetsOutputsWithAnUnderscore) {
    // The input folder under another name still is the input folder.
    const ToolRun run =
        run_meltro({"folder", "--grid", grid, "--recursive", dir.file("in"), dir.file("in/north/..")});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    // The output folder is compared by the place it leads to, not by its spelling: in/north/.. is
    // in. Without the underscore a.dat would be replaced by its own result.
    EXPECT_EQ(read_file(dir.path() / "in" / "_a.dat"), single(dir.file("in/a.dat")));
    EXPECT_TRUE(fs::exists(dir.path() / "in" / "north" / "_d.dat"));
    // The input must still be the untouched sample after the run has written beside it.
    EXPECT_EQ(read_file(dir.path() / "in" / "a.dat"), sample_stations("agd66_stations.dat"));
}

TEST_F(FolderTool, AnotherOutputTypeGetsItsExtension) {
    const std::string out = dir.file("out");
    const ToolRun run = run_meltro({"folder", "--grid", grid, "--type", "csv", "--output-type", "dat",
                                    dir.file("in"), out});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_TRUE(fs::exists(out + "/c.dat"));
    EXPECT_FALSE(fs::exists(out + "/c.csv"));
    const std::string first = read_file(out + "/c.dat").substr(0, 11);
    EXPECT_EQ(first, "PM45102    ");  // formatted text: the station in columns 1 to 11
}

TEST_F(FolderTool, AnOutputFolderInsideTheInputFolderIsNotSearched) {
    // The output folder lies in the tree that is searched, so a recursive run has to leave it out
    // by itself.
    const std::string out = dir.file("in/gda94");
    ASSERT_EQ(run_meltro({"folder", "--grid", grid, "--recursive", dir.file("in"), out}).exit_status, 0);
    // A second run over the same tree does not take the first run's results.
    const ToolRun again = run_meltro({"folder", "--grid", grid, "--recursive", dir.file("in"), out});
    ASSERT_EQ(again.exit_status, 0) << again.err;
    // Outputs keep their folder relative to the input, so results taken from in/gda94 would be
    // written to in/gda94/gda94. That folder must not exist.
    EXPECT_FALSE(fs::exists(out + "/gda94"));
    // The three inputs are a.dat, B.DAT and north/d.dat, the same as in the first run. Any result
    // taken as input would raise the count.
    EXPECT_NE(again.out.find("Files transformed:            3\n"), std::string::npos) << again.out;
}

TEST_F(FolderTool, AFileWithFailedRecordsMakesTheRunExitWithOne) {
    // The minutes are "3O" with a capital letter O in place of the zero, so the record cannot be
    // read as a latitude.
    write_file(dir.path() / "in" / "e.dat", "PM5          -27 3O 00.000  153 00 00.000\n");
    const ToolRun run = run_meltro({"folder", "--grid", grid, dir.file("in"), dir.file("out")});
    EXPECT_EQ(run.exit_status, 1) << run.err;
    // The bad file does not stop the run: a.dat and B.DAT are still transformed and counted apart
    // from it.
    EXPECT_NE(run.out.find("Files transformed:            2\nFiles with errors:            1\n"), std::string::npos)
        << run.out;
    // A record that cannot be read is not counted as a point, hence "0 of 0" with the failure
    // reported after it.
    EXPECT_NE(run.out.find("e.dat -> " + dir.file("out/e.dat") + ": 0 of 0 points transformed, 0 with the "
                           "distortion grid; 1 records not transformed"),
              std::string::npos)
        << run.out;
}

TEST_F(FolderTool, RunsThatCannotStart) {
    write_file(dir.path() / "plain_file", "x");
    struct Case {
        std::vector<std::string> line;
        std::string message;
    };
    // Each case is a full command line and the start of the message it must give. In the case of
    // plain_file/out the parent is a file, so no folder can be made there. In the last case the
    // name alone has 600 letters, so the whole path is over the limit.
    const Case cases[] = {
        {{"folder", dir.file("missing"), dir.file("out")},
         "Invalid input folder, or the folder does not exist: " + dir.file("missing")},
        {{"folder", "--type", "kif", dir.file("in"), dir.file("out")}, "there are no .kif files in " + dir.file("in")},
        {{"folder", "--type", "xyz", dir.file("in"), dir.file("out")}, "Unknown file type"},
        {{"folder", "--type", "dat", "--output-type", "kif", dir.file("in"), dir.file("out")},
         "The input file type does not contain sufficient data to create a valid .kif file."},
        {{"folder", dir.file("in"), dir.file("plain_file/out")}, "Unable to create the new folder. "},
        // The log would be written into the user's points, and read as
        // points by the next run.
        {{"folder", "--grid", grid, "--log", dir.file("in/a.dat"), dir.file("in"), dir.file("out")},
         "the log must be a file of its own, not one of the input files: " + dir.file("in/a.dat")},
        {{"folder", "--grid", grid, "--recursive", "--log", dir.file("in/north/../north/d.dat"), dir.file("in"), dir.file("out")},
         "the log must be a file of its own, not one of the input files: " + dir.file("in/north/../north/d.dat")},
        {{"folder", "--grid", grid, "--log", dir.file(std::string(600, 'l') + ".log"), dir.file("in"), dir.file("out")},
         "the log file path is longer than 600 characters"},
    };
    // Taken before the loop because one of the cases names this very file as its log.
    const std::string points = read_file(dir.path() / "in" / "a.dat");
    for (const Case& c : cases) {
        const ToolRun run = run_meltro(c.line);
        // Status 2 sets a run that could not start apart from 1, a run that finished with errors
        // in some files.
        EXPECT_EQ(run.exit_status, 2) << c.line.back();
        EXPECT_NE(run.err.find("meltro: " + c.message), std::string::npos) << run.err;
    }
    // Checked once after the loop, so it covers the cases together: none of the refused runs may
    // have created the output folder.
    EXPECT_FALSE(fs::exists(dir.path() / "out"));
    EXPECT_EQ(read_file(dir.path() / "in" / "a.dat"), points);
}

TEST_F(FolderTool, AProgressBarOnlyWhenStandardErrorIsATerminal) {
    ToolSettings terminal;
    // Makes the tool take its standard error for a terminal. The second run below leaves the
    // settings at their defaults and must print nothing there.
    terminal.error_on_terminal = true;
    const ToolRun watched = run_meltro({"folder", "--grid", grid, dir.file("in"), dir.file("watched")}, terminal);
    ASSERT_EQ(watched.exit_status, 0) << watched.err;
    EXPECT_NE(watched.err.find("%  a.dat"), std::string::npos) << watched.err;
    const ToolRun piped = run_meltro({"folder", "--grid", grid, dir.file("in"), dir.file("piped")});
    ASSERT_EQ(piped.exit_status, 0) << piped.err;
    EXPECT_EQ(piped.err, "");
}

}  // namespace
