// The rules a points-file run checks before the engine starts, the record it
// hands the engine, and how it tells whether every record was transformed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "arguments.h"
#include "file_command.h"
#include "file_plan.h"
#include "run_failure.h"

namespace {

using namespace meltro::cli;

// An empty result means the pair is allowed. Types are matched without regard to case, but the
// message shows them as typed, so DAT to KIF is refused with ".KIF".
TEST(FileRules, TypePairsTheEngineCannotProduceAreRefused) {
    struct Case {
        const char* input;
        const char* output;
        std::optional<std::string> refusal;
    };
    // Two wordings are in use. Plain point types lack the data for a kif, man or res output, while
    // a kif, man or res input that cannot become the wanted type gets "can not be created from".
    const Case cases[] = {
        {"dat", "csv", std::nullopt},
        {"csv", "prn", std::nullopt},
        {"man", "man", std::nullopt},
        {"man", "csv", std::nullopt},
        {"res", "dat", std::nullopt},
        {"kif", "kif", std::nullopt},
        {"DAT", "KIF", "The input file type does not contain sufficient data to create a valid .KIF file."},
        {"csv", "man", "The input file type does not contain sufficient data to create a valid .man file."},
        {"txt", "res", "The input file type does not contain sufficient data to create a valid .res file."},
        {"kif", "dat", "A .dat file can not be created from a .kif file."},
        {"man", "res", "A .res file can not be created from a .man file."},
        {"res", "man", "A .man file can not be created from a .res file."},
        {"man", "kif", "A .kif file can not be created from a .man file."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(type_pair_refusal(c.input, c.output), c.refusal) << c.input << " -> " << c.output;
}

// Datum, coordinate kind, angle format and HP choice are compared between input and output. One
// difference that counts is enough to let the run go ahead.
TEST(FileRules, ARunThatWouldChangeNothingIsRefused) {
    struct Case {
        int32_t input_datum, output_datum;
        bool input_grid, output_grid;
        int32_t input_format, output_format;
        bool input_hp, output_hp;
        // True when the options must be turned down as changing nothing.
        bool refused;
    };
    // The fourth row differs in angle format and in HP choice and is still refused, because map
    // grid coordinates are metres and hold no angles. The second row has angles on both sides, so
    // there the HP choice alone makes a real run.
    const Case cases[] = {
        {0, 0, false, false, kDms, kDms, false, false, true},
        {0, 0, false, false, kDms, kDms, false, true, false},  // only the HP choice changes
        {0, 0, false, false, kDms, kDegrees, false, false, false},
        {1, 1, true, true, kDms, kDegrees, false, true, true},  // map grid both sides: formats do not count
        {0, 0, true, false, kDms, kDms, false, false, false},
        {0, 1, false, false, kDms, kDms, false, false, false},
    };
    for (const Case& c : cases) {
        // Fresh options for each row, so nothing carries over from the row before.
        TransformOptions o;
        o.input_datum = c.input_datum;
        o.output_datum = c.output_datum;
        o.input_grid = c.input_grid;
        o.output_grid = c.output_grid;
        o.input_format = c.input_format;
        o.output_format = c.output_format;
        o.input_hp = c.input_hp;
        o.output_hp = c.output_hp;
        EXPECT_EQ(same_parameters_refusal(o).has_value(), c.refused)
            << c.input_datum << c.output_datum << c.input_grid << c.output_grid << c.input_format
            << c.output_format << c.input_hp << c.output_hp;
    }
}

// Options are translated into the plain fields the engine reads: texts become character arrays,
// and the yes-or-no choices become 1 or 0.
TEST(FileRules, TheRecordCarriesTheOptions) {
    FileRunSetup setup;
    setup.options.input_datum = MELTRO_GDA94;
    setup.options.output_datum = MELTRO_AGD;
    setup.options.input_grid = true;
    setup.options.output_grid = true;
    setup.options.zone = 56;
    setup.options.output_hp = true;
    setup.options.output_format = kDmin;
    // A pointer to a set found by name. The record takes over the values behind it, which the last
    // two checks compare.
    setup.options.parameters = find_parameter_set("tas");
    setup.log = "run.log";
    setup.input_type = "csv";
    setup.output_type = "dat";
    // The paths are passed separately from the setup, so one setup can serve several input and
    // output pairs.
    const FileTranRecord r = make_file_record(setup, "in.csv", "out.dat");
    EXPECT_STREQ(r.input_file, "in.csv");
    EXPECT_STREQ(r.output_file, "out.dat");
    EXPECT_STREQ(r.input_type, "csv");
    EXPECT_STREQ(r.output_type, "dat");
    EXPECT_STREQ(r.log_file, "run.log");
    // Mode "a" appends, so a log that already exists keeps the entries of earlier runs.
    EXPECT_STREQ(r.log_mode, "a");
    EXPECT_GE(std::strlen(r.program_title), 3u);
    EXPECT_EQ(r.input_datum, MELTRO_GDA94);
    EXPECT_EQ(r.output_datum, MELTRO_AGD);
    // Map grid coordinates are coded as 1; the flag set above was a bool.
    EXPECT_EQ(r.input_coordinate_type, 1);
    EXPECT_EQ(r.output_zone, 56);
    EXPECT_EQ(r.output_hp, 1);
    EXPECT_EQ(r.input_hp, 0);
    EXPECT_EQ(r.output_angle_format, kDmin);
    // Exact equality is right, since the numbers are taken over without any arithmetic.
    EXPECT_EQ(r.parameters.scale, setup.options.parameters->values.scale);
    EXPECT_EQ(r.parameters.dx, setup.options.parameters->values.dx);
}

// The zone field carries three meanings: 0 for geographic output, a value outside 47 to 58 when
// each point picks its own zone, and a zone from that range when one was chosen.
TEST(FileRules, OutputZoneOfTheRecord) {
    TransformOptions o;
    EXPECT_EQ(record_output_zone(o), 0);  // geographic output
    o.output_grid = true;
    const int32_t own_zone = record_output_zone(o);
    // The test pins no particular number, just that it can be mistaken neither for a real zone nor
    // for the 0 of geographic output.
    EXPECT_TRUE(own_zone < 47 || own_zone > 58) << own_zone;  // each point chooses
    EXPECT_NE(own_zone, 0);
    // 47 is the lowest zone in the range, so a chosen zone at the edge must come through
    // unchanged.
    o.zone = 47;
    EXPECT_EQ(record_output_zone(o), 47);
}

// A path cut short could name a different file, so one that does not fit raises RunFailure
// instead. The limit is 600 characters and holds for input, output and log alike.
TEST(FileRules, PathsLongerThanTheRecordHoldsAreRefusedNotCut) {
    FileRunSetup setup;
    // The record takes its parameter values from this set, so the pointer has to be filled before
    // a record is made.
    setup.options.parameters = &default_parameter_set();
    setup.log = "run.log";
    setup.input_type = "dat";
    setup.output_type = "dat";
    const std::string longest(600, 'a');
    // Exactly 600 characters still fit; the next lines add one more and must throw.
    EXPECT_NO_THROW(make_file_record(setup, longest, "out.dat"));
    EXPECT_THROW(make_file_record(setup, longest + "a", "out.dat"), RunFailure);
    EXPECT_THROW(make_file_record(setup, "in.dat", longest + "a"), RunFailure);
    setup.log = longest + "a";
    EXPECT_THROW(make_file_record(setup, "in.dat", "out.dat"), RunFailure);
    // The log is made valid again so that the next refusal can come from nothing but the type.
    setup.log = "run.log";
    // Type names have a limit as well: "dat" passed above, and the four letters of "data" are too
    // many.
    setup.input_type = "data";
    EXPECT_THROW(make_file_record(setup, "in.data", "out.dat"), RunFailure);
}

// With a known number of input records, the failures are that number less the points transformed.
// Without it, they are the points read less the points transformed.
TEST(FileRules, RecordsFailedCountFailuresTheEngineDoesNotCount) {
    struct Case {
        int32_t read, transformed;
        // Empty when the records of the input could not be counted.
        std::optional<std::int64_t> input_records;
        std::int64_t failed;
    };
    // In the second row the engine read 10 points and moved all 10, so its own counts show no
    // failure, but 12 records less 10 give 2. The last row is the extreme: three records, none of
    // which became a point.
    const Case cases[] = {
        {10, 10, 10, 0},
        {10, 10, 12, 2},            // two lines failed before they became points
        {12, 10, 12, 2},            // two points the grid could not take
        {12, 10, std::nullopt, 2},  // records unknown: the engine's counts only
        {0, 0, 0, 0},               // an empty file
        {0, 0, 3, 3},
    };
    for (const Case& c : cases) {
        // Value-initialised, so fields that are not set below are zero and not leftover memory.
        FileTranRecord record{};
        record.points_read = c.read;
        record.points_transformed = c.transformed;
        EXPECT_EQ(records_failed(record, c.input_records), c.failed) << c.read << " " << c.transformed;
    }
}

// The types a run reads and writes, and the forms the refusals of a pair of
// them show: an option names a type outright; an extension gives it in
// lower case, its typed form as it stands; standard output takes the
// input's unless --output-type names one.
TEST(FileRules, TheTypesOfARunComeFromTheOptionsOrTheOperands) {
    struct Case {
        std::vector<std::string> line;  // after "file"
        // The plain form is the one used to choose the type. The typed form keeps the user's
        // capitals for messages: b.Kif gives "kif" and "Kif".
        std::string input, output, input_typed, output_typed;
    };
    const Case cases[] = {
        {{"a.dat", "b.csv"}, "dat", "csv", "dat", "csv"},
        {{"A.DAT", "b.Kif"}, "dat", "kif", "DAT", "Kif"},
        {{"--type", "CSV", "a.dat", "b.dat"}, "csv", "dat", "csv", "dat"},
        {{"--output-type", "prn", "a.dat", "b.csv"}, "dat", "prn", "dat", "prn"},
        {{"A.DAT", "-"}, "dat", "dat", "DAT", "DAT"},
        {{"--type", "csv", "-", "-"}, "csv", "csv", "csv", "csv"},
        {{"--output-type", "csv", "a.dat", "-"}, "dat", "csv", "dat", "csv"},
        {{"--type", "txt", "--output-type", "csv", "-", "-"}, "txt", "csv", "txt", "csv"},
        // Nothing to go by: the checks then ask for the type.
        {{"-", "b.csv"}, "", "csv", "", "csv"},
        {{"a.dat", "out"}, "dat", "", "dat", ""},
    };
    for (const Case& c : cases) {
        // The parser expects the command name first, as on a real command line, so it is put in
        // front of the row's arguments.
        std::vector<std::string> line{"file"};
        line.insert(line.end(), c.line.begin(), c.line.end());
        const FileTypes types = choose_file_types(parse_arguments(line));
        // The last two arguments are the input and output operands, which identify the row when a
        // check fails. A row therefore needs at least two arguments.
        const std::string shown = c.line[c.line.size() - 2] + " " + c.line.back();
        EXPECT_EQ(types.input, c.input) << shown;
        EXPECT_EQ(types.output, c.output) << shown;
        EXPECT_EQ(types.input_typed, c.input_typed) << shown;
        EXPECT_EQ(types.output_typed, c.output_typed) << shown;
    }
}

}  // namespace

namespace {

using namespace meltro::cli;

// The header is built from the setup alone, so no run is needed. The same setup is used twice with
// a different output datum, to show which lines that adds.
TEST(FileRules, TheLogHeaderNamesTheStepsOfTheRun) {
    FileRunSetup setup;
    setup.grid = "national.gsb";
    setup.options.parameters = find_parameter_set("national-agd66");
    // AGD and GDA94: the grid and the set, as always.
    const std::string agd = log_run_header(setup);
    // The empty line straight after the parameter set is part of the match: it proves that no
    // further step is listed in between.
    EXPECT_NE(agd.find("Distortion Grid:    national.gsb\nTransformation Parameters:    AGD66 - GDA94 (National)\n\n"),
              std::string::npos)
        << agd;
    EXPECT_EQ(agd.find("GDA2020"), std::string::npos) << agd;
    // AGD to GDA2020: the step after them.
    setup.options.output_datum = MELTRO_GDA2020;
    const std::string to2020 = log_run_header(setup);
    // Now the extra step stands between the parameter set and the empty line, in the order in
    // which the steps are applied.
    EXPECT_NE(to2020.find("Transformation Parameters:    AGD66 - GDA94 (National)\n"
                          "GDA94 - GDA2020:    the similarity EPSG 8048 (GDA94 to GDA2020 (1))\n\n"),
              std::string::npos)
        << to2020;
}

TEST(FileRules, AGda94ToGda2020RunGivesTheEngineNoGridOrTheSecondGrid) {
    FileRunSetup setup;
    // The run goes from GDA2020 back to GDA94. The header still names the step "GDA94 - GDA2020",
    // so that label does not show the direction.
    setup.options.input_datum = MELTRO_GDA2020;
    setup.options.output_datum = MELTRO_GDA94;
    // Fills in the grid, its type and the parameter set of the setup, which is why the header is
    // built after this call.
    choose_run_grids(setup, "file");
    // The similarity needs no grid file, so both texts stay empty and the header drops its grid
    // line.
    EXPECT_EQ(setup.grid, "");
    EXPECT_EQ(setup.grid_type, "");
    // A null pointer ends the test here, before the header is built from the same setup.
    ASSERT_NE(setup.options.parameters, nullptr);  // the record carries a set, unused
    const std::string header = log_run_header(setup);
    EXPECT_EQ(header.find("Distortion Grid:"), std::string::npos) << header;
    EXPECT_NE(header.find("GDA94 - GDA2020:    the similarity EPSG 8048"), std::string::npos) << header;

    // --grid2 in a run that needs the AGD grid as well cannot go in one run.
    TransformOptions agd;
    agd.output_datum = MELTRO_GDA2020;
    agd.grid2 = "conformal.gsb";
    const std::optional<std::string> refusal = grid2_refusal(agd, "folder");
    ASSERT_TRUE(refusal.has_value());
    // The advice splits the run in two: AGD to GDA94 first, then GDA94 to GDA2020 with the second
    // grid. GDA94_DIR is the output of the first command and the input of the second, and the
    // command word given above appears in both.
    EXPECT_NE(refusal->find("'meltro folder --from agd --to gda94 INPUT_DIR GDA94_DIR' then 'meltro folder --from "
                            "gda94 --to gda2020 --grid2 conformal.gsb GDA94_DIR OUTPUT_DIR'"),
              std::string::npos)
        << *refusal;
    // One line break inside the text makes two lines.
    EXPECT_EQ(std::count(refusal->begin(), refusal->end(), '\n'), 1) << "two lines";
    // Starting from GDA94, the second grid is the single grid the run needs, so the same option is
    // accepted.
    agd.input_datum = MELTRO_GDA94;
    EXPECT_FALSE(grid2_refusal(agd, "file").has_value());
}

}  // namespace
