// CSV records, read field by field and written format for format.  The
// runs keep the datum (AGD to AGD), so each output line follows from its
// input line by hand.
#include <gtest/gtest.h>

#include <string>

#include "file_tran_run.h"

namespace {

using meltro::test::FileTranRun;

using Settings = meltro::test::RecordSettings;
using Case = meltro::test::RecordCase;

class CsvRecord : public ::testing::TestWithParam<Case> {};

TEST_P(CsvRecord, IsReadAndWrittenFieldForField) { meltro::test::check_record_case("csv", GetParam()); }

const std::string kFields = "The following csv record does not contain sufficient records for the\n"
                            "selected input coordinate type.\n%s\n>>    ";
const std::string kNoData = "No data was contained within the last input record.\n\n";
const std::string kNone = ",    -- ,    --\n";
const std::string kNotNumeric = "The following record does not contain valid numeric input:\n>>    %s\n";
const Settings kDms{0, 0, 0, 0, 0, 0};
const Settings kDmin{0, 1, 0, 0, 1, 0};
const Settings kGrid{1, 2, 1, 1, 2, 56};

INSTANTIATE_TEST_SUITE_P(
    Records, CsvRecord,
    ::testing::Values(
        // "%-11s,%16.12f,%16.12f,%9s,%3.0f,%4s,%26s"; the zone is that of the
        // longitude whatever the zone field said; the label is the output's.
        Case{"DecimalDegrees", {}, "PM1,-27.5,153.25,short,0,XYZ,long field\n", ST_OK,
             "PM1        ,-27.500000000000,153.250000000000,    short, 56,AGD ,                long field" + kNone, ""},
        // Separated fields in and out: "%4d,%3d,%10.5lf" per angle.
        Case{"SeparatedDms", kDms, "PM1,-27,30,15.5,153,1,2.25,short,0,AGD,long field\n", ST_OK,
             "PM1        , -27, 30,  15.50000, 153,  1,   2.25000,    short, 56,AGD ,                long field" + kNone,
             ""},
        // "%4d,%13.9lf" per angle: degrees and decimal minutes.
        Case{"SeparatedDmin", kDmin, "PM1,-27,30.5,153,1.25\n", ST_OK,
             "PM1        , -27, 30.500000000, 153,  1.250000000,         , 56,AGD ,                          " + kNone,
             ""},
        // Degrees of 0 subtract: "0,30,0" is half a degree south, north of
        // the area of use of AGD.
        Case{"ZeroDegreesSubtract", kDms, "PM1,0,30,0,153,0,0\n", ST_NOT_NUMERIC, "", kNotNumeric},
        // Seconds (or minutes) that round to 60 as written carry into the
        // minutes and degrees.
        Case{"SecondsRoundingToSixtyCarry", {1, 2, 0, 0, 0, 0}, "PM1,-27.99999999999,153.99999999999\n", ST_OK,
             "PM1        , -28,  0,   0.00000, 154,  0,   0.00000,         , 56,AGD ,                          " + kNone,
             ""},
        Case{"MinutesRoundingToSixtyCarry", {1, 2, 0, 0, 1, 0}, "PM1,-27.999999999999,153.5\n", ST_OK,
             "PM1        , -28,  0.000000000, 153, 30.000000000,         , 56,AGD ,                          " + kNone,
             ""},
        // Packed (HP) output carries as well: never 60 seconds or minutes.
        Case{"PackedSecondsRoundingToSixtyCarry", {1, 2, 0, 1, 0, 0}, "PM1,-27.9999999999999,153.5\n", ST_OK,
             "PM1        ,-28.000000000000,153.300000000000,         , 56,AGD ,                          " + kNone,
             ""},
        Case{"PackedMinutesRoundingToSixtyCarry", {1, 2, 0, 1, 1, 0}, "PM1,-27.99999999999999,153.5\n", ST_OK,
             "PM1        ,-28.000000000000,153.300000000000,         , 56,AGD ,                          " + kNone,
             ""},
        // "%-11s,%13.3f,%14.3f": grid coordinates in a forced zone.
        Case{"Grid", kGrid, "PM1,500000,6958000,short,56,AGD,long field\n", ST_OK,
             "PM1        ,   500000.000,   6958000.000,    short, 56,AGD ,                long field" + kNone, ""},
        Case{"GridWithoutZone", kGrid, "PM1,500000,6958000,short\n", ST_CSV_FIELDS, "", kFields},
        // A zone is a whole number from 1 to 60: 55.9 would be projected
        // with a central meridian between two zones'.
        Case{"FractionalZone", kGrid, "PM1,500000,6958000,short,55.9\n", ST_NOT_NUMERIC, "", kNotNumeric},
        Case{"ZoneOfSixtyOne", kGrid, "PM1,500000,6958000,short,61\n", ST_NOT_NUMERIC, "", kNotNumeric},
        Case{"ZoneOfZero", kGrid, "PM1,500000,6958000,short,0\n", ST_NOT_NUMERIC, "", kNotNumeric},
        Case{"GridZoneOfMinusOne", kGrid, "PM1,500000,6958000,short,-1\n", ST_CSV_FIELDS, "", kFields},
        Case{"TooFewFields", {}, "PM1,-27.5\n", ST_CSV_FIELDS, "", kFields},
        Case{"TooFewDmsFields", kDms, "PM1,-27,30,15.5,153,1\n", ST_CSV_FIELDS, "", kFields},
        Case{"TooFewDminFields", kDmin, "PM1,-27,30.5,153\n", ST_CSV_FIELDS, "", kFields},
        // -999 stands for a missing value, even when the line gives it.
        Case{"MinusNineHundredNinetyNine", {}, "PM1,-999,153\n", ST_CSV_FIELDS, "", kFields},
        Case{"MinusNineHundredNinetyNineMinutes", kDms, "PM1,-27,-999,0,153,0,0\n", ST_CSV_FIELDS, "", kFields},
        Case{"BothCoordinatesZero", {}, "PM1,0,0.0\n", ST_NO_DATA, "", kNoData},
        Case{"AllSixDmsZero", kDms, "PM1,0,0,0,0,0,0\n", ST_NO_DATA, "", kNoData},
        Case{"AllFourDminZero", kDmin, "PM1,0,0,0,0\n", ST_NO_DATA, "", kNoData},
        // A field that is not wholly one number is a typing mistake, never
        // a 0 or a number cut short; a column heading is one too.
        Case{"HeadingLine", {}, "Station,Latitude,Longitude\n", ST_NOT_NUMERIC, "", kNotNumeric},
        Case{"LetterForADigit", {}, "PM1,l53.0,153\n", ST_NOT_NUMERIC, "", kNotNumeric},
        Case{"TrailingLetter", {}, "PM1,-27.5,153.0x\n", ST_NOT_NUMERIC, "", kNotNumeric},
        Case{"Semicolon", {}, "PM1,-27.5,12;345\n", ST_NOT_NUMERIC, "", kNotNumeric},
        Case{"EmptyLongitude", {}, "PM1,-27.5,\n", ST_NOT_NUMERIC, "", kNotNumeric},
        Case{"BlankLongitude", {}, "PM1,-27.5,   \n", ST_NOT_NUMERIC, "", kNotNumeric},
        Case{"TwoNumbersInAField", {}, "PM1,-27.5 153,153\n", ST_NOT_NUMERIC, "", kNotNumeric},
        Case{"NotANumberText", {}, "PM1,nan,153\n", ST_NOT_NUMERIC, "", kNotNumeric},
        Case{"LetterInAnEasting", kGrid, "PM1,5O2747.81,6958000,short,56\n", ST_NOT_NUMERIC, "", kNotNumeric},
        Case{"EmptyZone", kGrid, "PM1,500000,6958000,short,\n", ST_NOT_NUMERIC, "", kNotNumeric},
        Case{"DecimalDegreesInAWholeNumberField", kDms, "PM1,-27.5,30,0,153,0,0\n", ST_NOT_NUMERIC, "",
             kNotNumeric},
        Case{"SixtySeconds", kDms, "PM1,-27,59,60,153,0,0\n", ST_NOT_NUMERIC, "", kNotNumeric},
        Case{"SixtyMinutes", kDms, "PM1,-27,60,0,153,0,0\n", ST_NOT_NUMERIC, "", kNotNumeric},
        Case{"NegativeMinutes", kDms, "PM1,-27,-30,0,153,0,0\n", ST_NOT_NUMERIC, "", kNotNumeric},
        Case{"SixtyDecimalMinutes", kDmin, "PM1,-27,60,153,0\n", ST_NOT_NUMERIC, "", kNotNumeric},
        Case{"PackedDmsOfDecimalDegrees", {1, 0, 0, 1, 2, 0}, "PM1,-33.8688,151.2093\n", ST_NOT_NUMERIC, "",
             kNotNumeric},
        // Blanks around a number, and an unused zone field, are no mistake.
        Case{"BlanksAroundNumbers", {}, "PM1, -27.5 ,\t153.25 ,short,zone?\n", ST_OK,
             "PM1        ,-27.500000000000,153.250000000000,    short, 56,AGD ,                          " + kNone, ""},
        Case{"HeadingLineTooShort", {}, "Station;Latitude;Longitude\n", ST_CSV_FIELDS, "", kFields},
        // The plausibility test of the pipeline.
        Case{"LongitudeBeyond170", {}, "PM1,-27.5,170.5\n", ST_NOT_NUMERIC, "",
             "The following record does not contain valid numeric input:\n>>    %s\n"},
        // A lost minus sign, or a point off the Australian continent, is
        // no position on AGD.
        Case{"LostMinusSign", {}, "PM1,27.5,153.25\n", ST_NOT_NUMERIC, "", kNotNumeric},
        Case{"WestOfTheAreaOfUse", {}, "PM1,-10,100\n", ST_NOT_NUMERIC, "", kNotNumeric},
        // A quoted text with a comma is one field, and is written quoted,
        // its doubled quotes kept, so that the line reads back field for
        // field.
        Case{"QuotedTextWithAComma", {}, "\"PM 1, east\",-27.5,153.25,short,0,AGD,\"Brisbane, \"\"GPO\"\"\"\n", ST_OK,
             "\"PM 1, east\",-27.500000000000,153.250000000000,    short, 56,AGD ,       \"Brisbane, \"\"GPO\"\"\"" +
                 kNone,
             ""},
        Case{"UnclosedQuote", {}, "PM1,-27.5,153.25,short,0,AGD,\"Brisbane, GPO\n", ST_NOT_EXTRACTED, "",
             "The required data could not be extracted from the following record:\n>>    %s\n"},
        // Texts are written in full, however long.
        Case{"LongTexts", {}, "Identifier-14,-27.5,153.25,short field 11,0,AGD,a long field of 29 characters\n", ST_OK,
             "Identifier-14,-27.500000000000,153.250000000000,short field 11, 56,AGD ,a long field of 29 characters" +
                 kNone,
             ""}),
    [](const ::testing::TestParamInfo<Case>& test) { return std::string(test.param.name); });

// CSV in, formatted text out: each carried text goes into its own columns,
// cut to them, and every record with a text cut is logged, so that marks
// whose names differ only after the eleventh character can be found.
TEST(CsvRecord, FormattedTextOutputCutsLongTextsToTheirColumnsAndSaysSo) {
    FileTranRun run("csv", "txt");
    run.record.output_datum = 0;
    const std::string first = "BOUNDARY-PEG-101,-27.5,153.25,SHORT,0,AGD,Lot 1\n";
    const std::string second = "BOUNDARY-PEG-102,-27.6,153.25,SHORTFIELD,0,AGD,LONGFIELD-ABCDEFGHIJKLMNOPQRS\n";
    const std::string fitting = "PM1,-27.7,153.25,SHORTFLD9,0,AGD,LONGFIELD-ABCDEFGHIJKLMNOP\n";
    ASSERT_EQ(run.run(first + second + fitting), 1);
    EXPECT_EQ(run.output(),
              "BOUNDARY-PE   -27.500000000   153.250000000    SHORT 56 AGD                     Lot 1    --     --\n"
              "BOUNDARY-PE   -27.600000000   153.250000000SHORTFIEL 56 AGDLONGFIELD-ABCDEFGHIJKLMNOP    --     --\n"
              "PM1           -27.700000000   153.250000000SHORTFLD9 56 AGDLONGFIELD-ABCDEFGHIJKLMNOP    --     --\n");
    EXPECT_EQ(run.record.points_transformed, 3);
    EXPECT_EQ(run.record.points_transformed_grid, 3);
    EXPECT_EQ(run.record.status, ST_OK);
    const std::string cut = "The text of the following record was cut to fit the columns of the output file:\n>>    ";
    EXPECT_EQ(run.log(), cut + first + "\n" + cut + second + "\n");
}

// A point outside the grid whose text was cut: both are reported, in turn.
TEST(CsvRecord, APointOutsideTheGridWithATextCutIsReportedForBoth) {
    FileTranRun run("csv", "txt");
    const std::string line = "BOUNDARY-PEG-101,-20.0,162.0\n";
    ASSERT_EQ(run.run(line), 1);
    EXPECT_EQ(run.record.status, ST_OUTSIDE_GRID);
    EXPECT_EQ(run.log(), "The point lies outside the extents of the distortion grid:\n>>    " + line +
                             "\nNOTE: A 7-Parameter transformation has been performed.\n\n"
                             "The text of the following record was cut to fit the columns of the output file:\n>>    " +
                             line + "\n");
}

TEST(CsvRecord, FormattedTextOutputOfAnOrdinaryRecord) {
    FileTranRun run("csv", "txt");
    run.record.output_datum = 0;
    run.record.output_hp = 0;
    run.record.output_angle_format = 0;
    ASSERT_EQ(run.run("PM1,-27.5,153.25,short,0,AGD,long field\n"), 1);
    EXPECT_EQ(run.output(), "PM1         -27 30 00.00000 153 15 00.00000    short 56 AGD                long field"
                            "    --     --\n");
}

}  // namespace
