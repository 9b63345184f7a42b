// The command line: commands, operands, options and their defaults, and the
// refusals of lines that cannot be run.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "arguments.h"

namespace {

using meltro::cli::Command;
using meltro::cli::Invocation;
using meltro::cli::parse_arguments;
using meltro::cli::UsageError;

// Feeds whole command lines, without the program name, to parse_arguments and checks what comes
// back. A line that can run yields an Invocation holding the command, its operands and the
// transformation options, with defaults filled in. A line that cannot run throws a UsageError
// carrying a message and the help topic to point to. Most tests are tables of lines with their
// expected outcome, run through one loop, so a new rule usually needs just a new row. Every line
// is parsed on its own, and no files are opened by the tests themselves.
TEST(Arguments, CommandsAndTheirOperands) {
    struct Case {
        std::vector<std::string> line;
        Command command;
        std::vector<std::string> operands;
    };
    // A leading "-" does not make an option by itself: "-27.3" and "-.5" are numbers and a lone
    // "-" is an operand too. "--" ends the options and is itself dropped. The word after grid is
    // part of the command, so it is missing from the operands. In the extract row "--north" takes
    // "-37" as its value, "--west=144" is the other spelling of an option with a value, and "145
    // 30 E" is one argument with blanks inside.
    const Case cases[] = {
        {{"point", "-27.3", "153.1"}, Command::kPoint, {"-27.3", "153.1"}},
        {{"point", "--", "-27.3", "153.1"}, Command::kPoint, {"-27.3", "153.1"}},
        {{"point", "-.5", "-0.25"}, Command::kPoint, {"-.5", "-0.25"}},
        {{"point", "--grid-coords", "500000", "6958183.184", "56"}, Command::kPoint, {"500000", "6958183.184", "56"}},
        {{"file", "a.dat", "b.csv"}, Command::kFile, {"a.dat", "b.csv"}},
        {{"folder", "in", "out"}, Command::kFolder, {"in", "out"}},
        {{"grid", "info", "g.gsb"}, Command::kGridInfo, {"g.gsb"}},
        {{"grid", "info"}, Command::kGridInfo, {}},  // the bundled grid
        {{"file", "-", "-"}, Command::kFile, {"-", "-"}},  // standard input and output
        {{"grid", "export", "g.gsb", "g.asc"}, Command::kGridExport, {"g.gsb", "g.asc"}},
        {{"grid", "extract", "--north", "-37", "--south", "38 S", "--west=144", "--east", "145 30 E", "g.gsb", "r.asc"},
         Command::kGridExtract,
         {"g.gsb", "r.asc"}},
        // A file whose name begins with "-" is reached after "--".
        {{"file", "--", "-a.dat", "b.dat"}, Command::kFile, {"-a.dat", "b.dat"}},
    };
    // The first word labels a failure; it can be read without a check because no line in this
    // table is empty.
    for (const Case& c : cases) {
        const Invocation invocation = parse_arguments(c.line);
        EXPECT_EQ(invocation.command, c.command) << c.line[0];
        EXPECT_EQ(invocation.operands, c.operands) << c.line[0];
    }
}

// Only the command and its two operands are given, so every value below is a default.
TEST(Arguments, DefaultsAreTheDesktopProgramsFirstRun) {
    const Invocation invocation = parse_arguments({"file", "a.dat", "b.dat"});
    // A reference into the invocation, which therefore has to be a named object that lives as long
    // as it is used.
    const auto& t = invocation.transform;
    EXPECT_EQ(t.input_datum, MELTRO_AGD);
    EXPECT_EQ(t.output_datum, MELTRO_GDA94);
    EXPECT_FALSE(t.input_grid);
    EXPECT_FALSE(t.output_grid);
    EXPECT_EQ(t.input_format, meltro::cli::kDms);
    EXPECT_EQ(t.output_format, meltro::cli::kDms);
    EXPECT_FALSE(t.input_hp);
    EXPECT_FALSE(t.output_hp);
    // Zero means that no zone was chosen. It cannot be mistaken for a choice, since --zone accepts
    // only 47 to 58.
    EXPECT_EQ(t.zone, 0);
    EXPECT_EQ(t.parameters, nullptr);  // the national set of the grid's from-datum
    EXPECT_FALSE(t.grid.has_value());
    EXPECT_FALSE(t.log.has_value());
    EXPECT_EQ(t.header_mode, meltro::cli::kNoHeader);
}

// A side that is not named is filled in from the one that is: AGD is completed by GDA94, and
// either GDA datum by AGD. When both are named they are taken as they stand, even if equal. The
// datum names are read in upper or lower case.
TEST(Arguments, OneDatumNamedMakesTheOtherSideTheOtherDatum) {
    struct Case {
        std::vector<std::string> options;
        int32_t from;
        int32_t to;
    };
    // The AGD names all end up as the single value MELTRO_AGD, whether typed as agd, AGD66 or
    // agd84.
    const Case cases[] = {
        {{"--from", "gda94"}, MELTRO_GDA94, MELTRO_AGD},
        {{"--to", "agd"}, MELTRO_GDA94, MELTRO_AGD},
        {{"--to", "gda94"}, MELTRO_AGD, MELTRO_GDA94},
        {{"--from=AGD66"}, MELTRO_AGD, MELTRO_GDA94},
        {{"--from", "gda94", "--to", "gda94"}, MELTRO_GDA94, MELTRO_GDA94},
        // GDA2020 alone goes to or from AGD, the old data it is for.
        {{"--to", "gda2020"}, MELTRO_AGD, MELTRO_GDA2020},
        {{"--from", "GDA2020"}, MELTRO_GDA2020, MELTRO_AGD},
        {{"--from", "agd84", "--to", "gda2020"}, MELTRO_AGD, MELTRO_GDA2020},
        {{"--from", "gda94", "--to", "gda2020"}, MELTRO_GDA94, MELTRO_GDA2020},
        {{"--from", "gda2020", "--to", "gda94"}, MELTRO_GDA2020, MELTRO_GDA94},
    };
    for (const Case& c : cases) {
        std::vector<std::string> line{"point"};
        // The options go between the command and its operands, giving for example "point --from
        // gda94 -27 153". The "-27" must still be read as a latitude after them.
        line.insert(line.end(), c.options.begin(), c.options.end());
        line.insert(line.end(), {"-27", "153"});
        const Invocation invocation = parse_arguments(line);
        EXPECT_EQ(invocation.transform.input_datum, c.from) << c.options[0];
        EXPECT_EQ(invocation.transform.output_datum, c.to) << c.options[0];
    }
}

// One long line sets nearly every option at once, to show that they do not disturb each other. It
// uses folder because --recursive is refused for file, and --in-hp is refused for point.
TEST(Arguments, OptionsMirrorTheFileTransformationRecord) {
    const Invocation i = parse_arguments({"folder",        "--in-coords", "grid",      "--out-coords", "grid",
                                          "--zone",        "55",          "--in-hp",   "--out-hp",     "--params",
                                          "vic-nsw",       "--grid",      "my.asc",    "--log",        "run.log",
                                          "--blank-line",  "--recursive", "--type",    ".CSV",         "--output-type",
                                          "dat",           "--in-format", "dmin",      "--out-format", "deg",
                                          "in",            "out"});
    const auto& t = i.transform;
    EXPECT_TRUE(t.input_grid);
    EXPECT_TRUE(t.output_grid);
    // Accepted because the line also asks for grid output; without --out-coords grid the same
    // option is refused.
    EXPECT_EQ(t.zone, 55);
    EXPECT_TRUE(t.input_hp);
    EXPECT_TRUE(t.output_hp);
    // The short name "vic-nsw" is looked up and the record points to the full parameter set, so
    // the pointer is not null as it is by default.
    EXPECT_EQ(t.parameters->name, "AGD66 - GDA94 (Victoria/NSW)");
    EXPECT_EQ(t.grid, "my.asc");
    EXPECT_EQ(t.log, "run.log");
    EXPECT_EQ(t.header_mode, meltro::cli::kBlankLine);
    EXPECT_TRUE(i.recursive);
    // A file type is stored without its dot and in lower case: ".CSV" becomes "csv".
    EXPECT_EQ(i.input_type, "csv");
    EXPECT_EQ(i.output_type, "dat");
    // The angle formats are recorded even though both sides use grid coordinates; naming the two
    // together is no error.
    EXPECT_EQ(t.input_format, meltro::cli::kDmin);
    EXPECT_EQ(t.output_format, meltro::cli::kDegrees);
}

// A request for help wins over the other checks: "file a.dat -h" lacks its second operand and
// "grid --help" its subcommand, yet neither is refused. The topic is the main command, so help on
// "grid export" leads to "grid".
TEST(Arguments, HelpAndVersion) {
    struct Case {
        std::vector<std::string> line;
        Command command;
        std::string topic;
    };
    const Case cases[] = {
        {{"--help"}, Command::kHelp, ""},
        {{"-h"}, Command::kHelp, ""},
        {{"help"}, Command::kHelp, ""},
        {{"help", "folder"}, Command::kHelp, "folder"},
        {{"point", "--help"}, Command::kHelp, "point"},
        {{"file", "a.dat", "-h"}, Command::kHelp, "file"},
        {{"grid", "--help"}, Command::kHelp, "grid"},
        {{"grid", "export", "--help"}, Command::kHelp, "grid"},
        {{"--version"}, Command::kVersion, ""},
    };
    for (const Case& c : cases) {
        const Invocation invocation = parse_arguments(c.line);
        EXPECT_EQ(invocation.command, c.command) << c.line[0];
        // An empty topic means help was asked for without naming a command.
        EXPECT_EQ(invocation.help_topic, c.topic) << c.line[0];
    }
}

// Each row has one fault, and both the wording and the topic are checked, since the user is sent
// from the message to that help page.
TEST(Arguments, LinesThatCannotRunAreRefusedWithTheReason) {
    struct Case {
        std::vector<std::string> line;
        std::string reason;  // a part of the message
        std::string topic;   // the help it points to
    };
    // The topic is empty when no known command was given, and "grid" for each of its subcommands.
    // A near miss such as "--frm" earns a suggestion, while "--bogus" is just unknown. "5x" is
    // refused as a whole and not cut down to 5, with the same message as the out-of-range 59. An
    // option can also be refused for its company: --zone without grid output, --grid2 on a run
    // that does not go to GDA2020, or --header together with --blank-line.
    const Case cases[] = {
        {{}, "no command given", ""},
        {{"transform", "a", "b"}, "there is no command 'transform'", ""},
        {{"point", "--frm", "agd", "-27", "153"}, "did you mean '--from'", "point"},
        {{"point", "--bogus", "-27", "153"}, "unknown option '--bogus'", "point"},
        {{"point", "-27"}, "usage: meltro point LATITUDE LONGITUDE (1 operand given)", "point"},
        {{"point", "--grid-coords", "1", "2"}, "EASTING NORTHING ZONE", "point"},
        {{"point", "--from", "wgs84", "-27", "153"}, "--from takes agd, gda94 or gda2020, not 'wgs84'", "point"},
        {{"point", "--out-coords", "utm", "-27", "153"}, "--out-coords takes geo or grid", "point"},
        {{"point", "--in-format", "dd", "-27", "153"}, "--in-format takes dms, dmin or deg", "point"},
        {{"point", "--out-coords", "grid", "--zone", "59", "-27", "153"}, "Specify a zone between 47 and 58",
         "point"},
        {{"point", "--out-coords", "grid", "--zone", "5x", "-27", "153"}, "Specify a zone between 47 and 58",
         "point"},
        {{"point", "--zone", "55", "-27", "153"}, "add --out-coords grid", "point"},
        {{"point", "--params", "Queensland", "-27", "153"}, "no 7-parameter set 'Queensland'", "point"},
        {{"point", "--in-hp", "-27", "153"}, "--in-hp does not apply to point", "point"},
        {{"point", "--header", "-27", "153"}, "--header does not apply to point", "point"},
        {{"point", "-27", "153", "--grid"}, "--grid needs a value", "point"},
        {{"file", "a.dat"}, "usage: meltro file INPUT OUTPUT", "file"},
        {{"file", "--header", "--blank-line", "a.dat", "b.dat"}, "exclude each other", "file"},
        {{"file", "--recursive", "a.dat", "b.dat"}, "--recursive does not apply to file", "file"},
        {{"file", "--in-hp=1", "a.dat", "b.dat"}, "--in-hp takes no value", "file"},
        {{"file", "", "b.dat"}, "an empty operand", "file"},
        {{"folder", "--type", "", "in", "out"}, "--type needs a file type", "folder"},
        {{"grid"}, "grid needs a subcommand", "grid"},
        {{"grid", "show", "g.gsb"}, "info, export and extract, not 'show'", "grid"},
        {{"grid", "extract", "--north", "-37", "--south", "-38", "g.gsb", "r.gsb"}, "missing --west, --east", "grid"},
        {{"grid", "extract", "--north", "-37", "--south", "-38", "--west", "144", "--east", "145", "g.gsb"},
         "usage: meltro grid extract", "grid"},
        {{"grid", "export", "--north", "-37", "g.gsb", "g.asc"}, "--north does not apply to grid export", "grid"},
        {{"grid", "info", "--from", "agd", "g.gsb"}, "--from does not apply to grid info", "grid"},
        {{"grid", "export", "g.gsb"}, "usage: meltro grid export GRID OUTPUT", "grid"},
        {{"grid", "info", "a.gsb", "b.gsb"}, "usage: meltro grid info [GRID] (2 operands given)", "grid"},
        {{"file", "--type", "", "-", "-"}, "--type needs a file type", "file"},
        {{"file", "--log", "-", "a.dat", "b.dat"}, "--log needs a file: '-' stands for standard input or output", "file"},
        {{"folder", "--log=-", "in", "out"}, "--log needs a file", "folder"},
        {{"help", "transform"}, "there is no command 'transform'", ""},
        {{"point", "--version", "-27", "153"}, "option --version does not apply to point", "point"},
        {{"point", "--grid2", "g.gsb", "-27", "153"}, "--grid2 names the GDA94 -> GDA2020 grid", "point"},
        {{"file", "--from", "gda2020", "--to", "gda2020", "--grid2", "g.gsb", "a.dat", "b.dat"},
         "this run goes from GDA2020 to GDA2020", "file"},
        {{"folder", "--grid2", "", "--to", "gda2020", "in", "out"}, "--grid2 needs a grid file", "folder"},
        {{"grid", "info", "--grid2", "g.gsb"}, "--grid2 does not apply to grid info", "grid"},
        // AGD66 and AGD84 are one datum here: no run goes between them.
        {{"point", "--from", "agd66", "--to", "agd84", "-27", "153"},
         "--from agd66 --to agd84: there is no transformation between AGD66 and AGD84 here", "point"},
        {{"file", "--to", "AGD66", "--from", "agd84", "a.dat", "b.dat"},
         "--from agd84 --to AGD66: there is no transformation between AGD84 and AGD66 here", "file"},
        {{"folder", "--from=AGD66", "--to=agd84", "in", "out"}, "no transformation between AGD66 and AGD84", "folder"},
    };
    for (const Case& c : cases) {
        try {
            // The result is dropped, because returning at all is the failure; the next line is
            // reached only when nothing was thrown.
            parse_arguments(c.line);
            // The first row is an empty line, so its first word must not be read without this
            // test.
            ADD_FAILURE() << "accepted: " << (c.line.empty() ? "(nothing)" : c.line[0]) << " ... expected " << c.reason;
        } catch (const UsageError& e) {
            // A part of the message is enough, so the rest can be reworded without touching the
            // table.
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos)
                << "message: " << e.what() << "\nexpected: " << c.reason;
            EXPECT_EQ(e.topic(), c.topic) << e.what();
        }
    }
}

TEST(Arguments, TheTypesOfAFileAndTheAgdDatumAsNamed) {
    // Both operands are "-", so there is no file name with an ending here, and the types come from
    // the options alone.
    const Invocation typed = parse_arguments({"file", "--type", ".CSV", "--output-type", "dat", "-", "-"});
    EXPECT_TRUE(typed.input_type_given);
    EXPECT_EQ(typed.input_type, "csv");
    EXPECT_EQ(typed.output_type, std::optional<std::string>("dat"));
    // The flag tells a type that was asked for from one that was not: the ".csv" ending of the
    // operand does not set it.
    EXPECT_FALSE(parse_arguments({"file", "a.csv", "b.csv"}).input_type_given);

    // AGD66 and AGD84 share one datum value, so the record keeps beside it which of them was
    // named.
    const Invocation from84 = parse_arguments({"file", "--from", "AGD84", "a.csv", "b.csv"});
    EXPECT_EQ(from84.transform.input_datum, MELTRO_AGD);
    EXPECT_EQ(from84.transform.agd_named, "AGD84");
    // The option is kept as the user spelled it, while agd_named is in upper case: "--from agd84"
    // further down still gives "AGD84".
    EXPECT_EQ(from84.transform.agd_option, "--from AGD84");
    // The name is also kept when AGD is the output side; the input side is then filled in with
    // GDA94.
    const Invocation to66 = parse_arguments({"file", "--to", "agd66", "a.csv", "b.csv"});
    EXPECT_EQ(to66.transform.output_datum, MELTRO_AGD);
    EXPECT_EQ(to66.transform.input_datum, MELTRO_GDA94);
    EXPECT_EQ(to66.transform.agd_named, "AGD66");
    // Plain "agd" does not say which of the two is meant, so the name stays empty.
    EXPECT_EQ(parse_arguments({"file", "--from", "agd", "a.csv", "b.csv"}).transform.agd_named, "");

    // The AGD datum named beside GDA2020 is checked against the grid as beside GDA94.
    const Invocation to2020 = parse_arguments({"file", "--from", "agd84", "--to", "gda2020", "a.csv", "b.csv"});
    EXPECT_EQ(to2020.transform.agd_named, "AGD84");
    EXPECT_EQ(to2020.transform.agd_option, "--from agd84");
    // The same AGD datum on both sides, or AGD not named more closely on
    // one: a conversion on AGD, as before.
    for (const auto& [from, to] : {std::pair{"agd66", "AGD66"}, std::pair{"agd", "agd84"}, std::pair{"agd84", "agd"}})
        EXPECT_EQ(parse_arguments({"point", "--from", from, "--to", to, "-27", "153"}).transform.output_datum, MELTRO_AGD)
            << from << " " << to;
    // Here --grid2 is allowed, because the run goes from GDA94 to GDA2020, the step this grid is
    // for. The value is kept as typed.
    const Invocation grid2 = parse_arguments({"point", "--from", "gda94", "--to", "gda2020", "--grid2", "c.gsb", "-27", "153"});
    EXPECT_EQ(grid2.transform.grid2, std::optional<std::string>("c.gsb"));
}

}  // namespace
