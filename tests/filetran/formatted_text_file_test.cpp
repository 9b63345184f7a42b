// Formatted text records, read and written column for column.  The runs
// keep the datum (AGD to AGD), so each output line follows from its input
// line by hand.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "file_tran_run.h"

namespace {

using meltro::test::FileTranRun;

// A line with each text starting at its column (counted from 1), spaces
// between them.
std::string columns(std::initializer_list<std::pair<std::size_t, std::string>> texts) {
    std::string line;
    for (const auto& [column, text] : texts) {
        if (line.size() < column - 1) line.resize(column - 1, ' ');
        line.replace(column - 1, text.size(), text);
    }
    return line;
}

// Columns 1-85 of an output line, then the accuracies.
std::string output_line(std::initializer_list<std::pair<std::size_t, std::string>> texts,
                        const std::string& accuracies = "    --     --\n") {
    std::string line = columns(texts);
    line.resize(85, ' ');
    return line + accuracies;
}

using Settings = meltro::test::RecordSettings;
using Case = meltro::test::RecordCase;

class FormattedTextRecord : public ::testing::TestWithParam<Case> {};

TEST_P(FormattedTextRecord, IsReadAndWrittenColumnForColumn) { meltro::test::check_record_case("txt", GetParam()); }

const std::string kTooShort = "The following record is too short to contain valid data:\n>>    %s\n";
const std::string kNotNumeric = "The following record does not contain valid numeric input:\n>>    %s\n";
const std::string kNotExtracted = "The required data could not be extracted from the following record:\n>>    %s\n";

// The carried fields of every line below.
const std::string kId = "PM 12345";
const std::string kShort = "short";
const std::string kLong = "long carried field";

std::string decimal_line(const std::string& latitude, const std::string& longitude) {
    return columns({{1, kId}, {12, latitude}, {28, longitude}, {44, kShort}, {53, " 56 AGD"}, {60, kLong}}) + "\n";
}

INSTANTIATE_TEST_SUITE_P(
    Records, FormattedTextRecord,
    ::testing::Values(
        // Decimal degrees out as "%16.9f", the zone of the longitude
        // (floor((153.25 + 186) / 6) = 56), the datum label, no accuracies.
        Case{"DecimalDegrees", {}, decimal_line("-27.5", "153.25"), ST_OK,
             output_line({{1, kId}, {12, "   -27.500000000   153.250000000"}, {44, kShort}, {53, " 56 AGD"}, {60, kLong}}),
             ""},
        // Separated degrees, minutes, seconds in and out; "%.9f" of the
        // packed value cut into its parts.
        Case{"SeparatedDms", {0, 0, 0, 0, 0, 0}, decimal_line("-27 30 15.5", "153 1 2.25"), ST_OK,
             output_line({{1, kId}, {12, " -27 30 15.50000 153 01 02.25000"}, {44, kShort}, {53, " 56 AGD"}, {60, kLong}}),
             ""},
        Case{"SeparatedDmin", {0, 1, 0, 0, 1, 0}, decimal_line("-27 30.5", "153 1.25"), ST_OK,
             output_line({{1, kId}, {12, "  -27 30.5000000  153 01.2500000"}, {44, kShort}, {53, " 56 AGD"}, {60, kLong}}),
             ""},
        // Packed (HP) in and out: nine decimals.
        Case{"PackedDms", {1, 0, 0, 1, 0, 0}, decimal_line("-27.3015500", "153.0102250"), ST_OK,
             output_line({{1, kId}, {12, "   -27.301550000   153.010225000"}, {44, kShort}, {53, " 56 AGD"}, {60, kLong}}),
             ""},
        // Seconds that round to 60 as written carry into the minutes and
        // degrees.
        Case{"SecondsRoundingToSixtyCarry", {1, 2, 0, 0, 0, 0}, decimal_line("-27.99999999999", "153.0"), ST_OK,
             output_line({{1, kId}, {12, " -28 00 00.00000 153 00 00.00000"}, {44, kShort}, {53, " 56 AGD"}, {60, kLong}}),
             ""},
        // Packed output carries as the separated output does: 59' 59.9999999"
        // written with nine decimals is a degree more, never "27.596000000".
        Case{"PackedSecondsRoundingToSixtyCarry", {1, 2, 0, 1, 0, 0}, decimal_line("-27.99999999999", "153.0"), ST_OK,
             output_line({{1, kId}, {12, "   -28.000000000   153.000000000"}, {44, kShort}, {53, " 56 AGD"}, {60, kLong}}),
             ""},
        Case{"PackedMinutesRoundingToSixtyCarry", {1, 2, 0, 1, 1, 0}, decimal_line("-27.9999999999999", "152.9999999999999"),
             ST_OK,
             output_line({{1, kId}, {12, "   -28.000000000   153.000000000"}, {44, kShort}, {53, " 56 AGD"}, {60, kLong}}),
             ""},
        // 59.99999999 seconds are an angle (binary rounding aside).
        Case{"PackedSecondsJustBelowSixty", {1, 0, 0, 1, 2, 0}, decimal_line("-27.59599999999", "153.0"), ST_OK,
             output_line({{1, kId}, {12, "   -28.000000000   153.000000000"}, {44, kShort}, {53, " 56 AGD"}, {60, kLong}}),
             ""},
        // "-0" degrees keep their sign: half a degree south, which lies
        // north of the area of use of AGD (a lost sign would have shown as
        // a point north of the equator, refused all the same).
        Case{"NegativeZeroDegrees", {0, 0, 0, 1, 2, 0}, decimal_line("-0 30 0", "153 0 0"), ST_NOT_NUMERIC, "",
             kNotNumeric},
        Case{"NegativeZeroDegreesAndMinutes", {0, 1, 0, 1, 2, 0}, decimal_line("-0 30.0", "-0 15.0"), ST_NOT_NUMERIC,
             "", kNotNumeric},
        // Grid in, forced zone out: the zone of the file kept, three decimals.
        Case{"GridInAndOut", {1, 2, 1, 1, 2, 56},
             columns({{1, kId}, {12, "500000.000"}, {28, "6958000.000"}, {44, kShort}, {53, " 56 AGD"}, {60, kLong}}) + "\n",
             ST_OK,
             output_line({{1, kId}, {12, "      500000.000     6958000.000"}, {44, kShort}, {53, " 56 AGD"}, {60, kLong}}),
             ""},
        // Lengths, line end included: up to 10 no data, up to 29 too short.
        Case{"NineCharacters", {}, "123456789\n", ST_NO_DATA, "",
             "No data was contained within the last input record.\n\n"},
        Case{"TenCharacters", {}, "1234567890\n", ST_RECORD_SHORT, "", kTooShort},
        Case{"TwentyEightCharacters", {}, columns({{1, kId}, {12, "-27.5"}, {26, "153"}}) + "\n", ST_RECORD_SHORT, "",
             kTooShort},
        // 29 characters are read: the two digits of the longitude reach
        // the pipeline, which finds it outside the area of use of AGD.
        Case{"TwentyNineCharacters", {}, columns({{1, kId}, {12, "-27.5"}, {28, "15"}}) + "\n", ST_NOT_NUMERIC, "",
             kNotNumeric},
        // The last line of a file without a line end is read whole, as the
        // same line with one: no digit of the longitude is lost.
        Case{"NoFinalLineEnd", {}, columns({{1, kId}, {12, "-27.5"}, {28, "153.25"}}), ST_OK,
             output_line({{1, kId}, {12, "   -27.500000000   153.250000000"}, {53, " 56 AGD"}}), ""},
        Case{"NoFinalLineEndOfPackedDms", {1, 0, 0, 1, 2, 0}, columns({{1, kId}, {12, "-27.3015"}, {28, "153.0125"}}),
             ST_OK, output_line({{1, kId}, {12, "   -27.504166667   153.023611111"}, {53, " 56 AGD"}}), ""},
        Case{"NoFinalLineEndKeepsTheLongField", {}, columns({{1, kId}, {12, "-27.5"}, {28, "153.25"}, {60, kLong}}),
             ST_OK, output_line({{1, kId}, {12, "   -27.500000000   153.250000000"}, {53, " 56 AGD"}, {60, kLong}}),
             ""},
        Case{"NineCharactersWithoutLineEnd", {}, "123456789", ST_NO_DATA, "",
             "No data was contained within the last input record.\n\n"},
        Case{"TwentyEightCharactersWithoutLineEnd", {}, columns({{1, kId}, {12, "-27.5"}, {26, "153"}}),
             ST_RECORD_SHORT, "", kTooShort},
        // Only space, "-", ".", digits and bytes from 128 up pass.
        Case{"Letter", {}, decimal_line("-27.5S", "153.25"), ST_NOT_NUMERIC, "", kNotNumeric},
        Case{"Tab", {}, decimal_line("-27.5\t", "153.25"), ST_NOT_NUMERIC, "", kNotNumeric},
        Case{"Plus", {}, decimal_line("+27.5", "153.25"), ST_NOT_NUMERIC, "", kNotNumeric},
        Case{"Comma", {}, decimal_line("-27,5", "153.25"), ST_NOT_NUMERIC, "", kNotNumeric},
        Case{"Slash", {}, decimal_line("-27/5", "153.25"), ST_NOT_NUMERIC, "", kNotNumeric},
        Case{"DegreeSignPassesButStopsTheScan", {}, decimal_line("-27.5\xb0", "153.25"), ST_NOT_EXTRACTED, "",
             kNotExtracted},
        Case{"MissingLongitude", {}, decimal_line("-27.5", ""), ST_NOT_EXTRACTED, "", kNotExtracted},
        Case{"TooFewDmsNumbers", {0, 0, 0, 1, 2, 0}, decimal_line("-27 30", "153 1 2"), ST_NOT_EXTRACTED, "",
             kNotExtracted},
        Case{"LatitudeOutOfRange", {}, decimal_line("-95", "153.25"), ST_NOT_NUMERIC, "", kNotNumeric},
        // Minutes and seconds of 60 or more, or below 0, name no angle, in
        // separate fields or packed (-33.8688 as d.mmss is 33 86 88).
        Case{"SixtySeconds", {0, 0, 0, 1, 2, 0}, decimal_line("-27 59 60", "153 0 0"), ST_NOT_NUMERIC, "",
             kNotNumeric},
        Case{"SixtyMinutes", {0, 0, 0, 1, 2, 0}, decimal_line("-27 30 0", "153 60 0"), ST_NOT_NUMERIC, "",
             kNotNumeric},
        Case{"NegativeSeconds", {0, 0, 0, 1, 2, 0}, decimal_line("-27 30 -5", "153 0 0"), ST_NOT_NUMERIC, "",
             kNotNumeric},
        Case{"SixtyDecimalMinutes", {0, 1, 0, 1, 2, 0}, decimal_line("-27 60.0", "153 0"), ST_NOT_NUMERIC, "",
             kNotNumeric},
        Case{"PackedDmsOfDecimalDegrees", {1, 0, 0, 1, 2, 0}, decimal_line("-33.8688", "151.2093"), ST_NOT_NUMERIC,
             "", kNotNumeric},
        Case{"PackedDminOfSixtyMinutes", {1, 1, 0, 1, 2, 0}, decimal_line("-27.60", "153.0"), ST_NOT_NUMERIC, "",
             kNotNumeric},
        // More numbers than the angle form reads make the point doubtful:
        // d m s read as one packed number would take the degrees and
        // minutes of the latitude for the point.
        Case{"SeparatedDmsReadAsPacked", {1, 0, 0, 1, 2, 0}, decimal_line("-32 17 05.12", "115 50 31.3"),
             ST_NOT_NUMERIC, "", kNotNumeric},
        Case{"ANumberMoreThanDecimalDegrees", {}, decimal_line("-27.5 3", "153.25"), ST_NOT_NUMERIC, "", kNotNumeric},
        Case{"SecondsInDegreesAndMinutes", {0, 1, 0, 1, 2, 0}, decimal_line("-27 30 15", "153 1 2"), ST_NOT_NUMERIC,
             "", kNotNumeric},
        Case{"SevenDmsNumbers", {0, 0, 0, 1, 2, 0}, decimal_line("-27 30 15 1", "153 1 2"), ST_NOT_NUMERIC, "",
             kNotNumeric},
        // A zone is a whole number from 1 to 60.
        Case{"FractionalZoneOfGridInput", {1, 2, 1, 1, 2, 56},
             columns({{1, kId}, {12, "500000"}, {28, "6958000"}, {44, kShort}, {53, "5.5"}}) + "\n", ST_ZONE_INVALID,
             "", "The specified zone is invalid.\n"},
        Case{"ZoneBeyondSixtyOfGridInput", {1, 2, 1, 1, 2, 56},
             columns({{1, kId}, {12, "500000"}, {28, "6958000"}, {44, kShort}, {53, " 61"}}) + "\n", ST_ZONE_INVALID,
             "", "The specified zone is invalid.\n"},
        Case{"BlankZoneOfGridInput", {1, 2, 1, 1, 2, 56},
             columns({{1, kId}, {12, "500000"}, {28, "6958000"}, {44, kShort}}) + "\n", ST_ZONE_INVALID, "",
             "The specified zone is invalid.\n"},
        // A heading line is a record like any other.
        Case{"HeadingLine", {}, "Station    Latitude        Longitude\n", ST_NOT_NUMERIC, "", kNotNumeric}),
    [](const ::testing::TestParamInfo<Case>& test) { return std::string(test.param.name); });

// Columns from 86 on are replaced by the accuracies, which end the line.
TEST(FormattedTextRecord, ColumnsBeyondTheLongFieldAreNotCarried) {
    FileTranRun run("txt", "txt");
    run.record.output_datum = 0;
    const std::string line =
        columns({{1, kId}, {12, "-27.5"}, {28, "153.25"}, {60, std::string(26, 'L')}, {86, "beyond"}, {140, "end"}}) + "\n";
    ASSERT_EQ(run.run(line), 1);
    EXPECT_EQ(run.output(), output_line({{1, kId},
                                         {12, "   -27.500000000   153.250000000"},
                                         {53, " 56 AGD"},
                                         {60, std::string(26, 'L')}}));
}

// Formatted text in, CSV out: the carried columns, blanks included.
TEST(FormattedTextRecord, CsvOutputCarriesTheColumnsAsFields) {
    FileTranRun run("txt", "csv");
    run.record.output_datum = 0;
    ASSERT_EQ(run.run(decimal_line("-27.5", "153.25")), 1);
    EXPECT_EQ(run.output(), "PM 12345   ,-27.500000000000,153.250000000000,short    , 56,AGD ,long carried field        "
                            ",    -- ,    --\n");
}

}  // namespace
