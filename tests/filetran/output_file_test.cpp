// The output file of a transformation: its position in bytes, whether it
// stands at the start of a line, and records rewritten in place once their
// values are known - whether what they cover is still held back in memory
// or already on disk.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "filetran/point_files.h"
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
    ASSERT_TRUE(output->close());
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
    ASSERT_TRUE(output->close());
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
    ASSERT_TRUE(output->close());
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
    ASSERT_TRUE(output->close());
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
    EXPECT_FALSE(output->close());
    std::fclose(reader);
}

}  // namespace
