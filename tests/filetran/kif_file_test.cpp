// KIF cadastral files through MELTRO_FileTran: the header lines and the
// coordinate system statement, the coordinate-system check, every record
// type with its pairs and columns, the extents written back into the
// coordinate-system record and the section headers, the conversion lines,
// and each way a file fails.
//
// Runs that keep the datum and stay geographic write every pair as it was
// read, so their outputs follow from their inputs by hand.  The runs
// through the real national grid are checked against an expectation built
// line by line from the exported point functions and the record formats,
// with the extents rewritten by line rather than by byte position.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "file_tran_run.h"
#include "meltro.h"

namespace {

using meltro::test::c_format;
using meltro::test::conversion_date_masked;
using meltro::test::FileTranRun;
using meltro::test::lines_of;

constexpr const char* kStatement = "  DATA IN ANS ON AGD66        EXTRACT 000001";

// A geographic pair as KIF files hold it: longitude, latitude positive south.
std::string geo(double longitude, double south_latitude) {
    return c_format("%15.10f%15.10f", longitude, south_latitude);
}

// `text` padded with spaces to `width` characters.
std::string padded(std::string text, std::size_t width) {
    text.resize(std::max(width, text.size()), ' ');
    return text;
}

// Eight header lines, line 9 and the records, each ended by a line end.
std::string kif(const std::vector<std::string>& records, const std::string& statement = kStatement) {
    std::string text;
    for (int i = 1; i <= 8; ++i) text += "HEADER LINE " + std::to_string(i) + "\n";
    text += statement + "\n";
    for (const std::string& record : records) text += record + "\n";
    return text;
}

// The eight header lines and line 9 as an AGD geographic output states it.
std::string agd_geographic_head() {
    std::string text;
    for (int i = 1; i <= 8; ++i) text += "HEADER LINE " + std::to_string(i) + "\n";
    return text + "  DATA IN AGD ON AGD84        EXTRACT 000001\n";
}

std::string closing_note(const std::string& from, const std::string& to, const std::string& grid) {
    return "* Converted by Meltro Ver 2.10 on <date> from " + from + " to " + to + " using the\n* following grid:\n* " +
           grid + "\n";
}

// AGD geographic in and out: no grid takes part, every pair is written as
// read.
void keep_agd_geographic(FileTranRecord& r) {
    r.input_datum = 0;
    r.input_coordinate_type = 0;
    r.output_datum = 0;
    r.output_zone = 0;
}

// ---------------------------------------------------------------------------
// Records, extents and the conversion line, the datum kept.

TEST(KifRecords, SectionHeadersKeepTheirOwnTextAndTakeTheirSectionsExtents) {
    FileTranRun run("kif", "kif");
    keep_agd_geographic(run.record);
    const std::string system = padded("   AGD84", 18);
    const std::string first_section = padded("SX  SECTION ONE", 18), second_section = padded("SX  SECTION TWO", 18);
    const std::vector<std::string> records = {
        system + geo(151, 21) + geo(152, 22),
        first_section + geo(153, 23) + geo(154, 24),
        padded("P  MARK 1", 18) + geo(153.1, 27.4),  // points do not widen the extents
        "OC000001" + geo(153.0, 27.5) + "  20.000  " + geo(153.01, 27.51),
        "PC000001" + geo(153.005, 27.505) + "  LOT 1",
        "TX  LOT 1 DP 1234",
        second_section + geo(155, 25) + geo(156, 26),
        "OC000002" + geo(152.9, 27.6) + "  20.000  " + geo(152.95, 27.45),
        "*E",
    };
    ASSERT_EQ(run.run(kif(records)), 1);

    // Extents: the south-west corner (smallest longitude, largest south
    // latitude), then the north-east corner.
    const std::string expected = agd_geographic_head() +
                                 padded("   AGD84", 18) + geo(152.9, 27.6) + geo(153.01, 27.45) + "\n" +
                                 first_section + geo(153.0, 27.51) + geo(153.01, 27.5) + "\n" + records[2] + "\n" +
                                 records[3] + "\n" + records[4] + "\n" + records[5] + "\n" + second_section +
                                 geo(152.9, 27.6) + geo(152.95, 27.45) + "\n" + records[7] + "\n" + "*E\n" +
                                 closing_note("AGD84", "AGD84", run.grid);
    EXPECT_EQ(conversion_date_masked(run.output()), expected);
    EXPECT_EQ(run.log(), "");
    EXPECT_EQ(run.record.status, ST_OK);
    // Every point is counted, those of the records rewritten with extents
    // too: 2 + 2 + 1 + 2 + 1 + 2 + 2.
    EXPECT_EQ(run.record.points_read, 12);
    EXPECT_EQ(run.record.points_transformed, 12);
    EXPECT_EQ(run.record.points_transformed_grid, 12);
}

// Geographic extents start at 0, 90 and 180 degrees; without "OC" or "PC"
// points they stay so.
TEST(KifRecords, ExtentsWithoutLinePointsKeepTheirStartingValues) {
    FileTranRun run("kif", "kif");
    keep_agd_geographic(run.record);
    ASSERT_EQ(run.run(kif({padded("   AGD84", 18) + geo(151, 21) + geo(152, 22), padded("SX  ONLY MARKS", 18) + geo(153, 23) + geo(154, 24),
                           padded("P  MARK 1", 18) + geo(153.1, 27.4), "*E"})),
              1);
    const std::string starting = geo(180, 0) + geo(0, 90);
    EXPECT_EQ(conversion_date_masked(run.output()),
              agd_geographic_head() + padded("   AGD84", 18) + starting + "\n" + padded("SX  ONLY MARKS", 18) + starting +
                  "\n" + padded("P  MARK 1", 18) + geo(153.1, 27.4) + "\n*E\n" + closing_note("AGD84", "AGD84", run.grid));
}

struct RecordCase {
    const char* name;
    std::string record;
    std::string written;
    int points;
};

class KifRecord : public ::testing::TestWithParam<RecordCase> {};

// One record after the coordinate-system record: its pairs read from their
// columns and written to theirs, a short line made up with spaces to reach
// them and nothing written past them.
TEST_P(KifRecord, PairsAreReadAndWrittenInTheirColumns) {
    const RecordCase& c = GetParam();
    FileTranRun run("kif", "kif");
    keep_agd_geographic(run.record);
    const std::string system = padded("   AGD84", 18) + geo(151, 21) + geo(152, 22);
    ASSERT_EQ(run.run(kif({system, c.record})), 1) << run.log();
    const std::vector<std::string> lines = lines_of(run.output());
    ASSERT_GE(lines.size(), 11u);
    EXPECT_EQ(lines[10], c.written);
    EXPECT_EQ(run.record.points_read, 2 + c.points);
    EXPECT_EQ(run.record.points_transformed, 2 + c.points);
}

INSTANTIATE_TEST_SUITE_P(
    Types, KifRecord,
    ::testing::Values(
        RecordCase{"PointInFreeFormatMadeUpToItsColumns", "P  MARK 1         153.25 27.25",
                   padded("P  MARK 1", 18) + geo(153.25, 27.25), 1},
        RecordCase{"SurveyMarkBeyondItsColumnsIsKept", padded("SH MARK 2", 18) + geo(153.1, 27.1) + " AHD 12.5",
                   padded("SH MARK 2", 18) + geo(153.1, 27.1) + " AHD 12.5", 1},
        RecordCase{"OtherPointAsType", "OP RM 3            153.5     27.5",
                   padded("OP RM 3", 18) + geo(153.5, 27.5), 1},
        // 78 characters with the line end: the second pair is read, and
        // written over columns 49 to 78, one beyond the line.
        RecordCase{"LineOf78CharactersHasTwoPoints",
                   "OC000001" + geo(153.0, 27.5) + "  20.000  " + padded(" 153.01 27.51", 29),
                   "OC000001" + geo(153.0, 27.5) + "  20.000  " + geo(153.01, 27.51), 2},
        // 77 characters with the line end: the first pair alone.
        RecordCase{"LineOf77CharactersHasOnePoint",
                   "OC000002" + geo(153.0, 27.5) + "  20.000  " + padded(" 153.01 27.51", 28),
                   "OC000002" + geo(153.0, 27.5) + "  20.000  " + padded(" 153.01 27.51", 28), 1},
        RecordCase{"ParcelCentroid", "PC000001" + padded("      153.005 27.505", 30) + "  LOT 1 DP 1234",
                   "PC000001" + geo(153.005, 27.505) + "  LOT 1 DP 1234", 1},
        RecordCase{"CrossReferenceWithBothPairs",
                   "XM000001" + padded(" 153.1 27.1", 30) + "  CONN    " + padded("      153.2  27.3", 29),
                   "XM000001" + geo(153.1, 27.1) + "  CONN    " + geo(153.2, 27.3), 2},
        // A blank pair is no point.
        RecordCase{"CrossReferenceWithoutItsFirstPair",
                   "XM000002" + std::string(30, ' ') + "  CONN    " + geo(153.2, 27.3),
                   "XM000002" + std::string(30, ' ') + "  CONN    " + geo(153.2, 27.3), 1},
        RecordCase{"CrossReferenceWithoutItsSecondPair",
                   "XM000003" + geo(153.1, 27.1) + "  CONN    " + std::string(30, ' '),
                   "XM000003" + geo(153.1, 27.1) + "  CONN    " + std::string(30, ' '), 1},
        RecordCase{"EndRecordIsCopied", "*E", "*E", 0},
        RecordCase{"OtherRecordsAreCopied", "TX  LOT 12 153.0 27.0", "TX  LOT 12 153.0 27.0", 0}),
    [](const ::testing::TestParamInfo<RecordCase>& test) { return std::string(test.param.name); });

// A coordinate-system record and a section header in free format, shorter
// than the 78 columns written back: each is made up to 78 columns, so the
// rewrite covers its own line and nothing of the next.
TEST(KifRecords, ShortCoordinateSystemAndSectionRecordsAreMadeUpToTheirRewrittenColumns) {
    FileTranRun run("kif", "kif");
    keep_agd_geographic(run.record);
    ASSERT_EQ(run.run(kif({"   AGD84          151 21 152 22", "SX  S1            153 23 154 24",
                           "OC000001 153.0 27.5", "SX  S2            155 25 156 26", "PC000001 152.5 27.0", "*E"})),
              1);
    EXPECT_EQ(conversion_date_masked(run.output()),
              agd_geographic_head() + padded("   AGD84", 18) + geo(152.5, 27.5) + geo(153.0, 27.0) + "\n" +
                  padded("SX  S1", 18) + geo(153.0, 27.5) + geo(153.0, 27.5) + "\n" + "OC000001" + geo(153.0, 27.5) +
                  "\n" + padded("SX  S2", 18) + geo(152.5, 27.0) + geo(152.5, 27.0) + "\n" + "PC000001" +
                  geo(152.5, 27.0) + "\n*E\n" + closing_note("AGD84", "AGD84", run.grid));
}

// Lines ending in CR LF are read as lines ending in a line end, so the
// output - and the places its extents are written back to - are those of
// the same file with plain line ends; so are they after a header.
TEST(KifRecords, WindowsLineEndsAndAHeaderLeaveTheRewrittenPlacesRight) {
    const std::string unix_text =
        kif({padded("   AGD84", 18) + geo(151, 21) + geo(152, 22), padded("SX  S1", 18) + geo(153, 23) + geo(154, 24),
             "OC000001" + geo(153.0, 27.5) + "  20.000  " + geo(153.01, 27.51), padded("SX  S2", 18) + geo(155, 25) + geo(156, 26),
             "PC000001" + geo(152.5, 27.0), "*E"});
    std::string windows_text;
    for (const char c : unix_text) windows_text += c == '\n' ? std::string("\r\n") : std::string(1, c);

    FileTranRun unix_run("kif", "kif"), windows_run("kif", "kif"), header_run("kif", "txt");
    for (FileTranRun* run : {&unix_run, &windows_run, &header_run}) keep_agd_geographic(run->record);
    ASSERT_EQ(unix_run.run(unix_text), 1);
    ASSERT_EQ(windows_run.run(windows_text), 1);
    ASSERT_EQ(header_run.run(unix_text, 1), 1);

    const std::string output = conversion_date_masked(unix_run.output());
    EXPECT_NE(output.find(padded("SX  S1", 18) + geo(153.0, 27.51) + geo(153.01, 27.5) + "\n"), std::string::npos);
    EXPECT_EQ(conversion_date_masked(windows_run.output()), output);
    EXPECT_EQ(windows_run.output().find('\r'), std::string::npos);
    EXPECT_EQ(conversion_date_masked(meltro::test::records_after_header(header_run.output())), output);
    EXPECT_EQ(windows_run.record.points_transformed, unix_run.record.points_transformed);
}

// Map grid extents start from the largest and smallest numbers a double
// holds (near enough).  A file without "OC" or "PC" points keeps them, and
// the 30 columns of a pair hold only the first digits of the largest: the
// text is cut to its columns, and the next line stays whole.
TEST(KifRecords, MapGridStartingExtentsAreCutToTheirColumns) {
    FileTranRun run("kif", "kif");
    run.record.input_datum = 0;
    run.record.input_coordinate_type = 1;
    run.record.output_datum = 0;
    run.record.output_zone = 56;
    const std::string mark = padded("P  M1", 18) + "     500050.000    6960050.000";
    ASSERT_EQ(run.run(kif({"   AMG84 56       500000.000 6960000.000 500100.000 6960100.000",
                           "SX  S1            500000.000 6960000.000 500100.000 6960100.000", mark, "*E"})),
              1);
    const std::string starting = c_format("%15.3f%15.3f", 1.797e308, 1.797e308).substr(0, 30) +
                                 c_format("%15.3f%15.3f", 2.225e-308, 2.225e-308);
    const std::vector<std::string> lines = lines_of(run.output());
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[9], "   AMG84 56       " + starting);
    EXPECT_EQ(lines[10], padded("SX  S1", 18) + starting);
    EXPECT_EQ(lines[12], "*E");
    // The mark comes back from the map grid to within a millimetre.
    double easting = 0, northing = 0;
    ASSERT_EQ(std::sscanf(lines[11].c_str() + 18, "%lf %lf", &easting, &northing), 2);
    EXPECT_NEAR(easting, 500050.0, 0.0011);
    EXPECT_NEAR(northing, 6960050.0, 0.0011);
}

// The byte offset counts the bytes of the file, its CR LF line ends two
// each; the progress ends at 0.
TEST(KifRecords, ProgressEndsWithTheWholeFileRead) {
    FileTranRun run("kif", "kif");
    keep_agd_geographic(run.record);
    std::string input;
    for (const char c : kif({padded("   AGD84", 18) + geo(153.0, 27.5) + geo(153.1, 27.4), "*E"}))
        input += c == '\n' ? std::string("\r\n") : std::string(1, c);
    MELTRO_SetByteOffset();
    ASSERT_EQ(run.run(input), 1);
    EXPECT_EQ(MELTRO_GetByteOffset(), static_cast<int32_t>(input.size()));
    EXPECT_EQ(MELTRO_ReturnFileProgress(), 0);
}

// A KIF line is one record however long: header lines are copied whole,
// the statement keeps the rest of line 9, and a long record keeps its tail
// unchanged after its transformed columns; no tail is read as a record.
TEST(KifRecords, LongLinesAreCopiedWholeAndReadOnce) {
    FileTranRun run("kif", "kif");
    keep_agd_geographic(run.record);
    std::string input;
    for (int i = 1; i <= 8; ++i) input += (i == 3 ? "HEADER " + std::string(5000, 'h') : "HEADER LINE " + std::to_string(i)) + "\n";
    const std::string statement_rest = " EXTRACT" + std::string(2000, 'e');
    input += "  DATA IN AGD ON AGD84        " + statement_rest + "\n";
    // A tail that, read as a record of its own, would be a point record.
    const std::string tail = std::string(149 - 48, ' ') + "P  MARK 2         " + geo(100.0, 10.0) + std::string(300, ' ');
    input += padded("   AGD84", 18) + geo(153.0, 27.5) + geo(153.1, 27.4) + "\n";
    input += padded("P  MARK 1", 18) + geo(153.1, 27.4) + tail + "\n*E\n";
    ASSERT_EQ(run.run(input), 1);
    EXPECT_EQ(run.record.points_read, 3);
    std::string expected;
    for (int i = 1; i <= 8; ++i) expected += (i == 3 ? "HEADER " + std::string(5000, 'h') : "HEADER LINE " + std::to_string(i)) + "\n";
    expected += "  DATA IN AGD ON AGD84        " + statement_rest + "\n";
    expected += padded("   AGD84", 18) + geo(180, 0) + geo(0, 90) + "\n";
    expected += padded("P  MARK 1", 18) + geo(153.1, 27.4) + tail + "\n*E\n";
    EXPECT_EQ(conversion_date_masked(run.output()), expected + closing_note("AGD84", "AGD84", run.grid));
}

// ---------------------------------------------------------------------------
// The header lines and the coordinate system.

struct StatementCase {
    const char* name;
    std::string line9;        // absent when empty and `lines` < 9
    std::string written;      // line 9 as written
};

class KifStatement : public ::testing::TestWithParam<StatementCase> {};

TEST_P(KifStatement, NamesTheOutputSystemInItsFirstThirtyCharacters) {
    const StatementCase& c = GetParam();
    FileTranRun run("kif", "kif");
    keep_agd_geographic(run.record);
    ASSERT_EQ(run.run(kif({padded("   AGD84", 18) + geo(153, 27) + geo(153, 27), "*E"}, c.line9)), 1);
    EXPECT_EQ(lines_of(run.output())[8], c.written);
}

INSTANTIATE_TEST_SUITE_P(
    Line9, KifStatement,
    ::testing::Values(StatementCase{"Short", "  DATA IN AMG", "  DATA IN AGD ON AGD84        "},
                      StatementCase{"ThirtyCharacters", "  DATA IN ANS ON AGD66        ",
                                    "  DATA IN AGD ON AGD84        "},
                      StatementCase{"RestKeptFromColumn31", "  DATA IN ANS ON AGD66        ZONE 56 AND MORE",
                                    "  DATA IN AGD ON AGD84        ZONE 56 AND MORE"},
                      StatementCase{"Empty", "", "  DATA IN AGD ON AGD84        "}),
    [](const ::testing::TestParamInfo<StatementCase>& test) { return std::string(test.param.name); });

// The output system and datum names of line 9, the coordinate-system
// record and the conversion line, for each output.
struct NamesCase {
    int output_datum, output_zone;
    const char* statement;   // line 9's first 30 characters
    const char* system;      // columns 4 on of the coordinate-system record
    const char* to;
};

class KifNames : public ::testing::TestWithParam<NamesCase> {};

TEST_P(KifNames, FollowTheOutputDatumAndZone) {
    const NamesCase& c = GetParam();
    FileTranRun run("kif", "kif");
    keep_agd_geographic(run.record);
    run.record.output_datum = c.output_datum;
    run.record.output_zone = c.output_zone;
    ASSERT_EQ(run.run(kif({padded("   AGD84", 18) + geo(153.0, 27.5) + geo(153.1, 27.4), "*E"})), 1) << run.log();
    const std::vector<std::string> lines = lines_of(conversion_date_masked(run.output()));
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[8], std::string(c.statement) + "EXTRACT 000001");
    EXPECT_EQ(lines[9].substr(0, 18), std::string("   ") + c.system);
    EXPECT_EQ(lines[11], std::string("* Converted by Meltro Ver 2.10 on <date> from AGD84 to ") + c.to + " using the");
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, KifNames,
    ::testing::Values(NamesCase{0, 0, "  DATA IN AGD ON AGD84        ", "AGD84          ", "AGD84"},
                      NamesCase{0, 56, "  DATA IN AMG ON AGD84        ", "AMG84 56       ", "AMG84"},
                      NamesCase{1, 0, "  DATA IN GDA ON GDA94        ", "GDA94          ", "GDA94"},
                      NamesCase{1, 55, "  DATA IN MGA ON GDA94        ", "MGA94 55       ", "MGA94"},
                      // Any zone other than 47 to 58 is map grid output in
                      // each point's own zone: the record names the zone
                      // of its first point (153 E lies in zone 56).
                      NamesCase{1, 1, "  DATA IN MGA ON GDA94        ", "MGA94 56       ", "MGA94"},
                      NamesCase{0, -1, "  DATA IN AMG ON AGD84        ", "AMG84 56       ", "AMG84"}));

// The zone of a map grid file is read from its first coordinate-system
// record into the record's input coordinate type, where it stays; a zone
// of 0 reads every later point as geographic.
TEST(KifCoordinateSystem, TheFirstRecordsZoneStaysInTheCallersRecord) {
    FileTranRun run("kif", "kif");
    run.record.input_datum = 0;
    run.record.input_coordinate_type = 1;
    run.record.output_datum = 0;
    run.record.output_zone = 0;
    ASSERT_EQ(run.run(kif({"   AMG84 0        153.0 27.5 153.1 27.6", padded("P  MARK 1", 18) + geo(153.2, 27.7),
                           "*E"})),
              1)
        << run.log();
    EXPECT_EQ(run.record.input_coordinate_type, 0);
    const std::vector<std::string> lines = lines_of(run.output());
    EXPECT_EQ(lines[9], padded("   AGD84   ", 18) + geo(180, 0) + geo(0, 90));
    EXPECT_EQ(lines[10], padded("P  MARK 1", 18) + geo(153.2, 27.7));
    // The conversion names the system the caller gave.
    EXPECT_NE(run.output().find(" from AMG84 to AGD84 using the\n"), std::string::npos);

    FileTranRun zone56("kif", "kif");
    zone56.record.input_datum = 0;
    zone56.record.input_coordinate_type = 1;
    zone56.record.output_datum = 0;
    zone56.record.output_zone = 56;
    ASSERT_EQ(zone56.run(kif({"   AMG84 56       500000.000 6960000.000 500100.000 6960100.000",
                              "SX  S1            500000.000 6960000.000 500100.000 6960100.000", "*E"})),
              1)
        << zone56.log();
    EXPECT_EQ(zone56.record.input_coordinate_type, 56);
    EXPECT_EQ(zone56.record.points_transformed, 4);
}

// An obsolete 12-byte grid kept open reports -2 as its index result; the
// file is transformed all the same.
TEST(KifCoordinateSystem, AnObsoleteGridKeptOpenIsNoFailure) {
    FileTranRun run("kif", "kif");
    keep_agd_geographic(run.record);
    run.grid = meltro::test::shared_grid("A66_National_13_09_01_12byte.gsb");
    int32_t status = 0;
    MELTRO_CreateGridIndex(run.grid.c_str(), "gsb", &status);
    ASSERT_EQ(status, ST_OBSOLETE_GRID);
    EXPECT_EQ(run.run(kif({padded("   AGD84", 18) + geo(153.0, 27.5) + geo(153.1, 27.4), "*E"})), 1);
    EXPECT_EQ(run.record.status, ST_OK);
    EXPECT_EQ(run.record.points_transformed, 2);
    EXPECT_EQ(run.log(), "");
}

// ---------------------------------------------------------------------------
// The failures of a KIF file: result 0, the status, the output, the log.

// One pair through the exported point functions, as the output writes it.
std::string transformed_pair(double longitude, double south_latitude, const std::string& grid) {
    TransformPoint p{-south_latitude, longitude, 0.0, 0.0, 0.0, 0, 0};
    MELTRO_PointTran(grid.c_str(), "gsb", &p);
    EXPECT_EQ(p.status, ST_OK);
    return geo(p.coordinate2, -p.coordinate1);
}

struct FailureCase {
    const char* name;
    int input_coordinate_type;
    std::vector<std::string> records;
    int status;
    std::size_t records_before;   // records before the one that fails
    bool with_record;             // the message quotes the failing record
    const char* message;
};

class KifFailure : public ::testing::TestWithParam<FailureCase> {};

// A KIF file is all or nothing: a failed file leaves no output, and an
// output of an earlier run stays as it was.
TEST_P(KifFailure, EndsTheFileWithItsStatus) {
    const FailureCase& c = GetParam();
    for (const bool earlier_output : {false, true}) {
        SCOPED_TRACE(earlier_output ? "an earlier output" : "no earlier output");
        FileTranRun run("kif", "kif");
        run.record.input_coordinate_type = c.input_coordinate_type;  // AGD to GDA94, geographic
        if (earlier_output) meltro::test::write_file(run.output_path(), "an earlier output\n");
        EXPECT_EQ(run.run(kif(c.records)), 0);
        EXPECT_EQ(run.record.status, c.status);
        if (earlier_output) EXPECT_EQ(run.output(), "an earlier output\n");
        else EXPECT_FALSE(std::filesystem::exists(run.output_path()));
        const std::string failing = c.records.empty() ? "" : c.records[c.records_before] + "\n";
        EXPECT_EQ(run.log(), c.with_record ? c_format(c.message, failing.c_str()) : std::string(c.message));
    }
}

const std::string kGoodSystem = padded("   AGD84", 18) + geo(153.0, 27.5) + geo(153.1, 27.4);

INSTANTIATE_TEST_SUITE_P(
    Table, KifFailure,
    ::testing::Values(
        FailureCase{"FewerThanTenLines", 0, {}, ST_KIF_UNKNOWN, 0, false,
                    "The coordinate system parameters could not be determined from the specified KIF file.\n"},
        FailureCase{"UnknownSystem", 0, {padded("   XYZ99", 18) + geo(153.0, 27.5) + geo(153.1, 27.4), "*E"},
                    ST_KIF_UNKNOWN, 0, false,
                    "The coordinate system parameters could not be determined from the specified KIF file.\n"},
        FailureCase{"MapGridFileWithGeographicSettings", 0, {"   AMG84 56       500000.000 6960000.000", "*E"},
                    ST_KIF_MISMATCH, 0, false,
                    "The coordinate system parameters do not match the format of the specified KIF file.\n"},
        FailureCase{"OldMapGridLetterWithGeographicSettings", 0, {"   AMG66A56       500000.000 6960000.000", "*E"},
                    ST_KIF_MISMATCH, 0, false,
                    "The coordinate system parameters do not match the format of the specified KIF file.\n"},
        FailureCase{"GeographicFileWithMapGridSettings", 1, {kGoodSystem, "*E"}, ST_KIF_MISMATCH, 0, false,
                    "The coordinate system parameters do not match the format of the specified KIF file.\n"},
        FailureCase{"GdaFileWithAgdSettings", 0, {padded("   GDA94", 18) + geo(153.0, 27.5) + geo(153.1, 27.4), "*E"},
                    ST_KIF_MISMATCH, 0, false,
                    "The coordinate system parameters do not match the format of the specified KIF file.\n"},
        FailureCase{"UnreadablePair", 0, {kGoodSystem, "P  MARK 1         153.1 SOUTH", "*E"}, ST_NOT_EXTRACTED, 1,
                    true, "The required data could not be extracted from the following record:\n>>    %s\n"},
        FailureCase{"CoordinateSystemRecordWithoutItsSecondPair", 0, {padded("   AGD84", 18) + geo(153.0, 27.5), "*E"},
                    ST_NOT_EXTRACTED, 0, true,
                    "The required data could not be extracted from the following record:\n>>    %s\n"},
        FailureCase{"LineWithoutItsFirstPair", 0,
                    {kGoodSystem, "OC000001" + std::string(30, ' ') + "  20.000  " + geo(153.2, 27.3), "*E"},
                    ST_NOT_EXTRACTED, 1, true,
                    "The required data could not be extracted from the following record:\n>>    %s\n"},
        FailureCase{"PointOutsideTheGrid", 0, {kGoodSystem, padded("P  CORAL SEA", 18) + geo(162.0, 20.0), "*E"},
                    ST_OUTSIDE_GRID, 1, true,
                    "The point lies outside the extents of the distortion grid:\n>>    %s\n"},
        // A point beyond the area of use of AGD (here in the Indian Ocean,
        // west of 109 E) is no AGD position: the file stops at it.
        FailureCase{"PointOutsideTheAreaOfUse", 0, {kGoodSystem, padded("P  COCOS", 18) + geo(100.0, 10.0), "*E"},
                    ST_NOT_NUMERIC, 1, true,
                    "The following record does not contain valid numeric input:\n>>    %s\n"}),
    [](const ::testing::TestParamInfo<FailureCase>& test) { return std::string(test.param.name); });

// An extract whose line 10 starts with "*" holds no data: it is copied with
// line 9 changed and a short conversion line appended, which starts a line
// of its own even after a last line without a line end.
TEST(KifFailures, AnExtractWithoutDataIsCopiedWithTheShortConversionLine) {
    for (const std::string last_end : {"\n", ""}) {
        FileTranRun run("kif", "kif");
        std::string input = kif({"* NO DATA IN THIS EXTRACT", "TX  NOTHING"});
        input.resize(input.size() - 1);
        input += last_end;
        EXPECT_EQ(run.run(input), 0);
        EXPECT_EQ(run.record.status, ST_DCDB_EMPTY);
        std::string expected;
        for (int i = 1; i <= 8; ++i) expected += "HEADER LINE " + std::to_string(i) + "\n";
        expected += "  DATA IN GDA ON GDA94        EXTRACT 000001\n* NO DATA IN THIS EXTRACT\nTX  NOTHING\n"
                    "* Converted by Meltro Ver 2.10 on <date> from AGD84 to GDA94\n";
        EXPECT_EQ(conversion_date_masked(run.output()), expected);
        EXPECT_EQ(run.log(), "The DCDB extract \"transformed.kif\" contains no data. \n"
                             "The contents have been copied to the output file.\n");
        EXPECT_EQ(run.record.points_read, 0);
    }
}

// ---------------------------------------------------------------------------
// Sample extracts through the real national grid.

struct SampleCase {
    const char* name;
    const char* sample;
    int input_datum, input_coordinate_type, output_datum, output_zone;
};

struct Extents {
    double largest_x, largest_y, smallest_x, smallest_y;
    void widen(double x, double y) {
        largest_x = std::max(largest_x, x);
        largest_y = std::max(largest_y, y);
        smallest_x = std::min(smallest_x, x);
        smallest_y = std::min(smallest_y, y);
    }
    void widen(const Extents& e) {
        largest_x = std::max(largest_x, e.largest_x);
        largest_y = std::max(largest_y, e.largest_y);
        smallest_x = std::min(smallest_x, e.smallest_x);
        smallest_y = std::min(smallest_y, e.smallest_y);
    }
};

const char* system_name(int datum, bool grid) {
    return datum == 1 ? (grid ? "MGA94" : "GDA94") : (grid ? "AMG84" : "AGD84");
}

// The output a sample should give, line by line.
std::string expected_kif(const std::string& input, const SampleCase& c, const std::string& grid, int& points) {
    const bool grid_output = c.output_zone != 0;
    const std::vector<std::string> in = lines_of(input);
    std::vector<std::string> out(in.begin(), in.begin() + 8);
    const char* const output_system = system_name(c.output_datum, grid_output);
    out.push_back(c_format("  DATA IN %.3s ON %s        ", output_system, c.output_datum == 1 ? "GDA94" : "AGD84") +
                  in[8].substr(30));
    int zone = 0;
    if (c.input_coordinate_type != 0) {
        EXPECT_EQ(std::sscanf(in[9].c_str() + 9, "%d", &zone), 1);
    }

    auto put = [](std::string& line, std::size_t column, const std::string& text) {
        if (line.size() < column - 1 + text.size()) line.resize(column - 1 + text.size(), ' ');
        line.replace(column - 1, text.size(), text);
    };
    auto pair_text = [&](double a, double b) {
        return grid_output ? c_format("%15.3f%15.3f", a, b) : c_format("%15.10f%15.10f", a, b);
    };
    auto extents_text = [&](const Extents& e) {
        return grid_output ? pair_text(e.smallest_x, e.smallest_y) + pair_text(e.largest_x, e.largest_y)
                           : pair_text(e.smallest_y, e.largest_x) + pair_text(e.largest_y, e.smallest_x);
    };
    const Extents first = grid_output ? Extents{2.225e-308, 2.225e-308, 1.797e308, 1.797e308} : Extents{0, 0, 90, 180};
    const Extents later = grid_output ? Extents{0, 0, 10000000, 10000000} : Extents{0, 0, 90, 180};
    Extents file = first, section = first;
    std::size_t section_line = 0;

    for (std::size_t i = 9; i < in.size(); ++i) {
        std::string line = in[i];
        const std::string type = line.substr(0, 2);
        struct Pair {
            double a, b;
            std::size_t column;
        };
        std::vector<Pair> pairs;
        auto scan = [&](const std::string& text, std::size_t column, bool may_be_blank) {
            if (may_be_blank && text.find_first_not_of(' ') == std::string::npos) return;
            double a = 0, b = 0;
            EXPECT_EQ(std::sscanf(text.c_str(), "%lf %lf", &a, &b), 2) << line;
            pairs.push_back({a, b, column});
        };
        if (type == "  " || type == "SX") {
            double n[4];
            const bool with_zone = i == 9 && c.input_coordinate_type != 0;
            EXPECT_EQ(std::sscanf(line.c_str() + (with_zone ? 9 : 18), with_zone ? "%*d %lf %lf %lf %lf" : "%lf %lf %lf %lf",
                                  &n[0], &n[1], &n[2], &n[3]),
                      4);
            pairs = {{n[0], n[1], 19}, {n[2], n[3], 49}};
        } else if (type == "P " || type == "SH" || type == "OP") {
            scan(line.substr(18, 30), 19, false);
        } else if (type == "OC" || type == "PC" || type == "XM") {
            scan(line.substr(8, 30), 9, type == "XM");
            if (line.size() + 1 >= 78) scan(line.substr(49), 49, type == "XM");
        }
        for (std::size_t k = 0; k < pairs.size(); ++k) {
            TransformPoint p{};
            p.datum = c.input_datum;
            if (zone != 0) {
                p.coordinate1 = pairs[k].a;
                p.coordinate2 = pairs[k].b;
                p.coordinate3 = zone;
                MELTRO_GridtoGeo(&p);
            } else {
                p.coordinate1 = -pairs[k].b;
                p.coordinate2 = pairs[k].a;
            }
            MELTRO_PointTran(grid.c_str(), "gsb", &p);
            EXPECT_EQ(p.status, ST_OK) << line;
            double x = -p.coordinate1, y = p.coordinate2;
            int output_zone_of_point = 0;
            if (grid_output) {
                p.coordinate3 = c.output_zone;
                p.datum = c.output_datum;
                MELTRO_GeotoGrid(&p);
                x = p.coordinate1;
                y = p.coordinate2;
                output_zone_of_point = static_cast<int>(p.coordinate3);
            }
            ++points;
            if (type == "  " && k == 0) {
                put(line, 4, grid_output ? c_format("%s %d", output_system, output_zone_of_point) : c_format("%s   ", output_system));
            }
            put(line, pairs[k].column, grid_output ? pair_text(x, y) : pair_text(y, x));
            if (type == "OC" || type == "PC") section.widen(x, y);
        }
        out.push_back(line);
        if (type == "SX") {
            if (section_line != 0) {
                file.widen(section);
                put(out[section_line], 19, extents_text(section));
                section = later;
            }
            section_line = out.size() - 1;
        } else if (type == "*E") {
            if (section_line != 0) put(out[section_line], 19, extents_text(section));
            file.widen(section);
        }
    }
    put(out[9], 19, extents_text(file));

    std::string text;
    for (const std::string& line : out) text += line + "\n";
    return text + closing_note(system_name(c.input_datum, c.input_coordinate_type != 0), output_system, grid);
}

class KifSample : public ::testing::TestWithParam<SampleCase> {};

TEST_P(KifSample, TransformsEveryPairAndRewritesTheExtents) {
    const SampleCase& c = GetParam();
    FileTranRun run("kif", "kif");
    run.record.input_datum = c.input_datum;
    run.record.input_coordinate_type = c.input_coordinate_type;
    run.record.output_datum = c.output_datum;
    run.record.output_zone = c.output_zone;
    const std::string input = meltro::test::sample(c.sample);
    int points = 0;
    const std::string expected = expected_kif(input, c, run.grid, points);

    ASSERT_EQ(run.run(input), 1) << run.log();
    EXPECT_EQ(conversion_date_masked(run.output()), expected);
    EXPECT_EQ(run.log(), "");
    EXPECT_EQ(run.record.status, ST_OK);
    EXPECT_EQ(run.record.points_read, points);
    EXPECT_EQ(run.record.points_transformed, points);
    EXPECT_EQ(run.record.points_transformed_grid, points);
    EXPECT_GT(points, 30);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, KifSample,
    ::testing::Values(SampleCase{"Amg66Zone56ToMga94", "cadastre_amg66_zone56.kif", 0, 1, 1, 56},
                      SampleCase{"Amg66Zone56ToGda94Geographic", "cadastre_amg66_zone56.kif", 0, 1, 1, 0},
                      SampleCase{"Agd66GeographicToGda94", "cadastre_agd66_geographic.kif", 0, 0, 1, 0},
                      SampleCase{"Agd66GeographicToMga94OwnZone", "cadastre_agd66_geographic.kif", 0, 0, 1, 1},
                      SampleCase{"Mga94Zone55ToAmg", "cadastre_mga94_zone55.kif", 1, 1, 0, 55}),
    [](const ::testing::TestParamInfo<SampleCase>& test) { return std::string(test.param.name); });

}  // namespace
