// The interactive output file: header, column heading and record lines.
#include <gtest/gtest.h>

#include "interactive/interactive_output.h"
#include "interactive/output_form.h"
#include "support/test_files.h"

namespace brelka {
namespace {

// Shared starting point for the record tests: no point number, and a station column filled from
// AutoStationName because AutoNameAllStations is on.
UserSettings plain() {
    UserSettings s = UserSettings::defaults("");
    s.ShowPtNum = 0;
    s.AddStationName = 1;
    s.AutoNameAllStations = 1;
    s.AutoStationName = "Peg 4";
    return s;
}

TEST(InteractiveOutput, MapGridRecord) {
    UserSettings s = plain();
    s.InputProj = 1;
    s.OutputProj = 1;
    OutputRecord r;
    r.input1 = 502000;
    r.input2 = 6950000;
    r.input_zone = 56;
    // The values are the two coordinates, the zone, the two accuracies and the datum, then one
    // more. Coordinates print to three decimals in 17 columns, so 502112.4567 becomes 502112.457.
    r.output = TransformPoint{502112.4567, 6950187.1, 56, 0.04, 0.05, 1, 0};
    // With ShowPtNum off, the nine columns of the point number are still written as blanks. "Peg
    // 4" and 20 blanks fill the 25 columns of the station name.
    EXPECT_EQ(outputRecordLine(r, s),
              std::string(9, ' ') + "       502000.000      6950000.000" + " AGD     56  " +
                  "       502112.457      6950187.100" + " GDA94   56   " + "Peg 4" + std::string(20, ' ') + "   " +
                  "0.04   " + "0.05 \n");
}

TEST(InteractiveOutput, GeographicRecordSpellsOutPackedAngles) {
    UserSettings s = plain();
    s.ShowPtNum = 1;
    OutputRecord r;
    r.point_number = 17;
    r.input1 = 27.3;  // as typed: positive, although south
    r.input2 = 153.0;
    // The packed angle lies a hair below 27.30155, that is 27 degrees 30 minutes 15.4999999998
    // seconds. Rounding must give 15.50000, and kNoAccuracy prints as dashes.
    r.output = TransformPoint{-27.30154999999998, 153.0, 0, kNoAccuracy, kNoAccuracy, 1, 0};
    EXPECT_EQ(outputRecordLine(r, s), std::string("17       ") + "   27 30 00.00000" + "  153 00 00.00000" +
                                          " AGD" + std::string(9, ' ') + "  -27 30 15.50000" +
                                          "  153 00 00.00000" + " GDA94" + std::string(8, ' ') + "Peg 4" +
                                          std::string(23, ' ') + "---- " + "  ----\n");
}

// Every row stands under its heading whatever the datums and forms: the
// datum under "Datum", the zone under "Zone" with a blank before it (so that
// "GDA2020" and 56 never run together), the station name under its heading.
TEST(InteractiveOutput, EveryDatumAndFormKeepsTheColumns) {
    // Without dropping the leading newline, each offset found in the heading would be one too high
    // for the record lines.
    const std::string heading = outputColumnHeading().substr(1);  // after its leading blank line
    const std::size_t inputDatum = heading.find("Datum");
    // Both halves of the heading use the same word, so the search for the output column resumes
    // just past the input one.
    const std::size_t outputDatum = heading.find("Datum", inputDatum + 1);
    const std::size_t station = heading.find("Station Name");
    for (int32_t datum : {MELTRO_AGD, MELTRO_GDA94, MELTRO_GDA2020}) {
        for (int32_t proj : {0, 1}) {
            // A one-digit zone is included to show that it is padded on the left: 9 must take the
            // same two columns as 56.
            for (int zone : {9, 56}) {
                UserSettings s = plain();
                s.InputDatum = s.OutputDatum = datum;
                s.InputProj = s.OutputProj = proj;
                // Format 2 is decimal degrees, so -27.5 below is half a degree past 27 and not
                // packed minutes.
                s.InputDMS = s.OutputDMS = 2;
                OutputRecord r;
                r.input1 = proj == 1 ? 502000 : -27.5;
                r.input2 = proj == 1 ? 6950000 : 153.0;
                r.input_zone = zone;
                // The zone is a double in TransformPoint, and braces do not allow an int variable
                // to narrow into it, hence the cast.
                r.output = TransformPoint{r.input1, r.input2, static_cast<double>(zone), 0.04, 0.05, datum, 0};
                const std::string line = outputRecordLine(r, s);
                const std::string name = datum == MELTRO_AGD ? "AGD" : datum == MELTRO_GDA94 ? "GDA94" : "GDA2020";
                SCOPED_TRACE(line);
                // The extra character compared is the blank after the name, which proves that the
                // datum does not run into the next column.
                EXPECT_EQ(line.substr(inputDatum, name.size() + 1), name + " ");
                EXPECT_EQ(line.substr(outputDatum, name.size() + 1), name + " ");
                EXPECT_EQ(line.substr(station, 5), "Peg 4");
                if (proj == 1) {
                    const std::string digits = zone < 10 ? " 9" : "56";
                    EXPECT_EQ(line.substr(heading.find("Zone"), 4), " " + digits + " ");
                    // Searching from the second "Datum" finds the output half's "Zone" instead of
                    // the input one.
                    EXPECT_EQ(line.substr(heading.find("Zone", outputDatum), 4), " " + digits + " ");
                }
            }
        }
    }
}

TEST(InteractiveOutput, DecimalDegreesAndStationNames) {
    UserSettings s = plain();
    s.InputDMS = 2;
    s.OutputDMS = 2;
    // With automatic naming off, the name comes from station_name instead of AutoStationName.
    s.AutoNameAllStations = 0;
    s.station_name = "A station name longer than 25";
    OutputRecord r;
    r.input1 = -27.5;
    r.input2 = 153.25;
    r.output = TransformPoint{-27.49, 153.251, 0, 0.123, 1.5, 1, 0};
    std::string line = outputRecordLine(r, s);
    // Offset 9 skips the blank point number; the 34 characters are two coordinates of 17 columns,
    // each with nine decimals.
    EXPECT_EQ(line.substr(9, 34), "    -27.500000000    153.250000000");
    // A name from the settings that is longer than the column widens it
    // rather than being cut (names typed are held to the column).
    EXPECT_NE(line.find("A station name longer than 25   0.12   1.50 \n"), std::string::npos) << line;
    // Accented letters take one column each.
    s.station_name = "Mt Kosciuszko Trig \u00dc";
    line = outputRecordLine(r, s);
    // The name has 20 characters but 21 bytes in UTF-8. Padding must count characters, giving 5
    // blanks up to column 25; counting bytes would give 4 and shift the accuracies.
    EXPECT_NE(line.find("Mt Kosciuszko Trig \u00dc" + std::string(5, ' ') + "   0.12"), std::string::npos) << line;
    s.AddStationName = 0;
    // Without station names the column stays as 25 blanks, so the accuracies keep their place.
    line = outputRecordLine(r, s);
    EXPECT_NE(line.find(std::string(25, ' ') + "   0.12   1.50 \n"), std::string::npos) << line;
}

TEST(InteractiveOutput, HeaderAndHeadingReplaceTheFile) {
    meltro::test::TempDir dir;
    const std::string path = dir.file("Brelka.out");
    meltro::test::write_file(path, "old records\n");
    writeOutputHeader(path);
    const std::string text = meltro::test::read_file(path);
    EXPECT_EQ(text.find("old records"), std::string::npos);
    // rfind with position 0 can match only at the very start, so a result of 0 means that the text
    // begins with this string.
    EXPECT_EQ(text.rfind("///////////            Brelka Interactive Output File             ////////////////\n\nCreated:  ", 0), 0u);
    EXPECT_EQ(text.find("<< Date >>"), std::string::npos);
    EXPECT_NE(text.find(std::string(80, '/') + "\n\n\nPoint No   Input Lat/East"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 143), std::string(142, '_') + "\n");

    appendOutputRecord(path, OutputRecord{}, plain());
    // Growth by exactly one record line shows that the record is appended after the header and
    // that nothing already written is lost.
    EXPECT_EQ(meltro::test::read_file(path).size(), text.size() + outputRecordLine(OutputRecord{}, plain()).size());
}

}  // namespace
}  // namespace brelka
