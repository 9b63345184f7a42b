// The output file of a transformation: its position in bytes, whether it
// stands at the start of a line, and records rewritten in place once their
// values are known - whether what they cover is still held back in memory
// or already on disk; and an output that takes its name only when it is
// complete, so that a run that fails never replaces a previous one.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <vector>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "filetran/point_files.h"
#include "partial_output.h"
#include "support/test_files.h"

namespace {

using meltro::OutputFile;
using meltro::test::read_file;
using meltro::test::TempDir;

TEST(OutputFile, CountsTheBytesWrittenAndWhetherALineIsOpen) {
    TempDir folder;
    const auto output = OutputFile::create(folder.file("out.kif"));
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->position(), 0);
    EXPECT_TRUE(output->at_line_start());
    output->write("SX  S1\n");
    EXPECT_EQ(output->position(), 7);
    EXPECT_TRUE(output->at_line_start());
    output->write("*E");
    EXPECT_EQ(output->position(), 9);
    EXPECT_FALSE(output->at_line_start());
    output->write("");
    EXPECT_FALSE(output->at_line_start());
    ASSERT_TRUE(output->commit());
    EXPECT_EQ(read_file(folder.file("out.kif")), "SX  S1\n*E");
}

TEST(OutputFile, RewritesInPlaceAndGoesOnAtTheEnd) {
    TempDir folder;
    const auto output = OutputFile::create(folder.file("out.kif"));
    ASSERT_NE(output, nullptr);
    output->write("line one\nline two\n");
    output->overwrite(5, "ONE");
    output->write("line three\n");
    output->overwrite(14, "TWO");
    EXPECT_EQ(output->position(), 29);
    ASSERT_TRUE(output->commit());
    EXPECT_EQ(read_file(folder.file("out.kif")), "line ONE\nline TWO\nline three\n");
}

// Text reaching past what was written is cut there; a place outside it
// changes nothing.
TEST(OutputFile, NeverRewritesPastWhatWasWritten) {
    TempDir folder;
    const auto output = OutputFile::create(folder.file("out.kif"));
    ASSERT_NE(output, nullptr);
    output->write("abcdef");
    output->overwrite(4, "XYZ");
    output->overwrite(6, "Q");
    output->overwrite(-1, "Q");
    EXPECT_EQ(output->position(), 6);
    ASSERT_TRUE(output->commit());
    EXPECT_EQ(read_file(folder.file("out.kif")), "abcdXY");
}

// A place written long before, in a block already on disk.
TEST(OutputFile, RewritesAPlaceAlreadyOnDisk) {
    TempDir folder;
    const auto output = OutputFile::create(folder.file("out.kif"));
    ASSERT_NE(output, nullptr);
    const std::string line(99, 'x');
    std::string expected;
    for (int i = 0; i < 2000; ++i) {
        output->write(line + "\n");
        expected += line + "\n";
    }
    output->overwrite(100, "SECOND");
    expected.replace(100, 6, "SECOND");
    output->write("end\n");
    ASSERT_TRUE(output->commit());
    EXPECT_EQ(read_file(folder.file("out.kif")), expected + "end\n");
}

// A pipe cannot be rewritten in place: the output is reported incomplete.
TEST(OutputFile, ThatCannotBeRewrittenIsNotComplete) {
    TempDir folder;
    const std::string fifo = folder.file("pipe.kif");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::FILE* reader = nullptr;
    // Opening a FIFO for writing waits for a reader: open one first,
    // without waiting for a writer.
    const int descriptor = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(descriptor, 0);
    reader = ::fdopen(descriptor, "rb");
    const auto output = OutputFile::create(fifo);
    ASSERT_NE(output, nullptr);
    output->write("SX  S1\n");
    output->overwrite(0, "SX  S2");
    EXPECT_FALSE(output->commit());
    std::fclose(reader);
}

// The names in a folder: a finished run leaves nothing but its output.
std::vector<std::string> names_in(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

TEST(OutputFile, TakesTheOutputsNameOnlyWhenCommitted) {
    TempDir folder;
    const std::string path = folder.file("out.csv");
    meltro::test::write_file(path, "previous output\n");
    {
        const auto output = OutputFile::create(path);
        ASSERT_NE(output, nullptr);
        output->write(std::string(200000, 'x'));  // beyond the block held in memory
        EXPECT_EQ(read_file(path), "previous output\n");
        ASSERT_TRUE(output->commit());
    }
    EXPECT_EQ(read_file(path), std::string(200000, 'x'));
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"out.csv"});
}

TEST(OutputFile, NotCommittedLeavesThePreviousOutputAndNoTrace) {
    TempDir folder;
    const std::string path = folder.file("out.csv");
    meltro::test::write_file(path, "previous output\n");
    {
        const auto output = OutputFile::create(path);
        ASSERT_NE(output, nullptr);
        output->write(std::string(200000, 'x'));
    }
    EXPECT_EQ(read_file(path), "previous output\n");
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"out.csv"});
}

TEST(OutputFile, ANewOutputNotCommittedIsNotThere) {
    TempDir folder;
    {
        const auto output = OutputFile::create(folder.file("new.csv"));
        ASSERT_NE(output, nullptr);
        output->write("half a run\n");
    }
    EXPECT_TRUE(names_in(folder.path()).empty());
}

TEST(OutputFile, KeepsThePermissionsOfTheOutputItReplaces) {
    TempDir folder;
    const std::string path = folder.file("out.dat");
    meltro::test::write_file(path, "old\n");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    const auto output = OutputFile::create(path);
    ASSERT_NE(output, nullptr);
    output->write("new\n");
    ASSERT_TRUE(output->commit());
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

// The link still names the output, which is the file it pointed to.
TEST(OutputFile, WritesThroughASymbolicLink) {
    TempDir folder;
    const std::string file = folder.file("real.dat");
    const std::string link = folder.file("link.dat");
    meltro::test::write_file(file, "old\n");
    ASSERT_EQ(::symlink(file.c_str(), link.c_str()), 0);
    const auto output = OutputFile::create(link);
    ASSERT_NE(output, nullptr);
    output->write("new\n");
    ASSERT_TRUE(output->commit());
    struct stat status {};
    ASSERT_EQ(::lstat(link.c_str(), &status), 0);
    EXPECT_TRUE(S_ISLNK(status.st_mode));
    EXPECT_EQ(read_file(file), "new\n");
}

// A process that writes an output and is ended before it moves the file
// into place may leave it under its hidden name; whoever ended it finds and
// removes what that one process left, beside the file a link names, and
// nothing of another process's run.
TEST(OutputFile, PartialOutputsOfAProcessEndedEarlyAreFoundByItsNumber) {
    TempDir folder;
    const std::string file = folder.file("real.dat");
    const std::string link = folder.file("link.dat");
    meltro::test::write_file(file, "earlier output\n");
    ASSERT_EQ(::symlink(file.c_str(), link.c_str()), 0);
    EXPECT_EQ(meltro::common::partial_output_name(file, 4242, 7), folder.file(".real.dat.4242.7.partial"));
    EXPECT_EQ(meltro::common::partial_output_name("out.dat", 1, 0), ".out.dat.1.0.partial");
    EXPECT_EQ(meltro::common::output_target(link), file);
    EXPECT_EQ(meltro::common::output_target(folder.file("none.dat")), folder.file("none.dat"));
    for (unsigned attempt : {0u, 1u, meltro::common::kPartialOutputNames - 1})
        meltro::test::write_file(meltro::common::partial_output_name(file, 4242, attempt), "half a run\n");
    meltro::test::write_file(meltro::common::partial_output_name(file, 4243, 0), "another run\n");
    EXPECT_EQ(meltro::common::remove_partial_outputs(link, 4242), 3);
    std::vector<std::string> names = names_in(folder.path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".real.dat.4243.0.partial", "link.dat", "real.dat"}));
    EXPECT_EQ(read_file(file), "earlier output\n");
    EXPECT_EQ(meltro::common::remove_partial_outputs(link, 4242), 0);
}

// Unless it is written as root, who may write any file.
TEST(OutputFile, AWriteProtectedOutputIsNotReplaced) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes a write-protected file";
    TempDir folder;
    const std::string path = folder.file("protected.dat");
    meltro::test::write_file(path, "kept\n");
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    EXPECT_EQ(OutputFile::create(path), nullptr);
    EXPECT_EQ(read_file(path), "kept\n");
}

// A folder that refuses new files, beside an output file that could be
// written: never written over in place, where a killed run would lose it.
TEST(OutputFile, InAFolderThatRefusesNewFilesIsNotWrittenInPlace) {
    if (::geteuid() == 0) GTEST_SKIP() << "root makes files in a write-protected folder";
    TempDir folder;
    const std::string sealed = folder.file("sealed");
    std::filesystem::create_directory(sealed);
    const std::string path = sealed + "/points.dat";
    meltro::test::write_file(path, "kept\n");
    ASSERT_EQ(::chmod(sealed.c_str(), 0555), 0);
    EXPECT_EQ(OutputFile::create(path), nullptr);
    EXPECT_EQ(read_file(path), "kept\n");
    ::chmod(sealed.c_str(), 0755);
}

// The same whoever runs it: the process's own folder under /proc takes no
// new file, though its name file is a regular file the process may write.
TEST(OutputFile, InAFolderWhereNoFileCanBeMadeGivesNoOutput) {
    struct stat status {};
    ASSERT_EQ(::stat("/proc/self/comm", &status), 0);
    ASSERT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(OutputFile::create("/proc/self/comm"), nullptr);
}

// Devices are written directly, as they always were.
TEST(OutputFile, ADeviceIsWrittenDirectly) {
    std::unique_ptr<OutputFile> output = OutputFile::create("/dev/null");
    ASSERT_NE(output, nullptr);
    output->write("a line\n");
    EXPECT_TRUE(output->commit());
}

TEST(OutputFile, AFolderThatDoesNotExistGivesNoOutput) {
    TempDir folder;
    EXPECT_EQ(OutputFile::create(folder.file("missing/out.dat")), nullptr);
}

}  // namespace
