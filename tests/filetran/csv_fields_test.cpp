// Cutting a CSV record into its fields.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "filetran/csv_file.h"

namespace {

using meltro::CsvTarget;
using meltro::split_csv_fields;

struct Fields {
    std::string identifier = "kept";
    int degrees = -999;
    double seconds = -999.0;
    std::string label = "kept";
};

struct Case {
    const char* name;
    const char* line;
    std::size_t converted;
    const char* identifier;
    int degrees;
    double seconds;
    const char* label;
};

class CsvSplitting : public ::testing::TestWithParam<Case> {};

TEST_P(CsvSplitting, ConvertsTheFieldsTheLineHas) {
    const Case& c = GetParam();
    Fields f;
    const std::array<CsvTarget, 4> targets{&f.identifier, &f.degrees, &f.seconds, &f.label};
    EXPECT_EQ(split_csv_fields(c.line, targets), c.converted);
    EXPECT_EQ(f.identifier, c.identifier);
    EXPECT_EQ(f.degrees, c.degrees);
    EXPECT_EQ(f.seconds, c.seconds);
    EXPECT_EQ(f.label, c.label);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, CsvSplitting,
    ::testing::Values(
        Case{"AllFields", "PM1,-27,15.25,AGD\n", 4, "PM1", -27, 15.25, "AGD"},
        Case{"MoreFieldsThanTargets", "PM1,-27,15.25,AGD,ignored,more\n", 4, "PM1", -27, 15.25, "AGD"},
        // Targets the line lacks keep their values.
        Case{"FewerFields", "PM1,-27\n", 2, "PM1", -27, -999.0, "kept"},
        // A line that is only its line end has one empty field.
        Case{"OnlyALineEnd", "\n", 1, "", -999, -999.0, "kept"},
        Case{"EmptyFieldsConvertToZero", ",,,\n", 4, "", 0, 0.0, ""},
        // Whole numbers stop at the first non-digit, after leading blanks.
        Case{"WholeNumberStopsAtTheDecimalPoint", "a,  -27.9,1e1,b\n", 4, "a", -27, 10.0, "b"},
        Case{"NoLineEnd", "a,1,2,b", 4, "a", 1, 2.0, "b"},
        // The cut ends at the first line end; what follows is not a field.
        Case{"StopsAtTheLineEnd", "a,1\n,2,b\n", 2, "a", 1, -999.0, "kept"},
        Case{"CarriageReturnIsData", "a,1,2,b\r\n", 4, "a", 1, 2.0, "b\r"}),
    [](const ::testing::TestParamInfo<Case>& test) { return std::string(test.param.name); });

TEST(CsvSplitting, TextFieldsKeepAtMost99Characters) {
    const std::string long_text(150, 'q');
    std::string text;
    const std::array<CsvTarget, 1> targets{&text};
    EXPECT_EQ(split_csv_fields(long_text + "\n", targets), 1u);
    EXPECT_EQ(text, std::string(99, 'q'));
}

// Fields in double quotes, as spreadsheets write a text with a comma in
// it: one field, commas and all, its doubled quotes single.
struct QuotedCase {
    const char* name;
    const char* line;
    std::size_t converted;
    const char* identifier;
    int degrees;
    double seconds;
    const char* label;
    bool broken;
};

class CsvQuotedFields : public ::testing::TestWithParam<QuotedCase> {};

TEST_P(CsvQuotedFields, AreOneFieldEach) {
    const QuotedCase& c = GetParam();
    Fields f;
    std::string_view label = "kept";
    const std::array<CsvTarget, 4> targets{&f.identifier, &f.degrees, &f.seconds, &label};
    meltro::CsvSplitNotes notes;
    meltro::CsvUnquotedTexts unquoted;
    EXPECT_EQ(split_csv_fields(c.line, targets, &notes, &unquoted), c.converted);
    EXPECT_EQ(notes.broken_quotes, c.broken);
    EXPECT_EQ(f.identifier, c.identifier);
    EXPECT_EQ(f.degrees, c.degrees);
    EXPECT_EQ(f.seconds, c.seconds);
    EXPECT_EQ(label, c.label);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, CsvQuotedFields,
    ::testing::Values(
        QuotedCase{"CommaInAText", "\"PM 1, east\",-27,15.25,AGD\n", 4, "PM 1, east", -27, 15.25, "AGD", false},
        QuotedCase{"DoubledQuote", "PM1,-27,15.25,\"the \"\"old\"\" mark, east\"\n", 4, "PM1", -27, 15.25,
                   "the \"old\" mark, east", false},
        QuotedCase{"BlanksAroundTheQuotes", "  \"a,b\"  ,-27,15.25,\" c \"", 4, "a,b", -27, 15.25, " c ", false},
        QuotedCase{"QuotedNumbers", "PM1,\"-27\",\"15.25\",AGD\n", 4, "PM1", -27, 15.25, "AGD", false},
        QuotedCase{"EmptyQuotes", "\"\",-27,15.25,\"\"\n", 4, "", -27, 15.25, "", false},
        // A quote inside a field that does not start with one is a character
        // of it (five feet ten inches).
        QuotedCase{"QuoteInsideAnUnquotedField", "5'10\",-27,15.25,AGD\n", 4, "5'10\"", -27, 15.25, "AGD", false},
        // Never closed, or text after the closing quote: the record cannot
        // be cut with confidence.
        QuotedCase{"NeverClosed", "\"PM1,-27,15.25,AGD\n", 1, "PM1,-27,15.25,AGD", -999, -999.0, "kept", true},
        QuotedCase{"TextAfterTheClosingQuote", "\"PM1\"x,-27,15.25,AGD\n", 4, "PM1", -27, 15.25, "AGD", true},
        // The line end ends the record, quotes or not.
        QuotedCase{"LineEndInsideQuotes", "\"PM1\n\",-27,15.25,AGD\n", 1, "PM1", -999, -999.0, "kept", true}),
    [](const ::testing::TestParamInfo<QuotedCase>& test) { return std::string(test.param.name); });

// The line is scanned sixteen characters at a time: commas and line ends
// on either side of every chunk's edge, against a plain cut of the line.
TEST(CsvSplitting, FieldsAreCutAlikeWhereverTheCommasAndLineEndFall) {
    const auto plain_fields = [](std::string_view line) {
        line = line.substr(0, line.find('\n'));
        std::vector<std::string> fields;
        for (std::size_t start = 0;;) {
            const std::size_t comma = line.find(',', start);
            fields.emplace_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos
                                                                                    : comma - start));
            if (comma == std::string_view::npos) return fields;
            start = comma + 1;
        }
    };
    std::mt19937 random(16);
    for (int i = 0; i < 20000; ++i) {
        // Lines of up to 70 characters, mostly letters, with commas, at
        // most one line end and a carriage return here and there.
        std::string line(random() % 71, 'x');
        for (char& c : line) {
            const unsigned pick = random() % 10;
            c = pick < 3 ? ',' : pick == 3 ? '\r' : static_cast<char>('a' + random() % 26);
        }
        if (!line.empty() && random() % 2 == 0) line[random() % line.size()] = '\n';
        const std::vector<std::string> expected = plain_fields(line);

        std::array<std::string_view, 12> fields;
        fields.fill("kept");
        std::array<CsvTarget, 12> targets;
        for (std::size_t t = 0; t < targets.size(); ++t) targets[t] = &fields[t];
        const std::size_t converted = split_csv_fields(line, targets);
        ASSERT_EQ(converted, std::min(expected.size(), targets.size())) << '"' << line << '"';
        for (std::size_t t = 0; t < targets.size(); ++t)
            ASSERT_EQ(fields[t], t < converted ? std::string_view(expected[t]) : "kept") << '"' << line << "\" field " << t;
    }
}

}  // namespace
