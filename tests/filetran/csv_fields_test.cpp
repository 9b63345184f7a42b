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
