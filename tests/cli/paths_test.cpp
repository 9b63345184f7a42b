// File types from names, and one file under two names.
#include <gtest/gtest.h>

#include <filesystem>

#include "paths.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;
using namespace meltro::cli;

// Only the last path component counts, and in it only the text after its last dot, in lower case.
// A name that merely starts with a dot, or ends with one, has no type.
TEST(Paths, TheTypeIsTheExtensionOfTheFileName) {
    struct Case {
        const char* path;
        const char* type;
    };
    const Case cases[] = {
        {"survey.dat", "dat"},     {"/jobs/2024/Survey.CSV", "csv"}, {"a.b.gsb", "gsb"},
        {"jobs.v2/survey", ""},    {"survey.", ""},                  {".profile", ""},
        {"survey", ""},            {"dir/x.kif", "kif"},
    };
    for (const Case& c : cases) EXPECT_EQ(file_type(c.path), c.type) << c.path;
}

// These two work on the bare text: a dot in a folder name counts, and a name without a slash gives
// an empty file name.
TEST(Paths, TheLibrarysMessagesNameTheTextAfterTheLastDot) {
    EXPECT_EQ(extension_text("jobs.v2/survey"), "v2/survey");
    EXPECT_EQ(extension_text("survey"), "");
    EXPECT_EQ(file_name_text("/jobs/a.kif"), "a.kif");
    EXPECT_EQ(file_name_text("a.kif"), "");
}

TEST(Paths, OneFileUnderTwoNames) {
    meltro::test::TempDir dir;
    fs::create_directory(dir.path() / "sub");
    meltro::test::write_file(dir.path() / "a.dat", "x");
    fs::create_symlink(dir.path() / "a.dat", dir.path() / "link.dat");
    // A hard link has a path of its own that resolves to nothing else, so comparing resolved paths
    // could not match it with a.dat.
    fs::create_hard_link(dir.path() / "a.dat", dir.path() / "hard.dat");
    EXPECT_TRUE(same_file(dir.path() / "a.dat", dir.path() / "sub" / ".." / "a.dat"));
    EXPECT_TRUE(same_file(dir.path() / "a.dat", dir.path() / "link.dat"));
    EXPECT_TRUE(same_file(dir.path() / "a.dat", dir.path() / "hard.dat"));
    EXPECT_TRUE(same_file(dir.path() / "new.dat", dir.path() / "sub/../new.dat"));  // neither exists yet
    EXPECT_FALSE(same_file(dir.path() / "a.dat", dir.path() / "new.dat"));
    // Holds on a file system that tells upper from lower case, where A.dat does not exist.
    EXPECT_FALSE(same_file(dir.path() / "a.dat", dir.path() / "A.dat"));
}

TEST(Paths, AFolderWithinAnother) {
    EXPECT_TRUE(is_within("/jobs/in/out", "/jobs/in"));
    EXPECT_TRUE(is_within("/jobs/in/", "/jobs/in"));
    EXPECT_TRUE(is_within("/jobs/in/x/../out", "/jobs/in/"));
    // Whole components have to be compared: as plain text, "/jobs/input" does start with
    // "/jobs/in".
    EXPECT_FALSE(is_within("/jobs/input", "/jobs/in"));
    EXPECT_FALSE(is_within("/jobs", "/jobs/in"));
}

}  // namespace
