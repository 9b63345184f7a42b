// The tool's command line as a user meets it: help, version, and lines that
// cannot run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_tool.h"

namespace {

using meltro::test::run_meltro;
using meltro::test::ToolRun;

// Runs the tool with command lines that ask for help or the version, or that contain a mistake,
// and checks the exit status and the text on each stream. Help and version go to standard output
// with status 0; a mistake goes to standard error with status 2 and leaves standard output empty.
// Most tests are tables of command lines with the text to look for, so a new case is usually one
// more row. The text is searched for anywhere in the output, which leaves the rest of the wording
// free to change.
TEST(UsageTool, HelpForTheToolAndEachCommand) {
    struct Case {
        std::vector<std::string> line;
        const char* usage;
    };
    const Case cases[] = {
        {{"--help"}, "Usage: meltro COMMAND"},
        {{"help"}, "Usage: meltro COMMAND"},
        {{"point", "--help"}, "Usage: meltro point [OPTIONS] LATITUDE LONGITUDE"},
        {{"file", "--help"}, "Usage: meltro file [OPTIONS] INPUT OUTPUT"},
        {{"folder", "-h"}, "Usage: meltro folder [OPTIONS] INPUT_DIR OUTPUT_DIR"},
        {{"grid", "--help"}, "Usage: meltro grid info [GRID]"},
        {{"help", "grid"}, "meltro grid export"},
    };
    for (const Case& c : cases) {
        const ToolRun run = run_meltro(c.line);
        EXPECT_EQ(run.exit_status, 0) << c.line[0];
        EXPECT_NE(run.out.find(c.usage), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "");
    }
}

TEST(UsageTool, TheHelpOfTheCommandsListsTheSixParameterSets) {
    const ToolRun run = run_meltro({"point", "--help"});
    // The names must appear exactly as --params takes them, with their spaces and full stops. Only
    // the help of point is read here.
    for (const char* name : {"AGD84 - GDA94 (National)", "AGD66 - GDA94 (National)", "AGD66 - GDA94 (Victoria/NSW)",
                             "AGD66 - GDA94 (A.C.T.)", "AGD66 - GDA94 (Tasmania)", "AGD66 - GDA94 (N.T.)"})
        EXPECT_NE(run.out.find(name), std::string::npos) << name;
}

TEST(UsageTool, Version) {
    const ToolRun run = run_meltro({"--version"});
    EXPECT_EQ(run.exit_status, 0);
    // Searching backwards from position 0 can match only at the very start, so this tests what the
    // output begins with. The line end after 2.10 keeps a longer version such as 2.101 from
    // passing.
    EXPECT_EQ(run.out.rfind("meltro 2.10\n", 0), 0u) << run.out;
}

TEST(UsageTool, AWrongCommandLineExitsWithTwoAndSaysWhatIsWrong) {
    // The message says what is wrong; the hint must point to the help of the command in use, or to
    // the tool's general help when no command was recognised.
    struct Case {
        std::vector<std::string> line;
        const char* message;
        const char* hint;
    };
    // Files such as a.dat are not created by the test, so the command line has to be refused
    // before any file is opened. In d.mmss, -33.8688 reads as 33 degrees 86 minutes 88 seconds and
    // 151.1260 as 151 degrees 12 minutes 60 seconds; both are refused, since minutes and seconds
    // end at 59. With dmin, -33.75 fails for its 75 minutes.
    const Case cases[] = {
        {{}, "meltro: no command given", "Try 'meltro --help'"},
        {{"convert", "a.dat", "b.dat"}, "meltro: there is no command 'convert'", "Try 'meltro --help'"},
        {{"point", "--form", "gda94", "-27", "153"}, "unknown option '--form'; did you mean '--from'?",
         "Try 'meltro point --help'"},
        {{"file", "--zone", "56", "a.dat", "b.dat"}, "add --out-coords grid", "Try 'meltro file --help'"},
        {{"folder", "--params", "WA", "in", "out"}, "no 7-parameter set 'WA'", "Try 'meltro folder --help'"},
        {{"grid", "export", "a.gsb"}, "usage: meltro grid export GRID OUTPUT", "Try 'meltro grid --help'"},
        {{"point", "95", "153"}, "Invalid Latitude: Please enter in a number between -90 and 90.",
         "Try 'meltro point --help'"},
        {{"point", "-27", "181"}, "Invalid Longitude: Please enter in a number between -180 and 180",
         "Try 'meltro point --help'"},
        {{"point", "-27.3S", "153"}, "latitude '-27.3S' is not a number", "Try 'meltro point --help'"},
        {{"point", "--grid-coords", "500000", "6958183", "61"}, "Please enter in a number between 1 and 60",
         "Try 'meltro point --help'"},
        {{"point", "--grid-coords", "5000000", "6958183", "56"}, "Invalid Easting", "Try 'meltro point --help'"},
        // A packed angle with 60 or more minutes or seconds is refused, as
        // the file engine refuses it, not moved somewhere plausible.
        {{"point", "-33.8688", "151.1209"}, "meltro: latitude '-33.8688' is no angle in d.mmss (HP notation)",
         "Try 'meltro point --help'"},
        {{"point", "-33.6000", "151.1209"}, "meltro: latitude '-33.6000' is no angle in d.mmss",
         "Try 'meltro point --help'"},
        {{"point", "-33.5209", "151.1260"}, "meltro: longitude '151.1260' is no angle in d.mmss",
         "Try 'meltro point --help'"},
        {{"point", "--in-format", "dmin", "-33.75", "151.12"}, "meltro: latitude '-33.75' is no angle in d.mm",
         "Try 'meltro point --help'"},
        {{"point", "-33 86 88", "151 12 09"}, "meltro: latitude '-33 86 88': the minutes must be",
         "Try 'meltro point --help'"},
        {{"point", "--from", "agd66", "--to", "agd84", "-33.3", "151.2"},
         "meltro: --from agd66 --to agd84: there is no transformation between AGD66 and AGD84 here",
         "Try 'meltro point --help'"},
        {{"file", "--from", "agd84", "--to", "agd66", "a.dat", "b.dat"},
         "meltro: --from agd84 --to agd66: there is no transformation between AGD84 and AGD66 here",
         "Try 'meltro file --help'"},
        {{"folder", "--from", "agd66", "--to", "agd84", "in", "out"}, "no transformation between AGD66 and AGD84",
         "Try 'meltro folder --help'"},
    };
    for (const Case& c : cases) {
        const ToolRun run = run_meltro(c.line);
        // The command is not printed with a failure as in the help test, because the first case
        // has no arguments and line[0] would not exist.
        EXPECT_EQ(run.exit_status, 2) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.hint), std::string::npos) << run.err;
        // A script that reads standard output must not take an error for a result.
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
