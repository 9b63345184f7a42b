// The records of an input file as the engine reads them.
#include <gtest/gtest.h>

#include <string>

#include "record_count.h"
#include "support/test_files.h"

namespace {

using namespace meltro::common;

std::int64_t count_text(const std::string& text, RecordRules rules) {
    RecordCounter counter(rules);
    counter.add(text);
    return counter.finish();
}

// The header the engine writes with --header, as the engine passes over
// it when it reads the file again.
std::string engine_header(const std::string& line_end) {
    std::string banner(93, '/');
    banner.replace(30, 33, "        Meltro Datum Transformations        ").resize(93);
    banner[92] = '/';
    const char* lines[] = {"", "\tCreated:   Tuesday, 15 December 2026, 09:41:07 PM.", "",
                           "\tInput File:     in.csv", "\tCoordinates:    Geographic coordinates (AGD66/84)", "",
                           "\tOutput File:    out.csv", "\tCoordinates:    Geographic coordinates (GDA94)", "",
                           "\tGrid File:      A66_National_13_09_01.gsb"};
    std::string header = banner + line_end;
    for (const char* line : lines) header += line + line_end;
    return header + std::string(90, '/') + line_end + line_end + line_end;
}

// A line is one record, however long.
TEST(RecordCount, LinesOfTextAndCsvFiles) {
    const RecordRules text = *record_rules("dat");
    struct Case {
        std::string contents;
        std::int64_t records;
    };
    const Case cases[] = {
        {"", 0},
        {"a\nb\n", 2},
        {"a\nb", 2},                // the last line without its line end
        {"a\n\nb\n\n\n", 2},        // empty lines are no records
        {"a\r\n\r\nb\r\n", 2},      // nor are they with CR LF line ends
        {"a\r\rb\n", 1},           // a CR elsewhere is data
        {"\r", 1},
        {std::string(149, 'x') + "\n", 1},
        {std::string(150, 'x') + "\n", 1},
        {std::string(10000, 'x') + "\nb\n", 2},
        {std::string(299, 'x'), 1},
    };
    for (const Case& c : cases) EXPECT_EQ(count_text(c.contents, text), c.records) << c.contents.size();
}

TEST(RecordCount, ManAndResFilesCountEveryLine) {
    EXPECT_EQ(count_text("a\n\nb\n", *record_rules("res")), 3);
    EXPECT_EQ(count_text(std::string(999, 'x') + "\n", *record_rules("man")), 1);
    EXPECT_EQ(count_text(std::string(5000, 'x') + "\n", *record_rules("MAN")), 1);
    EXPECT_FALSE(record_rules("kif").has_value());
    EXPECT_FALSE(record_rules("asd").has_value());
}

TEST(RecordCount, AFileFedInAnyPiecesCountsTheSame) {
    std::string contents;
    for (int i = 0; i < 40; ++i) contents += std::string(static_cast<std::size_t>(i * 11 % 320), 'x') + "\n";
    contents += "\n\nlast";
    for (const std::string& start : {std::string(), "\xEF\xBB\xBF" + engine_header("\r\n")}) {
    contents = start + contents;
    for (const char* type : {"csv", "res", "man"}) {
        const RecordRules rules = *record_rules(type);
        const std::int64_t whole = count_text(contents, rules);
        for (std::size_t step : {1u, 2u, 7u, 149u, 150u, 1000u}) {
            RecordCounter counter(rules);
            for (std::size_t i = 0; i < contents.size(); i += step) counter.add(contents.substr(i, step));
            EXPECT_EQ(counter.finish(), whole) << type << " in pieces of " << step;
        }
    }
    }
}

TEST(RecordCount, TheEnginesHeaderAndAByteOrderMarkAreNoRecords) {
    const RecordRules text = *record_rules("csv");
    struct Case {
        const char* name;
        std::string contents;
        std::int64_t records;
    };
    const std::string header = engine_header("\n");
    const Case cases[] = {
        {"WholeHeader", header + "a\nb\n", 2},
        {"WholeHeaderWithCrLf", engine_header("\r\n") + "a\r\n", 1},
        {"HeaderAlone", header, 0},
        // A header cut short is no header: its lines with text are records.
        {"FirstThreeLinesOfAHeader", header.substr(0, header.find("\tInput")) + "a\n", 3},
        {"BannerAlone", std::string(93, '/') + "\na\n", 2},
        {"ByteOrderMark", "\xEF\xBB\xBF" "a\nb\n", 2},
        {"ByteOrderMarkAlone", "\xEF\xBB\xBF", 0},
        {"ByteOrderMarkAndHeader", "\xEF\xBB\xBF" + header + "a\n", 1},
        {"StartOfAMarkIsText", "\xEF\xBB\n", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(count_text(c.contents, text), c.records) << c.name;
    // Man and RES files have no such header: every line is a record.
    EXPECT_EQ(count_text(header, *record_rules("res")), 14);
}

TEST(RecordCount, FromAFile) {
    meltro::test::TempDir dir;
    meltro::test::write_file(dir.path() / "a.dat", "one\n\ntwo\nthree");
    EXPECT_EQ(count_records(dir.path() / "a.dat", *record_rules("dat")), 3);
    EXPECT_FALSE(count_records(dir.path() / "missing.dat", *record_rules("dat")).has_value());
    EXPECT_FALSE(count_records(dir.path(), *record_rules("dat")).has_value());  // a folder
}

}  // namespace
