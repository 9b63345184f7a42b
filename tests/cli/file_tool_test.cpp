// meltro file, run as a user runs it, on the sample files and on small files
// written here.  Transformed coordinates are checked against `meltro point`
// for the same points (the point command interpolates through the grid
// functions, not through the file engine), and against the library's
// 7-parameter functions for the point outside the grid.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "meltro.h"
#include "run_tool.h"
#include "support/output_replacement.h"
#include "sample_stations.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;
using namespace meltro::test;

// The folder comes from a macro set by the build, so the tests do not depend on the directory they
// are started in.
const std::string kSamples = MELTRO_SAMPLES_DIR;

// Removes spaces at both ends and no other white space. For "  27 " the first other character is
// at 2 and the last at 3, so 3 - 2 + 1 = 2 characters remain.
std::string trimmed(std::string text) {
    const auto first = text.find_first_not_of(' ');
    // A text of nothing but spaces has no first character to cut from, and substr would throw on
    // that position.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The value after a label of `meltro point`'s output, and its accuracy.
std::pair<std::string, std::string> point_value(const std::string& out, const std::string& label) {
    for (const std::string& line : lines_of(out)) {
        // Searching backwards from position 0 can match only at the start of the line, which makes
        // this a prefix test. Leading spaces in a label therefore count.
        if (line.rfind(label, 0) != 0) continue;
        const std::string rest = line.substr(label.size());
        const auto mark = rest.find("+/-");
        const std::string accuracy = trimmed(rest.substr(mark + 3));
        // The point command prints a missing accuracy as "----" and the points files print it as
        // "--", so it is translated here. Otherwise the number up to the first space is kept,
        // without what follows it.
        return {trimmed(rest.substr(0, mark)), accuracy == "----" ? "--" : accuracy.substr(0, accuracy.find(' '))};
    }
    // The failure is recorded and empty texts are returned, so the caller's comparisons still run
    // and show what was expected.
    ADD_FAILURE() << "no " << label << " in " << out;
    return {};
}

// A counted line of the summary: "Points read:    9".
long long summary_count(const std::string& out, const std::string& label) {
    // The first line that starts with the label counts. std::stoll skips the spaces before the
    // number and stops after its digits, so a remark behind the count does no harm.
    for (const std::string& line : lines_of(out))
        if (line.rfind(label, 0) == 0) return std::stoll(line.substr(label.size()));
    ADD_FAILURE() << "no " << label << " in " << out;
    // No count can be negative, so a missing label cannot pass for a real result.
    return -1;
}

// googletest builds a new object of this class for each test, so each gets a temporary folder of
// its own and files such as stations_in.dat cannot clash.
class SampleFiles : public ::testing::Test {
protected:
    TempDir dir;
    std::string grid = shared_grid("A66_National_13_09_01.gsb");
};

// Each input record is also sent through the point command, and the two results are compared as
// text. A difference in the last printed digit is enough to fail.
TEST_F(SampleFiles, FormattedTextToGda94MatchesThePointCommandColumnForColumn) {
    const std::string input = write_sample_stations(dir, "agd66_stations.dat", "stations_in.dat");
    const std::string output = dir.file("stations.dat");
    const ToolRun run = run_meltro({"file", "--grid", grid, "--params", "national-agd66", input, output});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(summary_count(run.out, "Points read:"), 9);
    EXPECT_EQ(summary_count(run.out, "Points transformed:"), 9);
    // Eight points by the grid and one by the parameter set add up to the nine transformed. The
    // label begins with two spaces, which the prefix match needs.
    EXPECT_EQ(summary_count(run.out, "  with the distortion grid:"), 8);
    EXPECT_EQ(summary_count(run.out, "  with the 7-parameter set:"), 1);
    EXPECT_EQ(summary_count(run.out, "Records not transformed:"), 0);
    EXPECT_NE(run.out.find("(AGD66 - GDA94 (National))"), std::string::npos) << run.out;

    const std::vector<std::string> in_lines = lines_of(read_file(input));
    const std::vector<std::string> out_lines = lines_of(read_file(output));
    // The loop uses one index for both lists, so unequal lengths must stop the test here.
    ASSERT_EQ(out_lines.size(), in_lines.size());
    for (std::size_t i = 0; i < in_lines.size(); ++i) {
        const std::string& in = in_lines[i];
        const std::string& out = out_lines[i];
        // Guards the fixed columns cut out below. The last field starts at 92 and asks for 7
        // characters, but substr stops at the end of the line, so 98 characters are enough.
        ASSERT_GE(out.size(), 98u) << out;
        // Station, mark type and description are carried; the datum label
        // names the output datum.
        EXPECT_EQ(out.substr(0, 11), in.substr(0, 11));
        EXPECT_EQ(out.substr(43, 9), in.substr(43, 9));
        EXPECT_EQ(out.substr(55, 4), " G94");
        EXPECT_EQ(out.substr(59, 26), in.substr(59, 26));
        // The coordinates go to the point command as the very text of the input columns, so both
        // commands start from the same digits. It runs once for each record.
        const ToolRun point = run_meltro({"point", "--grid", grid, "--params", "national-agd66",
                                          trimmed(in.substr(11, 16)), trimmed(in.substr(27, 16))});
        ASSERT_EQ(point.exit_status, 0) << point.err;
        const auto latitude = point_value(point.out, "Latitude:");
        const auto longitude = point_value(point.out, "Longitude:");
        // The padding of the columns is trimmed away, because only the digits have to agree with
        // the point command.
        EXPECT_EQ(trimmed(out.substr(11, 16)), latitude.first) << out;
        EXPECT_EQ(trimmed(out.substr(27, 16)), longitude.first) << out;
        EXPECT_EQ(trimmed(out.substr(85, 7)), latitude.second) << out;
        EXPECT_EQ(trimmed(out.substr(92, 7)), longitude.second) << out;
    }
}

// The same comparison with eastings and northings on both sides. Records are split at commas, so
// fields are found by position and not by column.
TEST_F(SampleFiles, MapGridToMapGridMatchesThePointCommand) {
    const std::string input = write_sample_stations(dir, "amg66_marks.csv", "marks_in.csv");
    const std::string output = dir.file("marks.csv");
    const ToolRun run = run_meltro({"file", "--grid", grid, "--in-coords", "grid", "--out-coords", "grid", input, output});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    const std::vector<std::string> in_lines = lines_of(read_file(input));
    const std::vector<std::string> out_lines = lines_of(read_file(output));
    ASSERT_EQ(out_lines.size(), in_lines.size());
    for (std::size_t i = 0; i < in_lines.size(); ++i) {
        std::vector<std::string> in_fields, out_fields;
        std::string field;
        std::istringstream a(in_lines[i]), b(out_lines[i]);
        while (std::getline(a, field, ',')) in_fields.push_back(trimmed(field));
        while (std::getline(b, field, ',')) out_fields.push_back(trimmed(field));
        // A record with fewer fields would make the indexes below run past the end of the vector.
        ASSERT_EQ(out_fields.size(), 9u) << out_lines[i];
        // Fields 1, 2 and 4 of the input are easting, northing and zone. The zone has to go along,
        // because an easting and northing repeat from zone to zone.
        const ToolRun point = run_meltro({"point", "--grid", grid, "--grid-coords", "--out-coords", "grid",
                                          in_fields[1], in_fields[2], in_fields[4]});
        ASSERT_EQ(point.exit_status, 0) << point.err;
        EXPECT_EQ(out_fields[0], in_fields[0]);
        EXPECT_EQ(out_fields[1], point_value(point.out, "Easting:").first);
        EXPECT_EQ(out_fields[2], point_value(point.out, "Northing:").first);
        // The zone is compared too, since the same easting and northing in another zone would be a
        // different place.
        EXPECT_EQ(out_fields[4], point_value(point.out, "Zone:").first);
        EXPECT_EQ(out_fields[5], "G94");
        // Easting's accuracy first, as the point command pairs them.
        EXPECT_EQ(out_fields[7], point_value(point.out, "Easting:").second);
        EXPECT_EQ(out_fields[8], point_value(point.out, "Northing:").second);
    }
}

// The last sample station lies outside the grid, so the tool falls back on the 7-parameter set.
// The expected position is worked out here with the library's own steps and compared with both the
// output and the log.
TEST_F(SampleFiles, ThePointOutsideTheGridIsMovedByTheChosenSetAndLogged) {
    const std::string input = write_sample_stations(dir, "agd66_stations.csv", "stations_in.csv");
    const std::string output = dir.file("stations.csv");
    const std::string log = dir.file("run.log");
    const ToolRun run = run_meltro({"file", "--grid", grid, "--params", "tas", "--in-format", "dms", "--out-format",
                                    "deg", "--log", log, input, output});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    // The station outside the grid is the last record of the sample, and the name check below
    // stops the test if that changes.
    const std::string last = lines_of(read_file(output)).back();
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(last);
    while (std::getline(in, field, ',')) fields.push_back(trimmed(field));
    ASSERT_EQ(fields[0], "HN0001");
    TransformPoint p{};
    // 9 degrees 25 minutes 48 seconds south: 9 + 0.416667 + 0.013333 = 9.43, negative for the
    // southern hemisphere. The divisors are written 60.0 and so on because 25 / 60 in whole
    // numbers would be 0.
    p.coordinate1 = -(9 + 25 / 60.0 + 48.0 / 3600);
    p.coordinate2 = 159 + 57 / 60.0;
    p.datum = MELTRO_AGD;
    // These calls rewrite p in place, so their order matters: to cartesian, across to the other
    // datum, then back to latitude and longitude.
    MELTRO_GeotoCart(&p);
    // The set that "tas" selects, written out as numbers so that the expected value does not come
    // from the tool's own table.
    const DatumParameters tasmania{-120.271, -64.543, 161.632, -0.217, 0.067, 0.129, 2.499};
    MELTRO_DatumTran(&p, &tasmania);
    // Set before the way back, so that the cartesian position is turned into latitude and
    // longitude on the output datum.
    p.datum = MELTRO_GDA94;
    MELTRO_CarttoGeo(&p);
    // 1e-11 of a degree is about a thousandth of a millimetre on the ground, so this allows for
    // printing and rounding and little more.
    EXPECT_NEAR(std::stod(fields[1]), p.coordinate1, 1e-11);
    EXPECT_NEAR(std::stod(fields[2]), p.coordinate2, 1e-11);
    // Outside the grid there is no accuracy to read, so the field holds dashes.
    EXPECT_EQ(fields[7], "--");
    const std::string text = read_file(log);
    EXPECT_NE(text.find("Transformation Parameters:    AGD66 - GDA94 (Tasmania)\n"), std::string::npos) << text;
    EXPECT_NE(text.find("The point lies outside the extents of the distortion grid:\n>>    HN0001,"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("NOTE: A 7-Parameter transformation has been performed.\n"), std::string::npos);
    // The total of 9 includes the point moved by the parameter set. The 8 counts grid points
    // alone, and the difference is the one logged above.
    EXPECT_NE(text.find(">>  9 points were transformed in total. \n>>  8 points were transformed using the "
                        "distortion grid.\n\nEnd of points file transformation.\n"),
              std::string::npos)
        << text;
}

// Three runs over the same input differ only in what comes before the records. The plain run
// supplies the text that the other two must contain unchanged.
TEST_F(SampleFiles, TheOutputStartsWithAHeaderOrAnEmptyLineOnRequest) {
    const std::string input = write_sample_stations(dir, "agd66_stations.dat", "stations_in.dat");
    const ToolRun with_header = run_meltro({"file", "--grid", grid, "--header", input, dir.file("h.dat")});
    const ToolRun with_blank = run_meltro({"file", "--grid", grid, "--blank-line", input, dir.file("b.dat")});
    const ToolRun plain = run_meltro({"file", "--grid", grid, input, dir.file("p.dat")});
    ASSERT_EQ(with_header.exit_status, 0) << with_header.err;
    const std::string header = read_file(dir.path() / "h.dat");
    // The header opens with slashes, which set its first line apart from a station record.
    EXPECT_EQ(header.substr(0, 10), std::string(10, '/'));
    EXPECT_NE(header.find("Meltro Datum Transformations"), std::string::npos);
    EXPECT_NE(header.find("\tInput File:     " + input + "\n"), std::string::npos) << header;
    EXPECT_NE(header.find("\tGrid File:      " + grid + "\n"), std::string::npos) << header;
    const std::string records = read_file(dir.path() / "p.dat");
    // Exactly one line break is added, and everything after it is the plain output byte for byte.
    EXPECT_EQ(read_file(dir.path() / "b.dat"), std::string("\n").append(records));
    // Compares the end of the file with the plain records, so the test needs to know nothing about
    // the length of the header.
    EXPECT_EQ(header.substr(header.size() - records.size()), records);
}

// A file the tool wrote with --header, read again (back to AGD66): its
// header is no record, in the engine's reading or the tool's count.
TEST_F(SampleFiles, AFileWrittenWithAHeaderReadsBackWithoutFailures) {
    const std::string input = write_sample_stations(dir, "agd66_stations.dat", "stations_in.dat");
    const ToolRun there = run_meltro({"file", "--grid", grid, "--header", input, dir.file("h.dat")});
    ASSERT_EQ(there.exit_status, 0) << there.err;
    // The datums are swapped to bring the points back, and --header is given again, so this run
    // reads one header and writes another.
    const ToolRun back = run_meltro({"file", "--grid", grid, "--from", "gda94", "--to", "agd66", "--header",
                                     dir.file("h.dat"), dir.file("back.dat")});
    EXPECT_EQ(back.exit_status, 0) << back.out << back.err;
    EXPECT_EQ(summary_count(back.out, "Records not transformed:"), 0);
    // Equal counts show that no header line was taken for a point and that no record was lost with
    // the header.
    EXPECT_EQ(summary_count(back.out, "Points transformed:"), summary_count(there.out, "Points transformed:"));
}

// Five lines hold four records. Two are good and two fail, and the run still finishes and writes
// the good ones.
TEST(FileTool, RecordsThatFailAreCountedLoggedAndGiveExitStatusOne) {
    TempDir dir;
    // A record in fixed columns: the name is padded so that latitude and longitude begin where the
    // formatted text type expects them.
    const std::string good = "PM1          -27 30 00.000  153 00 00.000";
    std::string contents = good + "\n";
    contents += "PM2          -27 3O 00.000  153 00 00.000\n";  // a letter O among the digits
    contents += "\n";                                             // an empty line is no record
    contents += "PM3 too short\n";
    // If the 120 extra spaces were read as a further record, that would be too short and the
    // failures would rise to 3.
    contents += good + std::string(120, ' ') + "\n";  // a long line is one record, its tail none of its own
    write_file(dir.path() / "in.dat", contents);
    // No --log is given, so the log is meltro.log in the folder that the input and output share.
    const ToolRun run = run_meltro({"file", "--grid", shared_grid("A66_National_13_09_01.gsb"), dir.file("in.dat"),
                                    dir.file("out.dat")});
    // Status 1 stands for a run that finished with failures; runs that could not start give 2.
    EXPECT_EQ(run.exit_status, 1) << run.err;
    // The failed records are not among the points read. The tool finds them from its own count of
    // the input: 4 records less 2 transformed.
    EXPECT_EQ(summary_count(run.out, "Points read:"), 2);
    EXPECT_EQ(summary_count(run.out, "Points transformed:"), 2);
    EXPECT_EQ(summary_count(run.out, "Records not transformed:"), 2);
    EXPECT_NE(run.err.find("meltro: 2 records were not transformed; see the log file " + dir.file("meltro.log")),
              std::string::npos)
        << run.err;
    const std::string log = read_file(dir.path() / "meltro.log");
    EXPECT_NE(log.find("does not contain valid numeric input:\n>>    PM2"), std::string::npos) << log;
    EXPECT_NE(log.find("too short to contain valid data:\n>>    PM3 too short\n"), std::string::npos) << log;
    // The failed records leave no line behind, not even an empty one, so the output is shorter
    // than the input.
    EXPECT_EQ(lines_of(read_file(dir.path() / "out.dat")).size(), 2u);
}

TEST(FileTool, AnEmptyFileTransformsNothing) {
    TempDir dir;
    write_file(dir.path() / "empty.csv", "");
    const ToolRun run = run_meltro({"file", dir.file("empty.csv"), dir.file("out.csv")});
    // Nothing failed, as there was no record to fail, but a run without a single transformed point
    // still does not count as a success.
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_NE(run.err.find("no points were transformed"), std::string::npos) << run.err;
}

// Each row breaks one rule that is checked before the start. It must end with status 2 and the
// right message, and the files named must not be touched.
TEST(FileTool, RunsThatCannotStartLeaveEveryFileAsItWas) {
    TempDir dir;
    const std::string sample = read_file(kSamples + "/agd66_stations.dat");
    write_file(dir.path() / "in.dat", sample);
    write_file(dir.path() / "keep.xls", "a spreadsheet\n");
    // A second name for the input file. Comparing the two paths as text would let it through, and
    // writing the output would then destroy the input.
    fs::create_symlink(dir.path() / "in.dat", dir.path() / "alias.dat");
    struct Case {
        std::vector<std::string> line;
        std::string message;
    };
    // Using the input as the log is among the rows because the log is appended to, which would add
    // its lines to the points.
    const Case cases[] = {
        {{"file", dir.file("missing.dat"), dir.file("out.dat")},
         "could not read from the specified input file: " + dir.file("missing.dat") + ": No such file or directory\n"},
        {{"file", dir.file("in.dat"), dir.file("no/folder/out.dat")},
         "could not write to the specified output file: " + dir.file("no/folder/out.dat") +
             ": No such file or directory\n"},
        {{"file", dir.file("in.dat"), dir.file("in.dat")}, "The input and output file names can not be the same."},
        {{"file", dir.file("in.dat"), dir.file("alias.dat")}, "The input and output file names can not be the same."},
        {{"file", dir.file("in.dat"), dir.file("keep.xls")}, "cannot produce this type of output file: xls"},
        {{"file", dir.file("keep.xls"), dir.file("out.dat")}, "cannot read this type of input file: xls"},
        {{"file", dir.file("in.dat"), dir.file("out")}, "Please specify an output file type."},
        {{"file", dir.file("in.dat"), dir.file("out.kif")},
         "The input file type does not contain sufficient data to create a valid .kif file."},
        {{"file", "--from", "agd", "--to", "agd", dir.file("in.dat"), dir.file("out.dat")},
         "The input and output coordinate parameters are the same."},
        {{"file", "--log", dir.file("in.dat"), dir.file("in.dat"), dir.file("out.dat")},
         "the log must be a file of its own"},
        {{"file", "--grid", dir.file("none.gsb"), dir.file("in.dat"), dir.file("out.dat")},
         "could not read from the specified grid file: " + dir.file("none.gsb") + ": No such file or directory\n"},
    };
    for (const Case& c : cases) {
        const ToolRun run = run_meltro(c.line);
        EXPECT_EQ(run.exit_status, 2) << c.line.back();
        EXPECT_NE(run.err.find("meltro: " + c.message), std::string::npos) << run.err;
    }
    // Checked after the whole table, so damage done by one of the rows shows up here. The input
    // appears in most of them.
    EXPECT_EQ(read_file(dir.path() / "in.dat"), sample);
    EXPECT_EQ(read_file(dir.path() / "keep.xls"), "a spreadsheet\n");
    // A missing output folder is reported, not created.
    EXPECT_FALSE(fs::exists(dir.path() / "no"));

    // Standard output sent to the log's own file would mix the points with
    // the log's lines.
    ToolSettings into_log;
    // Here the shell-like redirection sends standard output to a file, so the path of that file
    // appears nowhere among the output arguments.
    into_log.standard_output = dir.path() / "run.log";
    const ToolRun run = run_meltro({"file", "--log", dir.file("run.log"), dir.file("in.dat"), "-"}, into_log);
    // The tool therefore has to recognise the open standard output as the same file as the log,
    // since the operand is merely "-".
    EXPECT_EQ(run.exit_status, 2);
    EXPECT_NE(run.err.find("meltro: the log must be a file of its own, not the input or the output: " +
                           dir.file("run.log")),
              std::string::npos)
        << run.err;
    // Still empty: neither points nor log lines were written before the refusal.
    EXPECT_EQ(read_file(dir.path() / "run.log"), "");
}

// The same input is run twice, once with standard error on a terminal and once without, and the
// output on standard error is compared.
TEST(FileTool, AProgressBarOnlyWhenStandardErrorIsATerminal) {
    TempDir dir;
    std::string contents;
    const std::string stations = sample_stations("agd66_stations.csv");
    // The sample of 9 stations repeated 200 times gives 1800 records.
    for (int i = 0; i < 200; ++i) contents += stations;
    write_file(dir.path() / "many.csv", contents);
    ToolSettings terminal;
    terminal.error_on_terminal = true;
    const ToolRun watched = run_meltro({"file", dir.file("many.csv"), dir.file("watched.csv")}, terminal);
    ASSERT_EQ(watched.exit_status, 0) << watched.err;
    // The percentage is followed by the bare file name, without its folder.
    EXPECT_NE(watched.err.find("%  many.csv"), std::string::npos) << watched.err;
    const ToolRun piped = run_meltro({"file", dir.file("many.csv"), dir.file("piped.csv")});
    ASSERT_EQ(piped.exit_status, 0) << piped.err;
    // Standard error stays completely empty, so scripts that treat output there as trouble are not
    // disturbed. The summary goes to standard output.
    EXPECT_EQ(piped.err, "");
    EXPECT_NE(piped.out.find("Points transformed:"), std::string::npos);
}

// A station name longer than the columns of a formatted text output is cut
// to them (two marks then read alike): the engine logs each such record,
// and the tool counts them in its summary and warns of them.
TEST(FileTool, TextsCutToFitTheColumnsAreCountedAndWarnedOf) {
    TempDir dir;
    // Both long names have 16 characters and begin alike. Cut to the 11 columns of a station they
    // read "BOUNDARY-PE", so the numbers that tell them apart are lost. The third record fits and
    // must not be counted.
    write_file(dir.path() / "pegs.csv", "BOUNDARY-PEG-101,-27,28,12.345,153,1,40.123,PM,56,AGD,Brisbane\n"
                                        "BOUNDARY-PEG-102,-27,28,13.345,153,1,41.123,PM,56,AGD,Brisbane\n"
                                        "PM45102,-27,28,12.345,153,1,40.123,PM,56,AGD,Brisbane GPO\n");
    // An earlier run's entries in the same log are not this run's.
    const std::string log = dir.file("run.log");
    const std::string grid = shared_grid("A66_National_13_09_01.gsb");
    // Two identical runs share one log, which then holds four notes about cut texts. The second
    // run must still report 2, not 4.
    const ToolRun earlier = run_meltro({"file", "--grid", grid, "--log", log, dir.file("pegs.csv"), dir.file("a.dat")});
    const ToolRun run = run_meltro({"file", "--grid", grid, "--log", log, dir.file("pegs.csv"), dir.file("b.dat")});
    for (const ToolRun* r : {&earlier, &run}) {
        // A cut text leaves the coordinates correct, so it brings a warning and no failure status.
        EXPECT_EQ(r->exit_status, 0) << r->err;
        EXPECT_EQ(summary_count(r->out, "Points transformed:"), 3);
        EXPECT_NE(r->out.find("Texts cut to fit:                    2  (station names or descriptions; see the log)\n"),
                  std::string::npos)
            << r->out;
        // The full text is compared, which also proves that nothing else was written to standard
        // error.
        EXPECT_EQ(r->err, "meltro: warning: 2 records had their station name or description cut to fit the columns "
                          "of the output; see the log file " + log + "\n");
    }
    const std::string text = read_file(log);
    // The log shows the record with its full name, so the reader can find which of the two pegs a
    // shortened line belongs to.
    EXPECT_NE(text.find("The text of the following record was cut to fit the columns of the output file:\n"
                        ">>    BOUNDARY-PEG-102,"),
              std::string::npos)
        << text;
    // Names that fit: nothing to count.
    const ToolRun csv = run_meltro({"file", "--grid", grid, "--log", log, dir.file("pegs.csv"), dir.file("c.csv")});
    EXPECT_EQ(csv.exit_status, 0) << csv.err;
    // Comma-separated output has no fixed columns, so the same names stay whole and the summary
    // leaves the line out instead of showing 0.
    EXPECT_EQ(csv.out.find("Texts cut"), std::string::npos) << csv.out;
    EXPECT_EQ(csv.err, "");
    // A folder run counts them file by file.
    fs::create_directories(dir.path() / "in");
    fs::copy_file(dir.path() / "pegs.csv", dir.path() / "in" / "pegs.csv");
    // A folder run takes its types from the options, and the output folder does not exist
    // beforehand.
    const ToolRun folder = run_meltro({"folder", "--grid", grid, "--type", "csv", "--output-type", "dat",
                                       dir.file("in"), dir.file("out")});
    EXPECT_EQ(folder.exit_status, 0) << folder.err;
    // The count shows up three times: on the line of the file, in the totals of the folder, and in
    // the warning on standard error.
    EXPECT_NE(folder.out.find("; 2 texts cut to fit\n"), std::string::npos) << folder.out;
    EXPECT_NE(folder.out.find("Texts cut to fit:             2\n"), std::string::npos) << folder.out;
    EXPECT_NE(folder.err.find("meltro: warning: 2 records had their station name or description cut"),
              std::string::npos)
        << folder.err;
}

}  // namespace

namespace {

// A transformed points file replaces its output as every output of the
// system does.
TEST(FileTool, ReplacesItsOutputAsEveryOutputDoes) {
    // The input and the log live in this folder, away from the output path that the shared check
    // supplies.
    TempDir sources;
    const std::string input = sources.file("in.dat");
    std::string contents;
    // Four good records, so a run can fail only because of its output and not because of its
    // points.
    for (const char* name : {"PM1", "PM2", "PM3", "PM4"})
        contents += std::string(name) + "          -27 30 00.000  153 00 00.000\n";
    write_file(input, contents);
    const std::string grid = shared_grid("A66_National_13_09_01.gsb");
    // Named outright, so that the runs do not put a log beside the output under test.
    const std::string log = sources.file("meltro.log");
    // The shared check chooses the output path and calls this function with it, and true means
    // that the tool ended with status 0. The captures are references, so the texts above must
    // outlive the call, which they do as locals of this test.
    expect_shared_replacement_policy({"meltro file", "out.dat", [&](const std::string& output) {
                                          return run_meltro({"file", "--grid", grid, "--log", log, input, output})
                                                     .exit_status == 0;
                                      }});
}

}  // namespace
