// The interactive output file: header, column heading and record lines.
#include <gtest/gtest.h>

#include "interactive/interactive_output.h"
#include "interactive/output_form.h"
#include "support/test_files.h"

namespace brelka {
namespace {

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
    r.output = TransformPoint{502112.4567, 6950187.1, 56, 0.04, 0.05, 1, 0};
    EXPECT_EQ(outputRecordLine(r, s),
              std::string(9, ' ') + "       502000.000      6950000.000" + "  AGD    56  " +
                  "       502112.457      6950187.100" + "  GDA94  56   " + "Peg 4" + std::string(20, ' ') + "   " +
                  "0.04   " + "0.05 \n");
}

TEST(InteractiveOutput, GeographicRecordSpellsOutPackedAngles) {
    UserSettings s = plain();
    s.ShowPtNum = 1;
    OutputRecord r;
    r.point_number = 17;
    r.input1 = 27.3;  // as typed: positive, although south
    r.input2 = 153.0;
    r.output = TransformPoint{-27.30154999999998, 153.0, 0, kNoAccuracy, kNoAccuracy, 1, 0};
    EXPECT_EQ(outputRecordLine(r, s), std::string("17       ") + "   27 30 00.00000" + "  153 00 00.00000" +
                                          "  AGD" + std::string(8, ' ') + "  -27 30 15.50000" +
                                          "  153 00 00.00000" + "  GDA94" + std::string(7, ' ') + "Peg 4" +
                                          std::string(23, ' ') + "---- " + "  ----\n");
}

TEST(InteractiveOutput, DecimalDegreesAndStationNames) {
    UserSettings s = plain();
    s.InputDMS = 2;
    s.OutputDMS = 2;
    s.AutoNameAllStations = 0;
    s.station_name = "A station name longer than 25";
    OutputRecord r;
    r.input1 = -27.5;
    r.input2 = 153.25;
    r.output = TransformPoint{-27.49, 153.251, 0, 0.123, 1.5, 1, 0};
    std::string line = outputRecordLine(r, s);
    EXPECT_EQ(line.substr(9, 34), "    -27.500000000    153.250000000");
    // The name widens its column rather than being cut.
    EXPECT_NE(line.find("A station name longer than 25   0.12   1.50 \n"), std::string::npos) << line;
    s.AddStationName = 0;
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
    EXPECT_EQ(text.rfind("///////////            Brelka Interactive Output File             ////////////////\n\nCreated:  ", 0), 0u);
    EXPECT_EQ(text.find("<< Date >>"), std::string::npos);
    EXPECT_NE(text.find(std::string(80, '/') + "\n\n\nPoint No   Input Lat/East"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 143), std::string(142, '_') + "\n");

    appendOutputRecord(path, OutputRecord{}, plain());
    EXPECT_EQ(meltro::test::read_file(path).size(), text.size() + outputRecordLine(OutputRecord{}, plain()).size());
}

}  // namespace
}  // namespace brelka
