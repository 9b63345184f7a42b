// What the tool says when a run fails: the file, and the operating system's
// reason, on lines that each start with "meltro: ".  The reasons are met by
// the tool itself, trying again what failed; the built tool is run as a user
// runs it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "run_tool.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;
using namespace meltro::test;

// Brings about real operating system failures with missing files, folders in place of files,
// locked folders, full devices and a file-size limit, and checks what the tool then says and
// leaves behind. The fixture lays out the small files and folders that the runs fail on. A whole
// run that fails ends with status 2; a run that ends with records or files it could not handle
// gives 1, unless its log or standard output failed as well. Many expected texts include the
// system's own wording, such as "No such file or directory", so they depend on the platform's
// English messages.
const std::string kSamples = MELTRO_SAMPLES_DIR;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Holds one usable input, one file standing where a folder is expected and one folder standing
// where a file is expected, so that a test can combine them into the failure it needs.
class ToolMessages : public ::testing::Test {
protected:
    // GoogleTest calls this after the members are constructed and before each test body, so dir is
    // ready to use and a test may change these files freely.
    void SetUp() override {
        // The first 200 characters hold just two stations that can be transformed; the test of a
        // log that fills up relies on that number.
        write_file(dir.path() / "in.dat", read_file(kSamples + "/agd66_stations.dat").substr(0, 200));
        write_file(dir.path() / "plain.txt", "not a folder\n");
        // A folder with a data file's extension gets past the choice of format and fails only when
        // it is opened as a file.
        fs::create_directories(dir.path() / "folder.dat");
        fs::create_directories(dir.path() / "jobs");
        write_file(dir.path() / "jobs" / "a.dat", read_file(dir.path() / "in.dat"));
    }
    TempDir dir;
    std::string grid = shared_grid("A66_National_13_09_01.gsb");
};

TEST_F(ToolMessages, AWholeRunThatFailsNamesTheFileAndTheReason) {
    // The line end is part of the text, so nothing may follow the reason on its line.
    const std::string absent = ": No such file or directory\n";
    struct Case {
        std::vector<std::string> line;
        std::string message;
    };
    // Each reason has its own cause: an absent file or parent gives "No such file or directory",
    // folder.dat used as a file gives "Is a directory", and plain.txt used as a folder gives "Not
    // a directory". The exports also expect a second line, "Export aborted."
    const Case cases[] = {
        {{"file", dir.file("missing.dat"), dir.file("out.dat")},
         "meltro: could not read from the specified input file: " + dir.file("missing.dat") + absent},
        {{"file", dir.file("folder.dat"), dir.file("out.dat")},
         "meltro: could not read from the specified input file: " + dir.file("folder.dat") + ": Is a directory\n"},
        {{"file", dir.file("in.dat"), dir.file("no/out.dat")},
         "meltro: could not write to the specified output file: " + dir.file("no/out.dat") + absent},
        {{"file", "--log", dir.file("run.log"), dir.file("in.dat"), dir.file("plain.txt/out.dat")},
         "meltro: could not write to the specified output file: " + dir.file("plain.txt/out.dat") +
             ": Not a directory\n"},
        {{"file", dir.file("in.dat"), dir.file("folder.dat")},
         "meltro: could not write to the specified output file: " + dir.file("folder.dat") + ": Is a directory\n"},
        {{"file", "--grid", dir.file("none.gsb"), dir.file("in.dat"), dir.file("out.dat")},
         "meltro: could not read from the specified grid file: " + dir.file("none.gsb") + absent},
        {{"point", "--grid", dir.file("none.gsb"), "-27.3", "153.0"},
         "meltro: could not read from the specified grid file: " + dir.file("none.gsb") + absent},
        {{"grid", "info", dir.file("none.gsb")},
         "meltro: could not read from the specified grid file: " + dir.file("none.gsb") + absent},
        {{"grid", "export", dir.file("none.gsb"), dir.file("none.asc")},
         "meltro: could not read from the specified grid file: " + dir.file("none.gsb") + absent +
             "meltro: Export aborted.\n"},
        {{"grid", "export", grid, dir.file("no/national.asc")},
         "meltro: could not write to the specified output file: " + dir.file("no/national.asc") + absent +
             "meltro: Export aborted.\n"},
        {{"grid", "extract", "--north", "-37", "--south", "-38", "--west", "144", "--east", "145", grid,
          dir.file("no/melbourne.gsb")},
         "meltro: The output file " + dir.file("no/melbourne.gsb") + " cannot be created: No such file or directory"},
        {{"folder", "--grid", grid, "--log", dir.file("run.log"), dir.file("jobs"), dir.file("plain.txt")},
         "meltro: the output folder is a file, not a folder: " + dir.file("plain.txt") + "\n"},
        // A message of several lines: each its own "meltro: " line.
        {{"point", "--params", "WA", "-27.3", "153.0"},
         "meltro: --params: there is no 7-parameter set 'WA'; the sets are:\nmeltro:   \"AGD84 - GDA94 (National)\""},
    };
    for (const Case& c : cases) {
        const ToolRun run = run_meltro(c.line);
        EXPECT_EQ(run.exit_status, 2) << c.message;
        // Only part of standard error is compared, because some messages go on after the expected
        // text, such as the list of parameter sets.
        EXPECT_TRUE(contains(run.err, c.message)) << run.err;
        // Comparing with an empty list, rather than testing for emptiness, makes a failure print
        // the offending lines.
        EXPECT_EQ(foreign_lines(run.err), std::vector<std::string>()) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // Three of the runs name an output below "no"; none of them may create that folder for the
    // user.
    EXPECT_FALSE(fs::exists(dir.path() / "no"));
}

TEST_F(ToolMessages, AFolderRunNamesTheSubfolderItCannotCreateAndWhy) {
    fs::create_directories(dir.path() / "jobs" / "north");
    write_file(dir.path() / "jobs" / "north" / "b.dat", read_file(dir.path() / "in.dat"));
    fs::create_directories(dir.path() / "out");
    // A file already has the name the subfolder needs, so creating out/north fails for every user,
    // root included.
    write_file(dir.path() / "out" / "north", "a file where the subfolder would go\n");
    // Without --recursive the run would have no reason to create a subfolder in the output.
    const ToolRun run = run_meltro({"folder", "--grid", grid, "--recursive", dir.file("jobs"), dir.file("out")});
    // The run as a whole goes on when one subfolder cannot be made, so the status is 1 and not 2.
    EXPECT_EQ(run.exit_status, 1) << run.err;
    EXPECT_TRUE(contains(run.err, "meltro: Unable to create the new folder. " + dir.file("out/north") + ": "))
        << run.err;
    EXPECT_EQ(foreign_lines(run.err), std::vector<std::string>()) << run.err;
    // The log keeps its own line.
    EXPECT_TRUE(contains(read_file(dir.path() / "out" / "meltro.log"),
                         "Unable to create the new folder. " + dir.file("out/north") + "\n"));
}

TEST_F(ToolMessages, AFolderWithoutWritePermissionIsNamedAsTheReason) {
    // Permission bits do not hold root back, so the writes below would succeed and the test would
    // fail for the wrong reason.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes in any folder";
    fs::create_directories(dir.path() / "locked");
    // An earlier output that may be written but not replaced: its folder
    // takes no new file.
    write_file(dir.path() / "locked" / "earlier.dat", "an earlier output\n");
    // Read and execute without write lets files in the folder be listed and opened, but none
    // created, renamed or removed. It has to come after earlier.dat is written.
    fs::permissions(dir.path() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    // The log is placed outside the locked folder; beside the output it would fail first and hide
    // the message being tested.
    const ToolRun file = run_meltro(
        {"file", "--grid", grid, "--log", dir.file("run.log"), dir.file("in.dat"), dir.file("locked/out.dat")});
    const ToolRun earlier = run_meltro(
        {"file", "--grid", grid, "--log", dir.file("run.log"), dir.file("in.dat"), dir.file("locked/earlier.dat")});
    const ToolRun folder = run_meltro(
        {"folder", "--grid", grid, "--log", dir.file("run.log"), dir.file("jobs"), dir.file("locked")});
    const ToolRun export_run = run_meltro({"grid", "export", grid, dir.file("locked/national.asc")});
    // Write permission comes back before any check, since the folder's content cannot be deleted
    // without it when the test's files are cleared away.
    fs::permissions(dir.path() / "locked", fs::perms::owner_all);
    EXPECT_EQ(file.exit_status, 2);
    EXPECT_TRUE(contains(file.err, "meltro: could not write to the specified output file: " +
                                       dir.file("locked/out.dat") + ": Permission denied\n"))
        << file.err;
    EXPECT_EQ(earlier.exit_status, 2);
    EXPECT_TRUE(contains(earlier.err, "meltro: could not write to the specified output file: " +
                                          dir.file("locked/earlier.dat") + ": Permission denied\n"))
        << earlier.err;
    // The refused run must leave the earlier output whole, not emptied or half written.
    EXPECT_EQ(read_file(dir.path() / "locked" / "earlier.dat"), "an earlier output\n");
    // The same refusal that ends a file run with 2 is one file's failure in a folder run, so the
    // status is 1 and the message starts with that file's name.
    EXPECT_EQ(folder.exit_status, 1);
    EXPECT_TRUE(contains(folder.err, "meltro: a.dat: could not write to the specified output file: " +
                                         dir.file("locked/a.dat") + ": Permission denied\n"))
        << folder.err;
    EXPECT_EQ(export_run.exit_status, 2);
    EXPECT_TRUE(contains(export_run.err, "meltro: could not write to the specified output file: " +
                                             dir.file("locked/national.asc") + ": Permission denied\n"))
        << export_run.err;
    // The list holds pointers so that the four results are not copied.
    for (const ToolRun* run : {&file, &earlier, &folder, &export_run})
        EXPECT_EQ(foreign_lines(run->err), std::vector<std::string>()) << run->err;
    // The earlier output alone: nothing was left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "locked"), fs::directory_iterator()), 1);
}

TEST_F(ToolMessages, AnInputWithoutRecordsIsSaidToHoldNone) {
    write_file(dir.path() / "empty.dat", "");
    // Three blank lines, the second ending in CR LF: a file that has bytes but no records must be
    // treated like an empty one.
    write_file(dir.path() / "blank.csv", "\n\r\n\n");
    for (const std::string input : {"empty.dat", "blank.csv"}) {
        // Gives the output the input's extension: in "empty.dat" the dot is at 5, so the text from
        // 6 is "dat" and the output is out.dat.
        const std::string output = "out." + input.substr(input.find('.') + 1);
        const ToolRun run = run_meltro({"file", "--grid", grid, dir.file(input), dir.file(output)});
        EXPECT_EQ(run.exit_status, 1);
        // The whole of standard error is compared, so this one line must be all that is said.
        EXPECT_EQ(run.err, "meltro: " + dir.file(input) + " holds no records; no points were transformed\n");
        EXPECT_TRUE(contains(run.out, "Points read:                         0\n")) << run.out;
    }
    fs::create_directories(dir.path() / "quiet");
    write_file(dir.path() / "quiet" / "empty.dat", "");
    const ToolRun folder = run_meltro({"folder", "--grid", grid, dir.file("quiet"), dir.file("quiet_out")});
    EXPECT_EQ(folder.exit_status, 1);
    EXPECT_TRUE(contains(folder.out, "empty.dat -> " + dir.file("quiet_out/empty.dat") +
                                         ": 0 of 0 points transformed, 0 with the distortion grid; the file holds "
                                         "no records\n"))
        << folder.out;
}

TEST_F(ToolMessages, StandardOutputThatTakesNothingIsAFailureWithItsReason) {
    ToolSettings full;
    // /dev/full is a Linux device that opens normally and refuses each write with "No space left
    // on device", so the failure shows up only when output is written or flushed.
    full.standard_output = "/dev/full";
    const ToolRun point = run_meltro({"point", "--grid", grid, "-27.3", "153.0"}, full);
    EXPECT_EQ(point.exit_status, 2);
    EXPECT_EQ(point.err, "meltro: standard output could not be written: No space left on device\n");
    const ToolRun file = run_meltro({"file", "--grid", grid, "--log", dir.file("run.log"), dir.file("in.dat"), "-"}, full);
    EXPECT_EQ(file.exit_status, 2);
    EXPECT_TRUE(contains(file.err, "meltro: standard output could not be written: No space left on device\n"))
        << file.err;
    // Lines without the tool's name are not allowed, so the summary that a completed run to "-"
    // sends to standard error must be absent here.
    EXPECT_EQ(foreign_lines(file.err), std::vector<std::string>()) << file.err;
}

// --- The transformation log ----------------------------------------------------

TEST_F(ToolMessages, ALogThatTakesNothingStopsEveryRunBeforeAnythingIsWritten) {
    const std::vector<std::vector<std::string>> lines = {
        {"file", "--grid", grid, "--log", "/dev/full", dir.file("in.dat"), dir.file("out.dat")},
        {"folder", "--grid", grid, "--log", "/dev/full", dir.file("jobs"), dir.file("out")},
        {"point", "--grid", grid, "--log", "/dev/full", "-27.3", "153.0"},
        {"grid", "export", "--log", "/dev/full", grid, dir.file("national.asc")},
    };
    for (const auto& line : lines) {
        const ToolRun run = run_meltro(line);
        EXPECT_EQ(run.exit_status, 2) << line[0];
        // The device can be opened, so this is the message for a failed write, not the one for a
        // log that cannot be opened. It has to be noticed before the run starts for "nothing was
        // transformed" to be true.
        EXPECT_EQ(run.err,
                  "meltro: the log file /dev/full cannot be written: No space left on device; nothing was transformed\n");
        EXPECT_EQ(run.out, "");
    }
    EXPECT_FALSE(fs::exists(dir.path() / "out.dat"));
    EXPECT_FALSE(fs::exists(dir.path() / "out"));
    EXPECT_FALSE(fs::exists(dir.path() / "national.asc"));
}

// A log that fills up during the run (here the file-size limit of the
// session, as a full disk would): the output is written and the summary
// shown, but the run ends with exit status 2 and the reason, and does not
// send the user to a log that lacks the failures.
TEST_F(ToolMessages, ALogThatFillsUpDuringTheRunIsAFailureWithItsReason) {
    constexpr std::uint64_t kLimit = 64 * 1024;
    const std::string log = dir.file("run.log");
    // Room for the tool's first lines, not for the failures of the run.
    write_file(log, std::string(kLimit - 1500, '.') + "\n");
    std::string input = read_file(dir.path() / "in.dat");
    // A hundred short records, each with a failure to report, need more room than the log has
    // left.
    for (int i = 0; i < 100; ++i) input += "PM" + std::to_string(i) + " too short\n";
    write_file(dir.path() / "many.dat", input);
    ToolSettings limited;
    // The limit applies to the size of a file the tool writes, not to the log alone; the output of
    // two records stays far below it.
    limited.file_size_limit = kLimit;
    const ToolRun run =
        run_meltro({"file", "--grid", grid, "--log", log, dir.file("many.dat"), dir.file("out.dat")}, limited);
    // Records that fail would give 1 by themselves; the incomplete log raises the status to 2.
    EXPECT_EQ(run.exit_status, 2) << run.err;
    EXPECT_TRUE(contains(run.out, "Points transformed:                  2\n")) << run.out;
    EXPECT_TRUE(contains(run.out, "Records not transformed:           100\n")) << run.out;
    // An exact comparison: it fixes the order of the two lines and shows that no line refers the
    // user to the log for the failures.
    EXPECT_EQ(run.err, "meltro: 100 records were not transformed\n"
                       "meltro: could not write the whole transformation log: " + log + ": File too large\n");
    // The output is complete in spite of the log: one line for each of the two good stations.
    EXPECT_EQ(lines_of(read_file(dir.path() / "out.dat")).size(), 2u);
}

// A point moved by the 7-parameter set whose report the log cannot take:
// the point is shown, and the run ends with exit status 2 and the reason.
TEST_F(ToolMessages, APointWhoseReportTheLogCannotTakeEndsWithExitStatusTwo) {
    constexpr std::uint64_t kLimit = 16 * 1024;
    const std::string log = dir.file("point.log");
    // 16383 dots and a line end make exactly 16384 bytes, so the log can still be opened but not
    // one byte can be added.
    write_file(log, std::string(kLimit - 1, '.') + "\n");
    ToolSettings limited;
    limited.file_size_limit = kLimit;
    // Honiara, outside the grid.
    const ToolRun run = run_meltro({"point", "--grid", grid, "--log", log, "--", "-9.2548", "159.5700"}, limited);
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_TRUE(contains(run.out, "Method:     7-parameter set")) << run.out;
    EXPECT_EQ(run.err, "meltro: could not write the whole transformation log: " + log + ": File too large\n");
}

}  // namespace
