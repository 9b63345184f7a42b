// The log writer: one text per call, date marker filled in.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "meltro.h"
#include "support/test_files.h"

namespace {

using meltro::test::read_file;
using meltro::test::TempDir;
using meltro::test::write_file;

// Each refused mode is tried on two paths: the absent file would show a stray create, the existing
// one a truncation or an append. Near misses such as "A", "wb" and "aa" pin the mode to an exact
// match, not a look at its first letter.
TEST(LogWriter, RefusedModesNeitherCreateNorChangeTheFile) {
    TempDir dir;
    const std::string missing = dir.file("missing.log");
    const std::string existing = dir.file("existing.log");
    write_file(existing, "kept\n");
    for (const char* mode : {"A", "a+", "r", "w+", "wb", "", "aa"}) {
        EXPECT_EQ(MELTRO_PrintLogFile(missing.c_str(), mode, "text"), 0) << mode;
        EXPECT_EQ(MELTRO_PrintLogFile(existing.c_str(), mode, "text"), 0) << mode;
        EXPECT_FALSE(std::filesystem::exists(missing)) << mode;
        EXPECT_EQ(read_file(existing), "kept\n") << mode;
    }
    // A null mode or a null path is refused with 0 like a bad mode.
    EXPECT_EQ(MELTRO_PrintLogFile(existing.c_str(), nullptr, "text"), 0);
    EXPECT_EQ(MELTRO_PrintLogFile(nullptr, "a", "text"), 0);
    EXPECT_EQ(read_file(existing), "kept\n");
}

TEST(LogWriter, AppendAddsAndReplaceEmpties) {
    TempDir dir;
    const std::string log = dir.file("transform.log");
    // The first append also creates the file. No line end is added to a text, so "second" stays
    // unterminated.
    EXPECT_EQ(MELTRO_PrintLogFile(log.c_str(), "a", "first\n"), 1);
    EXPECT_EQ(MELTRO_PrintLogFile(log.c_str(), "a", "second"), 1);
    EXPECT_EQ(read_file(log), "first\nsecond");
    EXPECT_EQ(MELTRO_PrintLogFile(log.c_str(), "w", "fresh\n"), 1);
    EXPECT_EQ(read_file(log), "fresh\n");
}

TEST(LogWriter, ReplaceWithAnEmptyOrNullTextLeavesAnEmptyFile) {
    TempDir dir;
    // The cast gives both list elements the type const char*; with a bare nullptr the loop's list
    // type could not be deduced.
    for (const char* text : {"", static_cast<const char*>(nullptr)}) {
        const std::string log = dir.file("empty.log");
        // Both passes share one file name, so the old contents are put back each time; otherwise
        // the null pass would start from an already empty file.
        write_file(log, "old contents");
        EXPECT_EQ(MELTRO_PrintLogFile(log.c_str(), "w", text), 1);
        EXPECT_TRUE(std::filesystem::exists(log));
        EXPECT_EQ(read_file(log), "");
    }
}

TEST(LogWriter, PercentSignsAreWrittenAsTheyStand) {
    TempDir dir;
    const std::string log = dir.file("percent.log");
    // Used as a printf format, this text would make %s and %n look for arguments that were not
    // passed.
    EXPECT_EQ(MELTRO_PrintLogFile(log.c_str(), "w", "100% of %s and %n\n"), 1);
    EXPECT_EQ(read_file(log), "100% of %s and %n\n");
}

TEST(LogWriter, OnlyTheFirstDateMarkerIsReplacedByTheLocalDateAndTime) {
    TempDir dir;
    const std::string log = dir.file("dated.log");
    // Two spaces stand before the marker and the date text brings its own, hence three in the
    // pattern.
    EXPECT_EQ(MELTRO_PrintLogFile(log.c_str(), "w", "Created:  << Date >> \n\nagain << Date >>"), 1);
    const std::string written = read_file(log);
    // " %A, %d %B %Y, %I:%M:%S %p." in the C locale.
    const std::regex dated(
        "Created:   (Monday|Tuesday|Wednesday|Thursday|Friday|Saturday|Sunday), [0-3][0-9] "
        "(January|February|March|April|May|June|July|August|September|October|November|December) "
        "[0-9]{4}, (0[1-9]|1[0-2]):[0-5][0-9]:[0-6][0-9] (AM|PM)\\. \n\nagain << Date >>");
    // regex_match must cover the whole text, so the untouched second marker is checked too.
    EXPECT_TRUE(std::regex_match(written, dated)) << written;
}

TEST(LogWriter, AFileThatCannotBeOpenedGivesZero) {
    TempDir dir;
    // Append mode can create a file but not its missing parent folders.
    EXPECT_EQ(MELTRO_PrintLogFile(dir.file("no/such/folder/x.log").c_str(), "a", "x"), 0);
    EXPECT_EQ(MELTRO_PrintLogFile(dir.path().string().c_str(), "w", "x"), 0);
}

// A full disk: the file opens, the text does not reach it.
TEST(LogWriter, ATextThatCannotBeWrittenInFullGivesZero) {
    // A text this short can wait in a stream buffer, so the error may surface only at the flush or
    // close, and the result has to reflect that too.
    for (const char* mode : {"a", "w"}) EXPECT_EQ(MELTRO_PrintLogFile("/dev/full", mode, "a report\n"), 0) << mode;
}

}  // namespace
