// The previous session's output and log are set aside, never replaced; the
// files that may not serve as output or log are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "interactive/session_files.h"
#include "shell/output_file_choice.h"
#include "shell/output_file_header.h"
#include "shell/session_lock.h"
#include "support/app_test_support.h"

namespace brelka {
namespace {

using meltro::test::read_file;
using meltro::test::write_file;

// Each row pairs a text with the predicate that judges it. Only an empty output, or one holding
// exactly its heading, counts as having no results. Text the predicates do not recognise counts as
// results, so a stranger's file or an oddly shaped log is kept rather than overwritten.
TEST(SessionFiles, WhatHoldsResults) {
    // Built by the program's own functions, so a change of heading needs no change here.
    const std::string heading = outputFileHeader() + outputColumnHeading();
    const std::string start = "Job 12\n\nDistortion Grid:    /grids/a.gsb (Canadian NTv2 Binary)\n"
                              "Transformation Parameters:    AGD66 - GDA94 (National)\n\n";
    const struct {
        const char* what;
        // Both predicates take the text read and the size of the whole file, which may be larger
        // than that text.
        bool (*holds)(const std::string&, std::uintmax_t);
        std::string text;
        bool kept;
    } cases[] = {
        {"an empty output", outputHoldsResults, "", false},
        {"an output with its heading only", outputHoldsResults, heading, false},
        {"an output with a point", outputHoldsResults, heading + "1  27 30 00 ...\n", true},
        {"somebody else's file", outputHoldsResults, "PT1,-27.5,153.0\n", true},
        {"a log with the start's lines only", logHoldsResults, start, false},
        {"a log with work", logHoldsResults, start + "The point lies outside the extents of the grid:\n", true},
        {"a log of another shape", logHoldsResults, "notes\n", true},
    };
    // The size passed equals the text's length, so every row stands for a file read completely.
    for (const auto& c : cases) EXPECT_EQ(c.holds(c.text, c.text.size()), c.kept) << c.what;
    // A long log is judged from its start and its size, not read whole.
    EXPECT_TRUE(logHoldsResults(start, start.size() + 1));
}

// The user's header heads the log, with a blank line after it while it
// leaves room for one.
TEST(SessionFiles, TheLogHeading) {
    // The limit lies between 497 and 498 characters: 497 plus two line breaks makes 499 and gets
    // them, while 498 would make 500 and gets none. A longer header comes back uncut, and an empty
    // one still gives the two line breaks.
    const struct {
        std::string header;
        std::string heading;
    } cases[] = {
        {"", "\n\n"},
        {"Job 12", "Job 12\n\n"},
        {std::string(497, 'h'), std::string(497, 'h') + "\n\n"},
        {std::string(498, 'h'), std::string(498, 'h')},
        {std::string(1000, 'h'), std::string(1000, 'h')},
    };
    for (const auto& c : cases) EXPECT_EQ(logHeading(c.header), c.heading) << c.header.size();
}

TEST(SessionFiles, ThePreviousFileIsSetAsideUnderItsDate) {
    meltro::test::TempDir dir;
    const std::string output = dir.file("Brelka.out");
    const std::string text = outputFileHeader() + outputColumnHeading() + "1  a point\n";
    write_file(output, text);
    // The instant is mid-month, so a shift to local time cannot leave December. That is why the
    // pattern below fixes year and month but leaves day and time open.
    const std::time_t when = 1797300000;  // mid-December 2026, in any time zone
    const std::string name = setAsideName(output, when);
    EXPECT_EQ(std::filesystem::path(name).parent_path(), std::filesystem::path(output).parent_path());
    EXPECT_TRUE(std::regex_match(std::filesystem::path(name).filename().string(),
                                 std::regex("Brelka-202612[0-9]{2}-[0-9]{6}\\.out")))
        << name;
    // With the dated name occupied on disk, the same instant must give another name, numbered
    // before the extension.
    write_file(name, "taken");
    EXPECT_TRUE(setAsideName(output, when).ends_with("-2.out"));

    // This call takes no time, so the name is read from the result instead of being compared with
    // the one above.
    const SetAside aside = setAsidePreviousSession(output, outputHoldsResults);
    // Must be an ASSERT: the lines below dereference the optional.
    ASSERT_TRUE(aside.keptAs);
    EXPECT_FALSE(aside.failed);
    EXPECT_EQ(read_file(*aside.keptAs), text);
    EXPECT_FALSE(std::filesystem::exists(output));
    // Nothing worth keeping stays where it is, to be replaced.
    write_file(output, outputFileHeader() + outputColumnHeading());
    EXPECT_FALSE(setAsidePreviousSession(output, outputHoldsResults).keptAs);
    EXPECT_TRUE(std::filesystem::exists(output));
}

TEST(OutputFileChoice, TheLogTheGridAndOtherFilesAreNoOutputFile) {
    meltro::test::TempDir dir;
    const std::string log = dir.file("Brelka.log");
    const std::string grid = dir.file("national.gsb");
    const std::string points = dir.file("stations.csv");
    const std::string ours = dir.file("Brelka.out");
    write_file(log, "log\n");
    write_file(grid, "grid");
    write_file(points, "PT1,-27.5,153.0\n");
    write_file(ours, outputFileHeader() + outputColumnHeading());
    // The link has an innocent name and the right extension, yet leads to the log. It is refused
    // only if the check follows links instead of comparing path texts.
    std::filesystem::create_symlink(log, dir.file("link to log.out"));
    const struct {
        std::string candidate;
        // A fragment of the message is enough, so the wording around it may change.
        const char* refusal;  // nullptr: accepted
    } cases[] = {
        {log, "is the log file"},
        {dir.file("link to log.out"), "is the log file"},
        {grid, "is the distortion grid"},
        {points, "is not a Brelka output file"},
        {ours, nullptr},
        {dir.file("new.out"), nullptr},
    };
    for (const auto& c : cases) {
        // The result is an optional message: empty means the file may be used.
        const auto problem = outputFileProblem(c.candidate, log, grid);
        if (c.refusal == nullptr) {
            EXPECT_FALSE(problem) << c.candidate << ": " << problem.value_or("");
        } else {
            ASSERT_TRUE(problem) << c.candidate;
            EXPECT_NE(problem->find(c.refusal), std::string::npos) << *problem;
        }
    }
    // The log check mirrors the output check: the second argument is now the output file, which
    // the log may not share. The last call shows that a log not yet on disk is accepted.
    EXPECT_TRUE(logFileProblem(ours, ours, grid));
    EXPECT_TRUE(logFileProblem(grid, ours, grid));
    EXPECT_FALSE(logFileProblem(dir.file("job.log"), ours, grid));
}

// Each running copy holds its own number; a copy that ends frees it.
TEST(SessionLockTest, EachCopyHasItsOwnFiles) {
    meltro::test::TempDir dir;
    {
        // Both locks must be alive together for the second to get number 2. The closing brace
        // releases both, which frees number 1 for the check after it.
        const SessionLock first(dir.file("data"));
        EXPECT_EQ(first.copy(), 1);
        const SessionLock second(dir.file("data"));
        EXPECT_EQ(second.copy(), 2);
    }
    // The temporary lives until the end of the full expression, so the number is read while the
    // lock is still held.
    EXPECT_EQ(SessionLock(dir.file("data")).copy(), 1);
    // Copy 1 keeps the plain name; later copies put their number before the extension.
    EXPECT_EQ(fileOfCopy("/data/Brelka.out", 1), "/data/Brelka.out");
    EXPECT_EQ(fileOfCopy("/data/Brelka.out", 2), "/data/Brelka-2.out");
    EXPECT_EQ(fileOfCopy("/data/Brelka.log", 3), "/data/Brelka-3.log");
}

}  // namespace
}  // namespace brelka
