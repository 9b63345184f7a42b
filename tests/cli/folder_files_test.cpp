// Which files a folder run takes, in which order, and where their outputs go.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "folder_command.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;
using namespace meltro::cli;
using meltro::test::TempDir;
using meltro::test::write_file;

// Keeps the order in which the search returned the files, so comparing these names checks the
// order as well as the choice.
std::vector<std::string> relative_names(const FolderSearch& found, const fs::path& root) {
    std::vector<std::string> names;
    for (const FolderFile& f : found.files) names.push_back(f.input.lexically_relative(root).string());
    return names;
}

class FolderTree : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* folder : {"b_sub", "a_sub", "a_sub/deeper", "out"}) fs::create_directories(dir.path() / folder);
        // Near misses stand beside the real matches: an upper-case extension, another type, and
        // "notes.dat.txt", whose last extension is .txt. Each file holds five bytes, which the
        // size check in the first test relies on.
        for (const char* file : {"z.dat", "a.DAT", "m.csv", "notes.dat.txt", "b_sub/x.dat", "a_sub/y.dat",
                                 "a_sub/deeper/w.dat", "out/old.dat", "meltro.log"})
            write_file(dir.path() / file, "12345");
        fs::create_directory(dir.path() / "folder.dat");  // a folder, not a file
        // The link leads from a_sub back to the root of the tree. A search that followed it would
        // find the same files again under a_sub/loop.
        fs::create_directory_symlink(dir.path(), dir.path() / "a_sub" / "loop");
    }
    TempDir dir;
};

TEST_F(FolderTree, OneFolderTakesItsFilesOfTheTypeByName) {
    // The type "dat" must also match a.DAT. With std::nullopt there is no output folder to leave
    // out.
    const FolderSearch found = find_folder_files(dir.path(), "dat", false, std::nullopt);
    EXPECT_TRUE(found.errors.empty());
    EXPECT_EQ(relative_names(found, dir.path()), (std::vector<std::string>{"a.DAT", "z.dat"}));
    for (const FolderFile& f : found.files) {
        // relative is the folder below the searched one, so it is empty for files that lie
        // directly in that folder.
        EXPECT_TRUE(f.relative.empty());
        EXPECT_EQ(f.size, 5u);
    }
}

TEST_F(FolderTree, SubfoldersComeAfterTheFilesOfTheirFolderAndLinksAreNotFollowed) {
    const FolderSearch found =
        find_folder_files(dir.path(), "dat", true, dir.path() / "out");
    // Files of a folder come before those of its subfolders, so a_sub/y.dat precedes
    // a_sub/deeper/w.dat although "deeper" sorts before "y.dat". out/old.dat is absent because out
    // was passed as the output folder.
    EXPECT_EQ(relative_names(found, dir.path()),
              (std::vector<std::string>{"a.DAT", "z.dat", "a_sub/y.dat", "a_sub/deeper/w.dat", "b_sub/x.dat"}));
    EXPECT_EQ(found.files[3].relative, fs::path("a_sub/deeper"));
}

TEST_F(FolderTree, TheOutputFolderIsSearchedOnlyWhenItIsNoOutput) {
    const FolderSearch with_out = find_folder_files(dir.path(), "dat", true, std::nullopt);
    // The five files of the recursive test above, plus out/old.dat.
    EXPECT_EQ(with_out.files.size(), 6u);  // out/old.dat among them
}

TEST(FolderOutput, NamesFollowTheFolderAndTheOutputType) {
    struct Case {
        const char* input;
        const char* relative;
        bool same_folder;
        const char* output_type;
        const char* expected;
    };
    // An unchanged type keeps the extension as spelled (a.DAT stays a.DAT). A changed one replaces
    // the last extension, so a.b.man becomes _a.b.dat, where the underscore comes from
    // same_folder.
    const Case cases[] = {
        {"/in/a.dat", "", false, "dat", "/out/a.dat"},
        {"/in/a.DAT", "", false, "dat", "/out/a.DAT"},
        {"/in/a.dat", "", true, "dat", "/out/_a.dat"},
        {"/in/s1/b.dat", "s1", false, "dat", "/out/s1/b.dat"},
        {"/in/s1/b.dat", "s1", true, "dat", "/out/s1/_b.dat"},
        {"/in/a.dat", "", false, "csv", "/out/a.csv"},
        {"/in/a.b.man", "", true, "dat", "/out/_a.b.dat"},
    };
    for (const Case& c : cases) {
        FolderFile file{c.input, c.relative, 0};
        EXPECT_EQ(folder_output_path("/out", file, c.same_folder, c.output_type), fs::path(c.expected)) << c.input;
    }
}

TEST(FolderOutput, OutputTypesOfferedForEachInputType) {
    // The input's own type comes first in each list that is not empty. An empty list stands for an
    // input type that has no output to offer.
    EXPECT_EQ(folder_output_types("csv"), (std::vector<std::string>{"csv", "dat", "txt", "prn"}));
    EXPECT_EQ(folder_output_types("kif"), (std::vector<std::string>{"kif"}));
    EXPECT_EQ(folder_output_types("man"), (std::vector<std::string>{"man", "dat", "txt", "prn", "csv"}));
    EXPECT_EQ(folder_output_types("res"), (std::vector<std::string>{"res", "dat", "txt", "prn", "csv"}));
    EXPECT_TRUE(folder_output_types("asc").empty());
    EXPECT_TRUE(folder_output_types("xyz").empty());
}

}  // namespace
