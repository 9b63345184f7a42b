// The reasons the tool finds for a file it could not read or write: each
// one met by trying again, never guessed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "failure_reason.h"
#include "meltro.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;
using namespace meltro::cli;
using meltro::test::TempDir;
using meltro::test::write_file;

using Reason = std::optional<std::string>;

// The expected reasons are the system's own error texts, found by probing the path. The probe must
// leave the folder as it was, which the count at the end checks.
TEST(FailureReason, WhyAFileCannotBeWritten) {
    TempDir dir;
    // These two entries are the whole content of the folder before the probes, and the final count
    // of 2 rests on them.
    write_file(dir.path() / "plain.dat", "a file\n");
    fs::create_directories(dir.path() / "folder.dat");
    struct Case {
        std::string path;
        Reason reason;
    };
    // /dev/full opens without complaint and fails when data is written, so a probe that merely
    // opened the file would miss that reason. In "plain.dat/out.dat" an ordinary file stands where
    // a folder is needed.
    const Case cases[] = {
        {dir.file("folder.dat"), "Is a directory"},
        {dir.file("missing/out.dat"), "No such file or directory"},
        {dir.file("plain.dat/out.dat"), "Not a directory"},
        {"/dev/full", "No space left on device"},
        // Nothing stands in the way: no reason is made up.
        {dir.file("new.dat"), std::nullopt},
        {dir.file("plain.dat"), std::nullopt},
        {"/dev/null", std::nullopt},
    };
    // Both ways of writing must give the same answer for a path, including no reason at all where
    // the write would succeed.
    for (const Case& c : cases)
        for (Writing writing : {Writing::kReplacing, Writing::kAppending})
            EXPECT_EQ(writing_failure(c.path, writing), c.reason) << c.path;
    // The scratch file that met nothing is gone again.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

TEST(FailureReason, AFolderWithoutWritePermission) {
    // Permission bits do not hold root back, so the expected refusals would not appear.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes in any folder";
    TempDir dir;
    fs::create_directories(dir.path() / "locked");
    write_file(dir.path() / "locked" / "earlier.dat", "an earlier output\n");
    // Reading and entering stay allowed and writing does not: names inside can be looked up, but
    // no entry can be added or replaced.
    fs::permissions(dir.path() / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(writing_failure(dir.file("locked/new.dat"), Writing::kReplacing), Reason("Permission denied"));
    // The earlier file itself was not made read-only. The refusal comes from its folder, so
    // replacing a file depends on the folder's permission as well.
    EXPECT_EQ(writing_failure(dir.file("locked/earlier.dat"), Writing::kReplacing), Reason("Permission denied"));
    // Without write permission the entries could not be deleted when the folder is cleaned up. The
    // checks above are EXPECTs, so this line is reached even when they fail.
    fs::permissions(dir.path() / "locked", fs::perms::owner_all);
}

TEST(FailureReason, WhyAFileCannotBeRead) {
    TempDir dir;
    write_file(dir.path() / "in.dat", "PM1\n");
    fs::create_directories(dir.path() / "folder.dat");
    EXPECT_EQ(reading_failure(dir.file("missing.dat")), Reason("No such file or directory"));
    // On Linux a folder can be opened for reading and the error comes with the first read, so the
    // probe has to go further than opening.
    EXPECT_EQ(reading_failure(dir.file("folder.dat")), Reason("Is a directory"));
    EXPECT_EQ(reading_failure(dir.file("in.dat")), std::nullopt);
    // A source that ends at once is still readable, so having no data is not a failure.
    EXPECT_EQ(reading_failure("/dev/null"), std::nullopt);
}

// The status code selects which of the paths is tried again, and the system's reason is added
// after that path.
TEST(FailureReason, AWholeRunsFailureNamesTheFileOfItsStatus) {
    TempDir dir;
    // Grid, input, output and log, in that order. Each one fails when tried: two files are
    // missing, one lies in a missing folder and one is a full device.
    const MessagePaths paths{dir.file("none.gsb"), dir.file("none.dat"), dir.file("no/out.dat"), "/dev/full"};
    EXPECT_EQ(run_failure_text(ST_GRID_NOT_OPENED, paths),
              "could not read from the specified grid file: " + paths.grid + ": No such file or directory");
    EXPECT_EQ(run_failure_text(ST_INPUT_NOT_OPENED, paths),
              "could not read from the specified input file: " + paths.input + ": No such file or directory");
    EXPECT_EQ(run_failure_text(ST_OUTPUT_NOT_CREATED, paths),
              "could not write to the specified output file: " + paths.output + ": No such file or directory");
    EXPECT_EQ(run_failure_text(ST_LOG_NOT_WRITTEN, paths),
              "could not write the whole transformation log: /dev/full: No space left on device");
    // A code that names no file it could try gets no reason.
    EXPECT_EQ(run_failure_text(ST_GRID_ERROR, paths), "found an error in the specified grid file: " + paths.grid);
    // Nor do the pipes of standard input and output, which are the relays'.
    const MessagePaths streams{{}, "/dev/stdin", "/dev/stdout", {}};
    EXPECT_EQ(run_failure_text(ST_INPUT_NOT_OPENED, streams), "could not read from the specified input file: /dev/stdin");
    EXPECT_EQ(run_failure_text(ST_OUTPUT_NOT_CREATED, streams),
              "could not write to the specified output file: /dev/stdout");
}

}  // namespace
