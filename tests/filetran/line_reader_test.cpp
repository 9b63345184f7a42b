// Lines of a points file as the engine reads them: pieces of at most the
// limit, CR LF read as a line end, every byte accounted for.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "filetran/line_reader.h"
#include "support/test_files.h"

namespace {

using meltro::LineReader;

struct Read {
    std::vector<std::string> pieces;
    std::vector<std::int64_t> consumed;  // after each piece
};

Read read_all(const std::string& contents, std::size_t limit) {
    meltro::test::TempDir folder;
    const std::string path = folder.file("input.txt");
    meltro::test::write_file(path, contents);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    EXPECT_NE(file, nullptr);
    Read read;
    if (file == nullptr) return read;
    LineReader lines(file);
    std::string piece;
    while (lines.read_piece(piece, limit)) {
        read.pieces.push_back(piece);
        read.consumed.push_back(lines.consumed());
    }
    EXPECT_TRUE(piece.empty());
    EXPECT_FALSE(lines.failed());
    std::fclose(file);
    return read;
}

struct Case {
    const char* name;
    std::string contents;
    std::size_t limit;
    std::vector<std::string> pieces;
    std::vector<std::int64_t> consumed;
};

class LineReading : public ::testing::TestWithParam<Case> {};

TEST_P(LineReading, GivesThePiecesFgetsWouldGive) {
    const Case& c = GetParam();
    const Read read = read_all(c.contents, c.limit);
    EXPECT_EQ(read.pieces, c.pieces);
    EXPECT_EQ(read.consumed, c.consumed);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineReading,
    ::testing::Values(
        Case{"Empty", "", 149, {}, {}},
        Case{"TwoLines", "ab\ncd\n", 149, {"ab\n", "cd\n"}, {3, 6}},
        Case{"NoFinalLineEnd", "ab\ncd", 149, {"ab\n", "cd"}, {3, 5}},
        Case{"BlankLines", "\n\nx\n", 149, {"\n", "\n", "x\n"}, {1, 2, 4}},
        // A line of exactly the limit leaves its line end as a piece of its own.
        Case{"LineOfTheLimit", "abcd\nef\n", 4, {"abcd", "\n", "ef\n"}, {4, 5, 8}},
        Case{"LongLineInPieces", "abcdefghij\n", 4, {"abcd", "efgh", "ij\n"}, {4, 8, 11}},
        // CR LF is one line end, counted as one character against the limit
        // and as two bytes consumed.
        Case{"WindowsLineEnds", "ab\r\ncd\r\n", 149, {"ab\n", "cd\n"}, {4, 8}},
        Case{"WindowsLineEndAtTheLimit", "abc\r\nd\r\n", 4, {"abc\n", "d\n"}, {5, 8}},
        Case{"WindowsLineEndPastTheLimit", "abcd\r\n", 4, {"abcd", "\n"}, {4, 6}},
        // A CR elsewhere is data, even last in the file.
        Case{"LoneCarriageReturns", "a\rb\n\r\rc\r", 149, {"a\rb\n", "\r\rc\r"}, {4, 8}},
        Case{"CarriageReturnBeforeCarriageReturnLineEnd", "a\r\r\n", 149, {"a\r\n"}, {4}},
        Case{"NulBytesKept", std::string("a\0b\n\0\n", 6), 149, {std::string("a\0b\n", 4), std::string("\0\n", 2)}, {4, 6}}),
    [](const ::testing::TestParamInfo<Case>& test) { return std::string(test.param.name); });

// The reader holds one block of the file at a time; a CR LF split across
// two blocks is still one line end.
TEST(LineReading, CarriageReturnLineFeedAcrossABlockBoundary) {
    for (const std::size_t block : {std::size_t{64 * 1024}, std::size_t{128 * 1024}}) {
        std::string contents(block - 1, 'x');
        contents += "\r\nend\r\n";
        const Read read = read_all(contents, contents.size());
        ASSERT_EQ(read.pieces.size(), 2u);
        EXPECT_EQ(read.pieces[0], std::string(block - 1, 'x') + "\n");
        EXPECT_EQ(read.pieces[1], "end\n");
        EXPECT_EQ(read.consumed.back(), static_cast<std::int64_t>(contents.size()));
    }
}

TEST(LineReading, AMegabyteLineComesInPiecesThatAddUpToIt) {
    std::string line(1 << 20, 'y');
    line += "\n";
    const Read read = read_all(line + "z\n", 149);
    ASSERT_EQ(read.pieces.size(), (line.size() + 148) / 149 + 1);
    std::string joined;
    for (std::size_t i = 0; i + 1 < read.pieces.size(); ++i) {
        EXPECT_LE(read.pieces[i].size(), 149u);
        joined += read.pieces[i];
    }
    EXPECT_EQ(joined, line);
    EXPECT_EQ(read.pieces.back(), "z\n");
}

// A record is a whole line: its first characters up to the limit, then
// its line end; the rest is read past, however long, across blocks, and
// with a CR LF split between two blocks still one line end.
TEST(LineRecords, ALineIsOneRecordHoweverLong) {
    struct RecordCase {
        std::string contents;
        std::vector<std::string> records;
    };
    const std::string block(64 * 1024, 'q');
    const RecordCase cases[] = {
        {"ab\ncd", {"ab\n", "cd"}},
        {"abcd\nef\n", {"abcd\n", "ef\n"}},
        {"abcdefghij\nk\n", {"abcd\n", "k\n"}},
        {"abcdefghij", {"abcd"}},
        {"abcdefghij\r\nk\r\n", {"abcd\n", "k\n"}},
        {"abcdefg\r\rh\r", {"abcd"}},
        {"abcd" + block.substr(5) + "\r\nk\n", {"abcd\n", "k\n"}},
        {"abcd" + block + block + "x\nk", {"abcd\n", "k"}},
    };
    for (const RecordCase& c : cases) {
        meltro::test::TempDir folder;
        const std::string path = folder.file("input.txt");
        meltro::test::write_file(path, c.contents);
        std::FILE* file = std::fopen(path.c_str(), "rb");
        ASSERT_NE(file, nullptr);
        LineReader lines(file);
        std::vector<std::string> records;
        std::string record;
        while (lines.read_record(record, 4)) records.push_back(record);
        EXPECT_EQ(records, c.records) << c.contents.size();
        EXPECT_EQ(lines.consumed(), static_cast<std::int64_t>(c.contents.size()));
        std::fclose(file);
    }
}

// The rest of a line handed on, without its line end, as it stands.
TEST(LineRecords, TheRestOfALineIsHandedOnWhole) {
    meltro::test::TempDir folder;
    const std::string path = folder.file("input.txt");
    const std::string rest = std::string(200000, 'r') + "\rs";
    meltro::test::write_file(path, "head" + rest + "\r\nnext\n");
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    LineReader lines(file);
    std::string piece;
    ASSERT_TRUE(lines.read_piece(piece, 4));
    std::string handed;
    EXPECT_TRUE(lines.pass_rest_of_line([&](std::string_view text) { handed += text; }));
    EXPECT_EQ(handed, rest);
    ASSERT_TRUE(lines.read_piece(piece, 149));
    EXPECT_EQ(piece, "next\n");
    std::fclose(file);
}

}  // namespace
