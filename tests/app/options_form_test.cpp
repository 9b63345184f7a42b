// The rules of the Options sheet without widgets: the checks of the View
// page, the enables, the chooser requests, the help topics, and what Apply
// and OK change in the main window.
#include <gtest/gtest.h>

#include "options/options_form.h"
#include "resources/string_table.h"

namespace brelka {
namespace {

// Fills only the three texts that the cases vary. The other fields keep the defaults of
// ViewPageFields, so a refusal in the table can be traced to one of these three.
ViewPageFields viewFields(const std::string& startAt, const std::string& geo, const std::string& met) {
    ViewPageFields f;
    f.startAt = startAt;
    f.geoPrecision = geo;
    f.metPrecision = met;
    return f;
}

// Fields are checked in the order start number, geo precision, met precision, and the first
// refusal ends the check. The row "123456789", "8", "6" breaks all three limits, yet only the
// start number is reported.
TEST(OptionsForm, TheViewPageRefusesTheFirstFieldAtFault) {
    struct Case {
        std::string startAt, geo, met;
        std::string message;  // empty: accepted
        // Compared only when a message is expected, so the 0 in the accepted rows is mere filler.
        int control;
    };
    // The first row sits on the upper limits: eight characters, 7 and 5. Length is judged before
    // content, then whether the text is an integer, then its range. So "-5" gets the range
    // message, while "-", "2.5" and the oversized 99999999999 are told they are no integer. The
    // last row shows that blanks around a number and a plus sign are accepted.
    const Case cases[] = {
        {"12345678", "7", "5", "", 0},
        {"123456789", "8", "6", "Please enter no more than 8 characters.", id::StartAt},
        // What the store keeps and the next start can read: digits only.
        {"abc", "8", "6", "Please enter an integer.", id::StartAt},
        {"12ab", "7", "5", "Please enter an integer.", id::StartAt},
        {"-5", "7", "5", "Please enter an integer between 0 and 99999999.", id::StartAt},
        {"0", "8", "3", "Please enter an integer between 0 and 7.", id::GeoPrecisionField},
        {"0", "-1", "3", "Please enter an integer between 0 and 7.", id::GeoPrecisionField},
        {"0", "", "3", "Please enter an integer.", id::GeoPrecisionField},
        {"0", "2.5", "3", "Please enter an integer.", id::GeoPrecisionField},
        {"0", "-", "3", "Please enter an integer.", id::GeoPrecisionField},
        {"0", "99999999999", "3", "Please enter an integer.", id::GeoPrecisionField},
        {"0", "0", "6", "Please enter an integer between 0 and 5.", id::MetPrecisionField},
        {"0", " 3 ", "+0", "", 0},
    };
    for (const Case& c : cases) {
        const ViewPageReading reading = readViewPage(viewFields(c.startAt, c.geo, c.met));
        if (c.message.empty()) {
            EXPECT_FALSE(reading.problem) << c.geo << " " << c.met;
        } else {
            // ASSERT rather than EXPECT, because the next lines dereference the problem. A failure
            // here leaves the test, and the remaining rows do not run.
            ASSERT_TRUE(reading.problem) << c.startAt << " " << c.geo << " " << c.met;
            EXPECT_EQ(reading.problem->text, c.message);
            EXPECT_EQ(reading.problem->control, c.control);
        }
    }
    // The loop only proves that such texts are not refused; this checks what they become. The
    // precisions are converted to integers, but the start number stays text in the values.
    const ViewPageReading accepted = readViewPage(viewFields("100", " 3 ", "+0"));
    EXPECT_EQ(accepted.values.geoPrecision, 3);
    EXPECT_EQ(accepted.values.metPrecision, 0);
    EXPECT_EQ(accepted.values.startAt, "100");
    // Characters are counted, not bytes: eight of them are no number, not
    // too many.
    const ViewPageReading signs = readViewPage(viewFields("°°°°°°°°", "0", "0"));
    ASSERT_TRUE(signs.problem);
    // A degree sign takes two bytes in UTF-8, so a count of bytes would give sixteen and bring up
    // the message about 8 characters instead.
    EXPECT_EQ(signs.problem->text, "Please enter an integer.");
}

// What a store could not give back at the next start is refused: an empty
// text, a path longer than the settings file's 259 bytes, a header longer
// than 500.
TEST(OptionsForm, TheFilePagesHoldWhatTheStoresKeep) {
    // A valid page to start from. Each row below replaces only the file and the station name, so
    // the refusal comes from one of those two.
    const OutputPageValues output{"/jobs/site.out", 0, 1, 1, "Trig"};
    EXPECT_FALSE(checkOutputPage(output));
    struct Case {
        std::string outputFile, name;
        std::string message;
        int control;
    };
    // The slash and 259 letters make 260 characters, one over the limit.
    const Case outputCases[] = {
        {"", "Trig", "Please enter a file name.", id::OutputFileField},
        {"/" + std::string(259, 'a'), "Trig", "Please enter no more than 259 characters.", id::OutputFileField},
        {"/jobs/site.out", "", "Please enter a default station name.", id::DefaultStationName},
    };
    for (const Case& c : outputCases) {
        OutputPageValues v = output;
        v.outputFile = c.outputFile;
        v.defaultStationName = c.name;
        const auto problem = checkOutputPage(v);
        ASSERT_TRUE(problem) << c.message;
        EXPECT_EQ(problem->text, c.message);
        EXPECT_EQ(problem->control, c.control);
    }
    // Exactly 259 characters still pass. The text has no folder part, so a bare file name is
    // accepted too.
    EXPECT_FALSE(checkOutputPage({std::string(259, 'a'), 0, 0, 0, "x"}));

    // The header may be empty, unlike the file name. Its limit is inclusive: 500 characters pass
    // and 501 are refused.
    EXPECT_FALSE(checkLogPage({"/jobs/run.log", ""}));
    EXPECT_FALSE(checkLogPage({"/jobs/run.log", std::string(500, 'h')}));
    const auto empty = checkLogPage({"", "Job"});
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->text, "Please enter a file name.");
    EXPECT_EQ(empty->control, id::LogFileField);
    const auto header = checkLogPage({"/jobs/run.log", std::string(501, 'h')});
    ASSERT_TRUE(header);
    EXPECT_EQ(header->text, "Please enter no more than 500 characters.");
    EXPECT_EQ(header->control, id::LogHeader);
}

// This reading is more lenient than the check of the View page, which refuses "12ab" and "abc".
// Digits are taken up to the first other character, a text without leading digits gives 0, and a
// number too large for 32 bits stops at INT32_MAX instead of wrapping round.
TEST(OptionsForm, TheStartNumberIsTheTextsLeadingInteger) {
    EXPECT_EQ(startNumberOf("100"), 100);
    EXPECT_EQ(startNumberOf("12ab"), 12);
    EXPECT_EQ(startNumberOf("abc"), 0);
    EXPECT_EQ(startNumberOf(""), 0);
    EXPECT_EQ(startNumberOf("-5"), -5);
    EXPECT_EQ(startNumberOf("99999999999"), INT32_MAX);
}

// The start field needs both flags, the counting-up box only the first.
TEST(OptionsForm, Enables) {
    EXPECT_FALSE(viewEnables(false, true).autoIncrement);
    EXPECT_FALSE(viewEnables(false, true).startAt);
    EXPECT_TRUE(viewEnables(true, false).autoIncrement);
    EXPECT_FALSE(viewEnables(true, false).startAt);
    EXPECT_TRUE(viewEnables(true, true).startAt);

    // The naming choice follows the first flag. The default name needs the first flag set and the
    // second clear, so it is disabled both when names are off and when the second flag is on.
    EXPECT_FALSE(outputEnables(false, false).naming);
    EXPECT_FALSE(outputEnables(false, false).defaultName);
    EXPECT_TRUE(outputEnables(true, true).naming);
    EXPECT_FALSE(outputEnables(true, true).defaultName);
    EXPECT_TRUE(outputEnables(true, false).defaultName);

    // The two paths must match exactly; a difference in letter case alone disables the button.
    EXPECT_TRUE(logViewEnabled("/a/Brelka.log", "/a/Brelka.log"));
    EXPECT_FALSE(logViewEnabled("/a/brelka.log", "/a/Brelka.log"));
}

// The path is split at its last slash: the folder opens the chooser and the rest is the proposed
// name.
TEST(OptionsForm, TheChoosersStartAtTheField) {
    const ChooseFileRequest output = outputFileRequest("/survey/jobs/site.out");
    EXPECT_TRUE(output.save);
    EXPECT_EQ(output.startFolder, "/survey/jobs");
    EXPECT_EQ(output.proposedName, "site.out");
    EXPECT_EQ(output.title, "Select the new output file...");
    EXPECT_EQ(output.defaultExtension, "out");
    // Labels and patterns alternate between bars, and a double bar ends the list. The text is
    // compared exactly, including the semicolon after *.out, which the log filter does not have.
    EXPECT_EQ(output.filter, "Brelka Output Files (*.out)|*.out;|All Files(*.*)|*.*||");
    EXPECT_EQ(output.filterIndex, 0);
    const ChooseFileRequest log = logFileRequest("/survey/run.log");
    EXPECT_TRUE(log.save);
    EXPECT_EQ(log.startFolder, "/survey");
    EXPECT_EQ(log.proposedName, "run.log");
    EXPECT_EQ(log.title, "Select the new log file...");
    EXPECT_EQ(log.defaultExtension, "log");
    EXPECT_EQ(log.filter, "Brelka Log File (*.log)|*.log|All Files(*.*)|*.*||");
}

// Pages 0 to 2 have topics of their own. An index outside them, on either side, falls back to the
// help file without a topic.
TEST(OptionsForm, EachPageHasItsHelpTopic) {
    EXPECT_EQ(optionsHelpTopic(0), "brelka.chm::/html/UI_options.htm");
    EXPECT_EQ(optionsHelpTopic(1), "brelka.chm::/html/IO_options.htm");
    EXPECT_EQ(optionsHelpTopic(2), "brelka.chm::/html/LF_options.htm");
    EXPECT_EQ(optionsHelpTopic(3), "brelka.chm");
    EXPECT_EQ(optionsHelpTopic(-1), "brelka.chm");
}

TEST(OptionsForm, ThePagesStartFromTheSettings) {
    UserSettings s = UserSettings::defaults("/data");
    // A negative number is shown as it is stored, although the View page refuses one when it is
    // read back.
    s.StartNumber = -12;
    const OptionsValues v = optionsFrom(s, "/jobs/default.out");
    EXPECT_EQ(v.view.startAt, "-12");
    EXPECT_EQ(v.view.geoPrecision, 7);
    // The output file comes from the second argument, not from the InteractiveOutput setting.
    EXPECT_EQ(v.output.outputFile, "/jobs/default.out");
    EXPECT_EQ(v.output.naming, 1);
    EXPECT_EQ(v.output.defaultStationName, "First Order, Class A GPS");
    EXPECT_EQ(v.log.logFile, "/data/Halvik/Brelka/2.1/Brelka.log");
}

// Holds the settings before the sheet opened and the values its pages return. A test edits the
// pages and asks for the changes. One that alters the settings first must build the pages again,
// or the difference would look like an edit by the user.
class OptionsChangesTest : public ::testing::Test {
protected:
    void SetUp() override {
        before = UserSettings::defaults("/data");
        before.grid_status = 0;
        before.station_name = "Last";
        // Default file and current file are the same here. The test for a file chosen during the
        // run sets them apart.
        pages = optionsFrom(before, before.InteractiveOutput);
    }
    // Only pages flagged in the argument are taken over. Each call starts again from the same
    // earlier settings, so two calls in one test do not add up.
    OptionsChanges changes(ChangedPages changed) {
        return optionsChanges(before, before.InteractiveOutput, pages, changed);
    }
    UserSettings before;
    OptionsValues pages;
};

TEST_F(OptionsChangesTest, OnlyThePrecisionCopiesTheFiveViewValuesAndKeepsTheNumbering) {
    before.PosSouth = 0;
    pages = optionsFrom(before, before.InteractiveOutput);
    pages.view.geoPrecision = 3;
    // Values the page holds but the settings do not: copied all the same.
    pages.view.posSouth = 1;
    pages.view.symbols = 0;
    pages.view.prefix = 0;
    pages.view.metPrecision = 1;
    const OptionsChanges c = changes({.view = true});
    EXPECT_EQ(c.settings.GeoPrecision, 3);
    EXPECT_EQ(c.settings.PosSouth, 1);
    EXPECT_EQ(c.settings.AddSymbols, 0);
    EXPECT_EQ(c.settings.AddPrefix, 0);
    EXPECT_EQ(c.settings.MetPrecision, 1);
    // Empty because numbering, counting up and start number all still equal the earlier settings.
    EXPECT_FALSE(c.restartNumberingAt);
    EXPECT_EQ(c.settings.ShowPtNum, before.ShowPtNum);
    EXPECT_EQ(c.settings.StartNumber, before.StartNumber);
    EXPECT_TRUE(c.refresh);
    EXPECT_FALSE(c.newOutputFile);
    EXPECT_FALSE(c.newLogFile);
    // The run's own values are kept.
    EXPECT_EQ(c.settings.grid_status, 0);
    EXPECT_EQ(c.settings.station_name, "Last");
}

// A restart needs counting up on before or after the change. Turning the numbering on or off, or
// entering a new start, restarts it while counting up is on. Switching counting up itself restarts
// only while the numbers are shown.
TEST_F(OptionsChangesTest, TheNumberingRestartsAsTheRulesSay) {
    struct Case {
        const char* what;
        int32_t showBefore, autoBefore, startBefore;
        int32_t show, autoIncrement;
        const char* startAt;
        // No value means the running count goes on. That differs from 0, which the last row
        // expects because "x" reads as 0.
        std::optional<int32_t> restart;
    };
    const Case cases[] = {
        {"numbering turned on while counting up", 0, 1, 10, 1, 1, "10", 10},
        {"numbering turned off while counting up", 1, 1, 10, 0, 1, "10", 10},
        {"numbering turned on without counting up", 0, 0, 10, 1, 0, "10", std::nullopt},
        {"only the start changed while counting up", 1, 1, 10, 1, 1, "100", 100},
        {"the start changed without counting up", 1, 0, 10, 1, 0, "100", std::nullopt},
        {"counting up turned on", 1, 0, 10, 1, 1, "10", 10},
        {"counting up turned off", 1, 1, 10, 1, 0, "10", 10},
        {"counting up turned on while hidden", 0, 0, 10, 0, 1, "10", std::nullopt},
        {"nothing changed", 1, 1, 10, 1, 1, "10", std::nullopt},
        {"a start that is no number", 1, 1, 10, 1, 1, "x", 0},
    };
    for (const Case& c : cases) {
        before.ShowPtNum = c.showBefore;
        before.AutoIncrement = c.autoBefore;
        before.StartNumber = c.startBefore;
        // Built anew for each row, so that no edit from the row before is carried over.
        pages = optionsFrom(before, before.InteractiveOutput);
        pages.view.pointNumbering = c.show;
        pages.view.autoIncrement = c.autoIncrement;
        pages.view.startAt = c.startAt;
        const OptionsChanges result = changes({.view = true});
        EXPECT_EQ(result.restartNumberingAt, c.restart) << c.what;
        // The three settings are stored even without a restart: changing the start from 10 to 100
        // with counting up off saves 100 but leaves the count alone.
        EXPECT_EQ(result.settings.ShowPtNum, c.show) << c.what;
        EXPECT_EQ(result.settings.AutoIncrement, c.autoIncrement) << c.what;
        EXPECT_EQ(result.settings.StartNumber, startNumberOf(c.startAt)) << c.what;
    }
}

TEST_F(OptionsChangesTest, APageTheUserDidNotChangeIsNotCopied) {
    pages.view.geoPrecision = 1;
    pages.output.addStationNames = 0;
    pages.log.header = "Job 7";
    const OptionsChanges c = changes({});
    // Compares the whole settings, so a value leaking from any of the three edited pages would
    // show.
    EXPECT_EQ(c.settings, before);
    EXPECT_FALSE(c.refresh);
}

TEST_F(OptionsChangesTest, TheInteractiveOutputPage) {
    pages.output.addStationNames = 0;
    pages.output.newFileAtStartUp = 1;
    pages.output.naming = 0;
    pages.output.defaultStationName = "Bench mark";
    OptionsChanges c = changes({.output = true});
    EXPECT_EQ(c.settings.AddStationName, 0);
    EXPECT_EQ(c.settings.OnStartOutput, 1);
    EXPECT_EQ(c.settings.AutoNameAllStations, 0);
    EXPECT_EQ(c.settings.AutoStationName, "Bench mark");
    // The file name on the page was not touched, so the other changes do not open a new file.
    EXPECT_FALSE(c.newOutputFile);
    EXPECT_TRUE(c.refresh);

    // A new name goes to three places: the file to open, the default for later, and the setting
    // for the current run.
    pages.output.outputFile = "/jobs/site.out";
    c = changes({.output = true});
    EXPECT_EQ(c.newOutputFile, "/jobs/site.out");
    EXPECT_EQ(c.defaultOutputFile, "/jobs/site.out");
    EXPECT_EQ(c.settings.InteractiveOutput, "/jobs/site.out");
}

// A file chosen with "New Output File" serves the run; the options do not
// take it back unless the user names another default.
TEST_F(OptionsChangesTest, TheFileOfThisRunStaysWhenTheDefaultIsKept) {
    // The run writes to today.out while the default is Brelka.out, and the page shows the default.
    // Comparing the page with the current file instead would wrongly report a new file.
    before.InteractiveOutput = "/jobs/today.out";
    pages = optionsFrom(before, "/data/Brelka.out");
    pages.output.addStationNames = 0;
    const OptionsChanges c = optionsChanges(before, "/data/Brelka.out", pages, {.output = true});
    EXPECT_FALSE(c.newOutputFile);
    EXPECT_EQ(c.settings.InteractiveOutput, "/jobs/today.out");
    EXPECT_EQ(c.defaultOutputFile, "/data/Brelka.out");
}

TEST_F(OptionsChangesTest, TheLogFilePage) {
    pages.log.header = "Job 7";
    OptionsChanges c = changes({.log = true});
    EXPECT_EQ(c.settings.HeaderInfo, "Job 7");
    // A new header alone asks for a refresh but does not switch the log file.
    EXPECT_FALSE(c.newLogFile);
    EXPECT_TRUE(c.refresh);

    pages.log.logFile = "/jobs/Brelka.log";
    // The file name equals that of the default log and only the folder differs, so the whole path
    // decides.
    c = changes({.log = true});
    EXPECT_EQ(c.newLogFile, "/jobs/Brelka.log");
    EXPECT_EQ(c.settings.LogFile, "/jobs/Brelka.log");
    // Exact comparison: another letter case is another file.
    pages.log.logFile = "/data/Halvik/Brelka/2.1/brelka.log";
    EXPECT_TRUE(changes({.log = true}).newLogFile);
}

}  // namespace
}  // namespace brelka
