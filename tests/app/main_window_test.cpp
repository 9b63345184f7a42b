// The main window, driven as a user would under the offscreen platform.
#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QStatusBar>

#include <filesystem>

#include "interactive/output_form.h"
#include "meltro.h"
#include "support/main_window_fixture.h"

namespace brelka {
namespace {

using test::MainWindowTest;
using test::ScriptedUser;

TEST_F(MainWindowTest, StartUpBeginsTheLogTheOutputFileAndTheFields) {
    // The fixture's settings are filled in before open(), since the window starts from them; once
    // it is open, tests change settings through the window.
    settings.HeaderInfo = "Job 5";
    ScriptedUser user;
    open();
    EXPECT_EQ(logFile(),
              "Job 5\n\nDistortion Grid:    no_grid_specified \nNOTE: A default grid file has not been selected.\n\n"
              "Transformation Parameters:    AGD84 - GDA94 (National)\n\n");
    EXPECT_EQ(outputFile().rfind("///////////            Brelka Interactive Output File", 0), 0u);
    EXPECT_TRUE(records().empty());
    EXPECT_EQ(window->settings().grid_status, ST_NO_GRID);
    EXPECT_EQ(window->pane(1)->text(), " ...");
    EXPECT_EQ(window->pane(2)->text(), "Brelka.out");
    EXPECT_EQ(window->pane(0)->text(), " Press F1 for help");
    // A geographic input field is not blank at the start: it shows the display form of zero. The
    // output fields are truly empty.
    EXPECT_EQ(text(id::Input2).toStdString(), "E 0° ");
    EXPECT_TRUE(text(id::Output1).isEmpty());
    EXPECT_EQ(window->windowTitle(), "Brelka Datum Transformations");
}

TEST_F(MainWindowTest, TheReminderOffersTheGridSelection) {
    // This switch brings up the reminder at the start. Both dialogs run inside open(), so their
    // handlers are queued beforehand in the order in which they appear.
    settings.PromptGridFile = 1;
    ScriptedUser user;
    user.dialog([](QDialog& reminder) {
            EXPECT_EQ(reminder.windowTitle(), "Brelka - Choose a distortion grid?");
            test::clickButton(reminder, id::OK);  // "Yes", the box left clear
        })
        .dialog([](QDialog& selection) {
            EXPECT_EQ(selection.windowTitle(), "Select Distortion Grid");
            test::clickButton(selection, id::Cancel);
        });
    open();
    EXPECT_EQ(window->settings().grid_status, ST_NO_GRID);
    // Agreeing to choose a grid with the box left clear keeps the reminder on for the next start,
    // even though the selection was then cancelled.
    EXPECT_EQ(window->settings().PromptGridFile, 1);
}

// A grid that is there but cannot be opened (here a folder of that name);
// a grid that is not there at all is asked about instead (RealGrid tests).
TEST_F(MainWindowTest, ADefaultGridThatCannotBeOpenedIsReported) {
    settings.DistortionGrid = xdg.file("odd/national.gsb");
    std::filesystem::create_directories(settings.DistortionGrid);
    ScriptedUser user;
    user.answer(MessageAnswer::Ok);
    open();
    ASSERT_EQ(user.messages().size(), 1u);
    EXPECT_EQ(user.messages()[0].caption, "Distortion Grid Error");
    EXPECT_EQ(user.messages()[0].text, "Brelka could not open the specified grid file:\n" + settings.DistortionGrid +
                                           "\nPlease select a new distortion grid file.");
    // The settings keep the failure's own status instead of falling back to ST_NO_GRID, although
    // the pane looks the same for both.
    EXPECT_EQ(window->settings().grid_status, ST_GRID_NOT_OPENED);
    EXPECT_EQ(window->pane(1)->text(), " ...");
    EXPECT_NE(logFile().find("\nERROR: The default grid file could not be opened.\n"), std::string::npos);
}

TEST_F(MainWindowTest, FieldsShowTheTypedTextWhileEditedAndTheDisplayFormAfter) {
    ScriptedUser user;
    open();
    type(id::Input1, "27.3012345");
    type(id::Input2, "153.3");
    // The typed 27.3012345 is read as d.mmss: 27 degrees, 30 minutes, 12.345 seconds. A positive
    // latitude is shown as south, and typedInput still returns the number exactly as typed.
    EXPECT_EQ(text(id::Input1).toStdString(), "S 27° 30' 12.345\"");
    EXPECT_EQ(window->typedInput().value1, 27.3012345);
    field(id::Input1)->setFocus();
    EXPECT_EQ(text(id::Input1), "27.3012345");
    // Blanks alone read as 0. The value therefore cannot tell an emptied field from a typed zero,
    // yet Compute has to refuse the former, as the cases below require.
    type(id::Input1, "   ");
    field(id::Input2)->setFocus();
    EXPECT_EQ(text(id::Input1).toStdString(), "S 0° ");
    EXPECT_EQ(window->typedInput().value1, 0);
}

// Refused values: the message says what is wrong, with the warning icon;
// the focus goes to the field, and nothing is computed or recorded.
TEST_F(MainWindowTest, InvalidValuesAreRefused) {
    // The zone is typed only for map-grid input, and focus names the field that must have the
    // focus after the refusal. inputDms defaults to 0 (d.mmss), so only the row for d.mm has to
    // give it.
    struct Case {
        int inputProj;
        const char* value1;
        const char* value2;
        const char* zone;
        const char* caption;
        std::string text;
        int focus;
        int inputDms = 0;
    };
    const std::string dms = "Please type it as d.mmss (degrees, minutes and seconds), for example -27.3015.";
    const std::string easting = "Please enter in a number between 150,000.0 and 1,000,000.0";
    const std::string northing = "Please enter in a number between 1,000,000 and 19,000,000.";
    const std::string zone = "a zone is a whole number from 1 to 60.\nPlease enter in a number between 1 and 60";
    // Each row spoils one thing and keeps the rest acceptable, so the caption and the focus point
    // to a single cause. For example, 180.0001 is one second past 180 degrees, 27.75 has 75
    // minutes when read as d.mm, and 5O2747.81 holds a letter O. In the last row both angles are
    // valid by themselves and only the position is out of the area.
    const Case cases[] = {
        {0, "27.3", "180.0001", "", "Invalid Longitude",
         "The longitude 180.0001 is beyond 180 degrees.\nPlease enter in a number between -180 and 180", id::Input2},
        {0, "95", "153", "", "Invalid Latitude",
         "The latitude 95 is beyond 90 degrees.\nPlease enter in a number between -90 and 90.", id::Input1},
        {1, "502000", "6950000", "0", "Invalid Zone...", "The zone 0 is no zone of the map grid: " + zone,
         id::InputZone},
        {1, "502000", "6950000", "61", "Invalid Zone...", "The zone 61 is no zone of the map grid: " + zone,
         id::InputZone},
        // A zone is a whole number: 55.5 would put the central meridian
        // between two zones'.
        {1, "502000", "6950000", "55.5", "Invalid Zone...", "The zone 55.5 is no zone of the map grid: " + zone,
         id::InputZone},
        {1, "900000000", "6950000", "56", "Invalid Easting...",
         "The easting 900000000 is off the map grid.\n" + easting, id::Input1},
        {1, "-208644.180", "5813245", "56", "Invalid Easting...",
         "The easting -208644.180 is off the map grid.\n" + easting, id::Input1},
        {1, "502000", "900000000", "56", "Invalid Northing...",
         "The northing 900000000 is off the map grid.\n" + northing, id::Input2},
        // Typing mistakes, and minutes or seconds of 60: refused, not read as
        // 0 and offered the 7-parameter transformation.
        {0, "abc", "153", "", "Invalid Latitude", "The latitude 'abc' is not a number.\n" + dms, id::Input1},
        {0, "S27.3", "153", "", "Invalid Latitude", "The latitude 'S27.3' is not a number.\n" + dms, id::Input1},
        {0, "27.30S", "153", "", "Invalid Latitude", "The latitude '27.30S' is not a number.\n" + dms, id::Input1},
        {0, "1e1", "153", "", "Invalid Latitude", "The latitude '1e1' is not a number.\n" + dms, id::Input1},
        {0, "", "153", "", "Invalid Latitude",
         "Please type the latitude, as d.mmss (degrees, minutes and seconds), for example -27.3015.", id::Input1},
        {0, "27.3", "153.0x", "", "Invalid Longitude", "The longitude '153.0x' is not a number.\n" + dms, id::Input2},
        {0, "-27.6015", "153", "", "Invalid Latitude",
         "The latitude -27.6015 has minutes of 60 or more: in d.mmss the two digits after the point are the "
         "minutes, from 00 to 59.",
         id::Input1},
        {0, "-27.3060", "153", "", "Invalid Latitude",
         "The latitude -27.3060 has seconds of 60 or more: in d.mmss the third and fourth digits after the point "
         "are the seconds, from 00 to 59.",
         id::Input1},
        {0, "27.3", "153.0060", "", "Invalid Longitude",
         "The longitude 153.0060 has seconds of 60 or more: in d.mmss the third and fourth digits after the point "
         "are the seconds, from 00 to 59.",
         id::Input2},
        {0, "27.75", "153", "", "Invalid Latitude",
         "The latitude 27.75 has minutes of 60 or more: in d.mm the digits after the point are the minutes, from 00 "
         "to 59.",
         id::Input1, 1},
        {1, "5O2747.81", "6950000", "56", "Invalid Easting...", "The easting '5O2747.81' is not a number.\n" + easting,
         id::Input1},
        {1, "502000", "69500OO", "56", "Invalid Northing...", "The northing '69500OO' is not a number.\n" + northing,
         id::Input2},
        // West of 109 E is no AGD66 position (latitudes are typed south).
        {0, "27.3", "100", "", "Outside the Datum's Area",
         "The point (latitude -27.500000, longitude 100.000000 in decimal degrees) lies outside the area where "
         "AGD66/84 is used (47.2\xC2\xB0 S to 1.3\xC2\xB0 S, 109.23\xC2\xB0 E to 163.2\xC2\xB0 E).\nCheck its signs, "
         "its coordinate system and its datum.",
         id::Input1},
    };
    // Numbering is switched on so that a refused point can be seen not to use up its number: the
    // field must still show 7 afterwards.
    settings.ShowPtNum = 1;
    settings.AutoIncrement = 1;
    settings.StartNumber = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        settings.InputProj = c.inputProj;
        settings.InputDMS = c.inputDms;
        // A new scripted user for each case starts with no messages, so the count of one below
        // belongs to this case alone.
        ScriptedUser user;
        user.answer(MessageAnswer::Ok);
        open();
        type(id::Input1, c.value1);
        type(id::Input2, c.value2);
        // The zone belongs to map-grid input only; for geographic input its field is hidden.
        if (c.inputProj == 1) type(id::InputZone, c.zone);
        clickCompute();
        ASSERT_EQ(user.messages().size(), 1u);
        EXPECT_EQ(user.messages()[0].caption, c.caption);
        EXPECT_EQ(user.messages()[0].text, c.text);
        // On failure the trace names the case by its caption, which several rows share; the
        // message text compared above tells them apart.
        EXPECT_EQ(user.messages()[0].icon, MessageIcon::Exclamation);
        EXPECT_TRUE(field(c.focus)->hasFocus());
        EXPECT_TRUE(records().empty());
        EXPECT_EQ(text(id::PointNumber), "7");
        // The window is taken down by hand so that the next case can call open() with its own
        // settings. The framework calls TearDown again after the test body, so it has to bear
        // being run twice.
        TearDown();
    }
}

// A refused point leaves no earlier result beside it, and a fresh start's
// empty fields are no point: Compute says so and records nothing.
TEST_F(MainWindowTest, ARefusalClearsTheResultAndNothingTypedIsNoPoint) {
    settings.OutputDatum = 0;  // no grid needed
    ScriptedUser user;
    user.answer(MessageAnswer::Ok);
    open();
    clickCompute();
    ASSERT_EQ(user.messages().size(), 1u);
    // Only the opening words are compared, so the check does not depend on which coordinate is
    // asked for first.
    EXPECT_EQ(user.messages()[0].text.rfind("Please type the ", 0), 0u) << user.messages()[0].text;
    EXPECT_TRUE(records().empty());
    type(id::Input1, "27.3");
    type(id::Input2, "153");
    clickCompute();
    EXPECT_FALSE(text(id::Output1).isEmpty());
    ASSERT_EQ(records().size(), 1u);
    // 27.6015 has 60 minutes in d.mmss, so this second point is refused after a good one has been
    // shown and recorded.
    type(id::Input1, "27.6015");
    user.answer(MessageAnswer::Ok);
    clickCompute();
    EXPECT_EQ(user.messages().size(), 2u);
    for (int output : {id::Output1, id::Output2}) EXPECT_TRUE(text(output).isEmpty()) << output;
    // The refusal empties the output fields on screen but does not touch the file: the earlier
    // point's record remains.
    EXPECT_EQ(records().size(), 1u);
}

TEST_F(MainWindowTest, WithoutAGridTheSevenParameterFallBackIsOffered) {
    ScriptedUser user;
    open();
    type(id::Input1, "27.3");
    type(id::Input2, "153");
    // The comparison is exact, so the two blanks before the second line break are part of the
    // expected text.
    const std::string question =
        "A default grid file has not been selected.\nDo you wish to continue with a 7 Parameter Transformation only  \n"
        "using the AGD84 - GDA94 (National) parameters?";
    // Cancel: the output fields are emptied and nothing is recorded.
    user.message([&](const Message& m) {
        EXPECT_EQ(m.text, question);
        EXPECT_EQ(m.caption, "Compute");
        EXPECT_EQ(m.buttons, MessageButtons::OkCancel);
        EXPECT_EQ(m.icon, MessageIcon::Question);
        return MessageAnswer::Cancel;
    });
    clickCompute();
    EXPECT_TRUE(text(id::Output1).isEmpty());
    EXPECT_TRUE(records().empty());

    // OK: the set built into the program, without a further message (no
    // settings key holds the sets here).
    user.answer(MessageAnswer::Ok);
    clickCompute();
    // The count includes the cancelled question, so 2 means that the accepted run asked once and
    // showed nothing else.
    EXPECT_EQ(user.messages().size(), 2u);
    // A few seconds north and east of the AGD position.
    EXPECT_EQ(text(id::Output1).left(11).toStdString(), "S 27° 29' 5");
    // Only the characters down to the tens of seconds are compared, which leaves the finer digits
    // free. QString counts the degree sign as one character, so the length is 12.
    EXPECT_EQ(text(id::Output2).left(12).toStdString(), "E 153° 00' 0");
    // Interpolation accuracy comes from a grid; the 7-parameter way has none, which both the field
    // and the record show as dashes.
    EXPECT_EQ(text(id::Accuracy1), "  ----");
    const auto lines = records();
    ASSERT_EQ(lines.size(), 1u);
    // The last 12 characters are the two accuracy columns: five for the first and seven for the
    // second, including the newline that records() leaves on each line.
    EXPECT_EQ(lines[0].substr(lines[0].size() - 12), "---- " "  ----\n");
    EXPECT_NE(logFile().find(">> 7-Parameter Transformation performed.\n\n"), std::string::npos);
}

TEST_F(MainWindowTest, EqualDatumsConvertWithoutAGrid) {
    // With AGD on both sides only the projection changes, so neither a grid nor the 7-parameter
    // question comes up.
    settings.OutputDatum = 0;
    settings.OutputProj = 1;
    ScriptedUser user;
    open();
    type(id::Input1, "27.3");
    type(id::Input2, "153");
    clickCompute();
    EXPECT_TRUE(user.messages().empty());
    EXPECT_EQ(text(id::OutputZone), "56");
    // 153 degrees east is the central meridian of zone 56, where the easting is exactly the false
    // easting of 500000. The expected value therefore needs no projection sum.
    EXPECT_EQ(text(id::Output1), "500000.000");
    EXPECT_EQ(text(id::Accuracy1), "  ----");
    ASSERT_EQ(records().size(), 1u);
    EXPECT_NE(records()[0].find(" AGD     56   "), std::string::npos) << records()[0];
}

// GDA94 and GDA2020 are the published similarity apart: no grid is needed
// and none is asked for, and every text names GDA2020 and MGA2020.
TEST_F(MainWindowTest, Gda94ToMga2020NeedsNoGridAndIsNamedEverywhere) {
    settings.InputDatum = MELTRO_GDA94;
    settings.OutputDatum = MELTRO_GDA2020;
    settings.OutputProj = 1;
    // The prompt for the output zone is switched on because its wording also names the map grid,
    // and that name has to follow the datum.
    settings.PromptOutputZone = 1;
    ScriptedUser user;
    open();
    // The missing grid is confirmed first, so the later absence of any message cannot be put down
    // to a grid having been loaded.
    EXPECT_EQ(window->settings().grid_status, ST_NO_GRID);
    EXPECT_EQ(control<QLabel>(window.get(), id::InputDatumLabel)->text(), "Geocentric Datum of Australia (GDA)");
    EXPECT_EQ(control<QLabel>(window.get(), id::OutputDatumLabel)->text(),
              "Geocentric Datum of Australia 2020 (GDA2020)");
    EXPECT_EQ(control<QLabel>(window.get(), id::OutputTypeLabel)->text(), "Map Grid of Australia (MGA 2020)");
    // Neither datum is AGD: neither Transform item applies.
    EXPECT_FALSE(window->action(id::AgdToGda)->isEnabled());
    EXPECT_FALSE(window->action(id::GdaToAgd)->isEnabled());

    type(id::Input1, "27.3");
    type(id::Input2, "153");
    // The handler is queued before Compute, because the zone is asked for while clickCompute runs.
    user.dialog([](QDialog& zone) {
        EXPECT_EQ(control<QLabel>(&zone, id::ZonePrompt)->text(), "Specify the MGA2020 output zone");
        control<QLineEdit>(&zone, id::ZoneEdit)->setText("56");
        test::clickButton(zone, id::OK);
    });
    clickCompute();
    EXPECT_EQ(user.messages().size(), 0u);  // no grid, and no 7-parameter prompt
    EXPECT_EQ(text(id::Accuracy1), "  ----");
    ASSERT_EQ(records().size(), 1u);
    // The input side is geographic, so its zone column stays blank after the datum, while the
    // output side carries 56.
    EXPECT_NE(records()[0].find(" GDA94       "), std::string::npos) << records()[0];
    EXPECT_NE(records()[0].find(" GDA2020 56   "), std::string::npos) << records()[0];
    EXPECT_EQ(records()[0].substr(records()[0].size() - 12), "---- " "  ----\n");

    // AGD to GDA2020 and back: the Transform items name GDA2020.
    window->settings().InputDatum = MELTRO_AGD;
    // After a direct change of the settings the menu has to be brought up to date: menuStateUpdate
    // sets both the enabling and the wording of the two Transform items.
    window->menuStateUpdate();
    EXPECT_TRUE(window->action(id::AgdToGda)->isEnabled());
    EXPECT_EQ(window->action(id::AgdToGda)->text(), "AGD66/84 to GDA2020");
    QMenu* tools = window->contextMenu(127);
    // The menu's signals are emitted by hand, so the prompt can be checked without opening a popup
    // that waits for input.
    emit tools->aboutToShow();
    emit tools->hovered(window->action(id::AgdToGda));
    EXPECT_EQ(window->statusBar()->currentMessage(), " Transfroms the input coordinates to GDA2020 coordinates");
    emit tools->aboutToHide();
    window->settings().InputDatum = MELTRO_GDA2020;
    window->settings().OutputDatum = MELTRO_AGD;
    window->menuStateUpdate();
    EXPECT_TRUE(window->action(id::GdaToAgd)->isEnabled());
    EXPECT_EQ(window->action(id::GdaToAgd)->text(), "GDA2020 to AGD66/84");
    window->settings().InputDatum = MELTRO_GDA94;
    window->menuStateUpdate();
    // The item's name follows the GDA datum on the input side, so going from GDA2020 to GDA94
    // changes its text back.
    EXPECT_EQ(window->action(id::GdaToAgd)->text(), "GDA94 to AGD66/84");
}

TEST_F(MainWindowTest, EnterComputesWhatTheFieldHoldsNow) {
    settings.OutputDatum = 0;
    settings.OutputDMS = 2;
    // Precision 0 still shows four decimals of a degree: the packed 27.3 is 27 degrees 30 minutes
    // and comes out as 27.5000.
    settings.GeoPrecision = 0;
    ScriptedUser user;
    open();
    type(id::Input2, "153");
    // The latitude is typed last, so Enter is pressed in the field just edited. Its current text
    // has to be taken over without the focus moving elsewhere first.
    type(id::Input1, "27.3");
    QTest::keyClick(field(id::Input1), Qt::Key_Return);
    EXPECT_EQ(text(id::Output1), "S 27.5000");
}

TEST_F(MainWindowTest, AutoIncrementAdvancesThePointNumber) {
    settings.ShowPtNum = 1;
    settings.AutoIncrement = 1;
    settings.StartNumber = 100;
    settings.OutputDatum = 0;
    ScriptedUser user;
    open();
    type(id::Input1, "27.3");
    type(id::Input2, "153");
    clickCompute();
    clickCompute();
    // The field shows the number for the next point: starting at 100, two computed points use 100
    // and 101 and leave 102.
    EXPECT_EQ(text(id::PointNumber), "102");
    const auto lines = records();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, 9), "100      ");
    EXPECT_EQ(lines[1].substr(0, 9), "101      ");
    // The focus returns to the first coordinate, ready for the next point to be typed.
    EXPECT_TRUE(field(id::Input1)->hasFocus());
}

TEST_F(MainWindowTest, StationNamesAreAskedForWhenChosen) {
    settings.OutputDatum = 0;
    // With automatic naming off, each Compute asks for a name; the three runs below answer with a
    // name, with Cancel, and with a name that is first refused.
    settings.AutoNameAllStations = 0;
    ScriptedUser user;
    open();
    type(id::Input1, "27.3");
    type(id::Input2, "153");
    user.dialog([](QDialog& prompt) {
        EXPECT_EQ(prompt.windowTitle(), "Enter a Station Name or Description");
        QTest::keyClicks(control<QLineEdit>(&prompt, id::StationNameEdit), "Trig Hill 4");
        test::clickButton(prompt, id::OK);
    });
    clickCompute();
    // Cancel on the name cancels the record: no point under a name not given.
    user.dialog([](QDialog& prompt) { test::clickButton(prompt, id::Cancel); });
    clickCompute();
    // A name longer than the file's column is refused where it is typed.
    user.dialog([&](QDialog& prompt) {
            auto* name = control<QLineEdit>(&prompt, id::StationNameEdit);
            QTest::keyClicks(name, "Trig Hill 4 beside the old water tank");
            test::clickButton(prompt, id::OK);
            EXPECT_TRUE(prompt.isVisible());
            // setText replaces the refused name, whereas more key clicks would add to it.
            name->setText("Trig Hill 5");
            test::clickButton(prompt, id::OK);
        })
        .message([](const Message& m) {
            EXPECT_EQ(m.text, "Please enter no more than 25 characters.");
            EXPECT_EQ(m.icon, MessageIcon::Exclamation);
            return MessageAnswer::Ok;
        });
    clickCompute();
    const auto lines = records();
    // Three runs leave two records, since the cancelled one wrote none.
    ASSERT_EQ(lines.size(), 2u);
    // The name's 11 characters and 14 blanks fill the 25-column station field before the accuracy
    // begins.
    EXPECT_NE(lines[0].find("Trig Hill 4" + std::string(14, ' ') + "   ----"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("Trig Hill 5" + std::string(14, ' ') + "   ----"), std::string::npos) << lines[1];
    EXPECT_EQ(outputFile().find("First Order, Class A GPS"), std::string::npos);
}

TEST_F(MainWindowTest, TheOutputZoneIsAskedForAndChecked) {
    settings.OutputProj = 1;
    settings.OutputDatum = 0;
    settings.PromptOutputZone = 1;
    ScriptedUser user;
    open();
    type(id::Input1, "27.3");
    type(id::Input2, "153");
    user.dialog([&user](QDialog& prompt) {
            EXPECT_EQ(control<QLabel>(&prompt, id::ZonePrompt)->text(), "Specify the AMG output zone");
            QLineEdit* zone = control<QLineEdit>(&prompt, id::ZoneEdit);
            // 46 is a valid zone number for input, where 1 to 60 is allowed, but the output prompt
            // takes only 47 to 58.
            QTest::keyClicks(zone, "46");
            test::clickButton(prompt, id::OK);
            EXPECT_TRUE(prompt.isVisible());  // refused
            // The field must be emptied first, since key clicks add to what it holds and would not
            // replace the 46.
            zone->clear();
            QTest::keyClicks(zone, "55");
            test::clickButton(prompt, id::OK);
        })
        .message([](const Message& m) {
            EXPECT_EQ(m.text, "Specify a zone between 47 and 58");
            EXPECT_EQ(m.caption, "Invalid zone");
            return MessageAnswer::Ok;
        });
    // The refusal comes while the prompt is open, before the second OK.
    clickCompute();
    // The zone asked for wins over the natural one: 153 degrees east is the central meridian of
    // zone 56, yet the result is given in 55.
    EXPECT_EQ(text(id::OutputZone), "55");
}

TEST_F(MainWindowTest, TheTransformMenuMatchesTheDatums) {
    ScriptedUser user;
    open();
    // The default settings go from AGD to GDA94, so only that direction is offered before anything
    // is changed.
    EXPECT_TRUE(window->action(id::AgdToGda)->isEnabled());
    EXPECT_FALSE(window->action(id::GdaToAgd)->isEnabled());
    window->settings().InputDatum = 1;
    window->settings().OutputDatum = 0;
    window->menuStateUpdate();
    EXPECT_FALSE(window->action(id::AgdToGda)->isEnabled());
    EXPECT_TRUE(window->action(id::GdaToAgd)->isEnabled());
    // Both sides are now GDA94. With equal datums there is no direction to choose, and both items
    // must go grey.
    window->settings().OutputDatum = 1;
    window->menuStateUpdate();
    EXPECT_FALSE(window->action(id::AgdToGda)->isEnabled());
    EXPECT_FALSE(window->action(id::GdaToAgd)->isEnabled());
    // Export to ASCII needs a binary grid.
    EXPECT_FALSE(window->action(id::ExportToAscii)->isEnabled());
    EXPECT_TRUE(window->action(id::Options)->isEnabled());
    // The batch commands are always there.
    for (int batch : {id::TransformPointsFiles, id::TransformFolder})
        EXPECT_TRUE(window->action(batch)->isEnabled()) << batch;
}

TEST_F(MainWindowTest, LabelsAndToolTipsFollowTheCoordinateTypes) {
    // Input and output are given different coordinate types on purpose, so a label that took the
    // wrong side's setting would show.
    settings.InputProj = 1;
    settings.OutputDMS = 1;
    ScriptedUser user;
    open();
    EXPECT_EQ(control<QLabel>(window.get(), id::InputLabel1)->text(), "Easting: ");
    EXPECT_EQ(control<QLabel>(window.get(), id::OutputLabel1)->text(), "Latitude: ");
    EXPECT_EQ(control<QLabel>(window.get(), id::InputTypeLabel)->text(), "Australian Map Grid (AMG 84/66)");
    // Output format 1 is degrees with decimal minutes, and the label spells out that pattern.
    EXPECT_EQ(control<QLabel>(window.get(), id::OutputTypeLabel)->text().toStdString(), "Geographic d° mm.mm'");
    EXPECT_EQ(control<QLabel>(window.get(), id::OutputDatumLabel)->text(), "Geocentric Datum of Australia (GDA)");
    EXPECT_EQ(field(id::Input1)->toolTip(), "Easting coordinate input");
    EXPECT_EQ(field(id::Input2)->toolTip(), "Northing coordinate input");
    EXPECT_EQ(field(id::Output1)->toolTip(), "Latitude coordinate output");
    EXPECT_EQ(field(id::Accuracy1)->toolTip(), "Latitude interpolation accuracy");
    // A zone has meaning only for map-grid coordinates, so of the two zone fields only the input
    // one is visible here.
    EXPECT_TRUE(field(id::InputZone)->isVisible());
    EXPECT_FALSE(field(id::OutputZone)->isVisible());
    EXPECT_FALSE(control<QWidget>(window.get(), id::PointNumberGroup)->isVisible());
}

TEST_F(MainWindowTest, ALongGridPathIsShortenedInItsPane) {
    ScriptedUser user;
    open();
    const QString path = "/surveys/2001/national grids/A66_National_13_09_01.gsb";
    window->setPaneText(1, path);
    QLabel* pane = window->pane(1);
    EXPECT_EQ(pane->toolTip(), path);
    // The ending is 13 characters long: a blank, three dots and nine blanks. Cutting off those 13
    // must leave a plain beginning of the path, so the pane shortens at the end, unlike the grid
    // dialog's field, which keeps the file name.
    EXPECT_TRUE(pane->text().endsWith(" ..." + QString(9, ' ')));
    EXPECT_TRUE(path.startsWith(pane->text().chopped(13)));
    window->setPaneText(1, "A66.gsb");
    EXPECT_EQ(pane->text(), "A66.gsb");
    // A text that fits has to clear the tool tip as well, or the earlier long path would still be
    // shown for the new file.
    EXPECT_TRUE(pane->toolTip().isEmpty());
}

TEST_F(MainWindowTest, TheStatusBarPanesHaveTheirMenus) {
    ScriptedUser user;
    open();
    // The event goes to the window and not to the widget under the pointer, so the window itself
    // has to work out from the position which menu is meant.
    auto rightClickAt = [&](QWidget* over) {
        const QPoint at = over->mapTo(window.get(), over->rect().center());
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, window->mapToGlobal(at));
        QApplication::sendEvent(window.get(), &event);
    };
    std::vector<QString> shown;
    // One handler is queued for each of the four right clicks below; returning nullptr closes the
    // menu without choosing a command.
    for (int i = 0; i < 4; ++i)
        user.menu([&shown](QMenu& menu) {
            shown.push_back(menu.objectName());
            return nullptr;
        });
    rightClickAt(window->pane(0));
    rightClickAt(window->pane(1));
    rightClickAt(window->pane(2));
    rightClickAt(field(id::Input1));
    // The first pane and an input field both give menu127, while the grid pane and the output file
    // pane have menus of their own.
    EXPECT_EQ(shown, (std::vector<QString>{"menu127", "menu126", "menu125", "menu127"}));
}

TEST_F(MainWindowTest, AContextMenuCommandRuns) {
    ScriptedUser user;
    open();
    user.menu([&](QMenu& menu) {
            EXPECT_TRUE(menu.actions().contains(window->action(id::CoordinateSystem)));
            // The returned action counts as the user's choice, so the command runs and opens its
            // dialog, which the next handler in the queue then cancels.
            return window->action(id::CoordinateSystem);
        })
        .dialog([](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Coordinate System");
            test::clickButton(dialog, id::Cancel);
        });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), window->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(window.get(), &event);
}

TEST_F(MainWindowTest, MenuItemsPromptInTheStatusBar) {
    ScriptedUser user;
    open();
    QMenu* tools = window->contextMenu(127);
    // Showing, hovering and hiding are signalled by hand in the order of a real menu, since the
    // status bar switches to its prompt and back on these signals.
    emit tools->aboutToShow();
    emit tools->hovered(window->action(id::CoordinateSystem));
    EXPECT_EQ(window->statusBar()->currentMessage(),
              " Changes the input and output datum, projection and coordinate format settings");
    EXPECT_FALSE(window->pane(1)->isVisible());  // the prompt spans the bar
    emit tools->hovered(tools->actions().at(2));  // the separator
    // A separator gives a single blank and not an empty text: in Qt an empty message ends the
    // temporary display, which would bring the panes back while the menu is still open.
    EXPECT_EQ(window->statusBar()->currentMessage(), " ");
    emit tools->aboutToHide();
    EXPECT_TRUE(window->statusBar()->currentMessage().isEmpty());
    EXPECT_TRUE(window->pane(1)->isVisible());
    EXPECT_EQ(window->pane(0)->text(), " Press F1 for help");
}

TEST_F(MainWindowTest, NewOutputFileServesTheRestOfTheRun) {
    ScriptedUser user;
    open();
    const std::string chosen = xdg.file("boundary survey.out");
    // What the file dialog is asked for can be checked only inside the handler, which then returns
    // the chosen path as the user's answer.
    user.files([&](const FileDialogRequest& r) {
        EXPECT_TRUE(r.save);
        EXPECT_EQ(r.startFolder.toStdString(), programFolder(xdg.dataHome()));
        EXPECT_EQ(r.proposedName, "Brelka.out");
        EXPECT_EQ(r.defaultExtension, "out");
        return QStringList{QString::fromStdString(chosen)};
    });
    window->action(id::NewOutputFile)->trigger();
    EXPECT_EQ(window->settings().InteractiveOutput, chosen);
    // Only the output in use changes. The default path stays as it was, so the choice does not
    // replace the default.
    EXPECT_EQ(window->defaultOutputFile(), defaultOutputFilePath(xdg.dataHome()));
    EXPECT_EQ(window->pane(2)->text(), "boundary survey.out");
    EXPECT_EQ(outputFile().rfind("///////////", 0), 0u);
    // Cancelled: nothing changes.
    user.files([](const FileDialogRequest&) { return QStringList{}; });
    window->action(id::NewOutputFile)->trigger();
    EXPECT_EQ(window->settings().InteractiveOutput, chosen);
}

// "New Output File" replaces the file it is given: the log, the grid and a
// file of someone else's are refused, and the output in use stays.
TEST_F(MainWindowTest, NewOutputFileRefusesTheLogTheGridAndOtherFiles) {
    const std::string points = xdg.file("stations.csv");
    meltro::test::write_file(points, "PT1,-27.5,153.0\n");
    const std::string grid = xdg.file("national.gsb");
    // The file exists under the grid's name but holds no grid, so the start reports it. Its path
    // stays in the settings, and that is what New Output File must protect.
    meltro::test::write_file(grid, "a grid");
    settings.DistortionGrid = grid;
    ScriptedUser user;
    user.answer(MessageAnswer::Ok);  // the grid that is no grid, at start
    open();
    const std::string before = window->settings().InteractiveOutput;
    // The three files stand for the three reasons to refuse: the log in use, the grid named in the
    // settings, and a file with someone else's content.
    for (const std::string& chosen : {window->settings().LogFile, grid, points}) {
        SCOPED_TRACE(chosen);
        // The content is read before the command, so that the comparison after the refusal can
        // show that not a byte was replaced.
        const std::string text = meltro::test::read_file(chosen);
        user.files([&](const FileDialogRequest&) { return QStringList{QString::fromStdString(chosen)}; })
            .message([&](const Message& m) {
                EXPECT_EQ(m.caption, "New Output File");
                EXPECT_TRUE(m.text.starts_with(chosen + "\nis ")) << m.text;
                EXPECT_EQ(m.icon, MessageIcon::Exclamation);
                return MessageAnswer::Ok;
            });
        window->action(id::NewOutputFile)->trigger();
        EXPECT_EQ(window->settings().InteractiveOutput, before);
        EXPECT_EQ(meltro::test::read_file(chosen), text) << "untouched";
    }
}

TEST_F(MainWindowTest, ViewingFilesThatDoNotExistYetCreatesThem) {
    settings.HeaderInfo = "Job 9";
    ScriptedUser user;
    open();
    // The viewer is replaced by a program that exits at once, so no window opens and the test can
    // look at the files directly.
    setenv("BRELKA_VIEWER", "/bin/true", 1);
    // open() has already created both files, so they are removed to reach the state under test.
    std::filesystem::remove(window->settings().InteractiveOutput);
    std::filesystem::remove(window->settings().LogFile);
    window->action(id::ViewOutputFile)->trigger();
    window->action(id::ViewLogFile)->trigger();
    EXPECT_EQ(outputFile().rfind("///////////", 0), 0u);
    // The recreated log holds only the user's header text, without the grid and parameter lines
    // that a start writes after it.
    EXPECT_EQ(logFile(), "Job 9");
    EXPECT_TRUE(user.messages().empty());
}

// Esc in a field (or anywhere in the window) does not end the program.
TEST_F(MainWindowTest, EscLeavesTheWindowOpen) {
    ScriptedUser user;
    open();
    type(id::Input1, "27.3");
    // Qt's dialogs close on Escape by default, and the window is a dialog. The key is sent both to
    // a field and to the window, because either way could end the program.
    QTest::keyClick(field(id::Input1), Qt::Key_Escape);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->isVisible());
    // "Exit" still closes it.
    window->action(id::Exit)->trigger();
    EXPECT_FALSE(window->isVisible());
    // Leaving through Exit ends the dialog with the result Rejected, so that value does not signal
    // a failure here.
    EXPECT_EQ(window->result(), QDialog::Rejected);
}

// Changing between geographic and map-grid coordinates moves nothing and
// resizes nothing; the status bar keeps one height under a menu prompt too.
TEST_F(MainWindowTest, TheWindowKeepsItsSizeAndItsControlsTheirPlaces) {
    ScriptedUser user;
    open();
    // Pending layout work is forced through before measuring; otherwise the sizes read could still
    // be those from before the change.
    auto layOut = [&] {
        window->layout()->activate();
        QCoreApplication::processEvents();
    };
    layOut();
    // Positions are mapped to the window, so controls inside different parents can be compared in
    // one coordinate system. The status bar's rectangle goes in last.
    auto places = [&] {
        std::vector<QRect> rects;
        for (int id : {id::Input1, id::Input2, id::Output1, id::Output2, id::Accuracy1, id::Compute})
            rects.push_back(QRect(control<QWidget>(window.get(), id)->mapTo(window.get(), QPoint(0, 0)),
                                  control<QWidget>(window.get(), id)->size()));
        rects.push_back(window->statusBar()->geometry());
        return rects;
    };
    const QSize size = window->size();
    const auto before = places();
    // The four pairs cover every mix of geographic and map-grid coordinates and end with both
    // geographic again, so the way back is checked too.
    for (const auto& [inputProj, outputProj] : {std::pair{1, 0}, {1, 1}, {0, 1}, {0, 0}}) {
        SCOPED_TRACE(std::to_string(inputProj) + " " + std::to_string(outputProj));
        UserSettings s = window->settings();
        s.InputProj = inputProj;
        s.OutputProj = outputProj;
        window->setSettings(s);
        // New settings are followed by labelsRefresh and a fresh layout, so the measurements are
        // taken with the labels and zone fields that belong to the new types.
        window->labelsRefresh();
        layOut();
        EXPECT_EQ(window->size(), size);
        EXPECT_EQ(places(), before);
    }
    // The prompt takes the place of the panes in the status bar, so the height is noted first and
    // compared while the prompt is showing.
    const int barHeight = window->statusBar()->height();
    QMenu* tools = window->contextMenu(127);
    emit tools->aboutToShow();
    emit tools->hovered(window->action(id::CoordinateSystem));
    layOut();
    EXPECT_EQ(window->statusBar()->height(), barHeight);
    emit tools->aboutToHide();
}

// A log that cannot be written is reported once, with its path and the
// reason, however many points are computed; the points still reach the
// interactive output file.
TEST_F(MainWindowTest, AnUnwritableLogIsReportedOnce) {
    // A plain file stands where the log's folder would have to be, so the path logs/Brelka.log can
    // be neither created nor opened.
    const std::string inTheWay = xdg.file("logs");
    meltro::test::write_file(inTheWay, "a file where the log folder should be");
    settings.LogFile = inTheWay + "/Brelka.log";
    ScriptedUser user;
    // This answer is for the report during open(), as the start is already the first attempt to
    // write the log.
    user.answer(MessageAnswer::Ok);
    open();
    type(id::Input1, "27.3");
    type(id::Input2, "153");
    user.answer(MessageAnswer::Ok).answer(MessageAnswer::Ok);  // two 7-parameter prompts
    clickCompute();
    clickCompute();
    // The log's reports are told apart by their caption "Brelka"; the 7-parameter questions carry
    // "Compute".
    auto reports = [&] {
        std::vector<Message> found;
        for (const Message& m : user.messages())
            if (m.caption == "Brelka") found.push_back(m);
        return found;
    };
    ASSERT_EQ(reports().size(), 1u);
    // Three messages in all: one report from the start and two questions. The failed log writes of
    // the two computed points add none.
    EXPECT_EQ(user.messages().size(), 3u);
    EXPECT_EQ(reports()[0].icon, MessageIcon::Exclamation);
    EXPECT_NE(reports()[0].text.find(settings.LogFile), std::string::npos) << reports()[0].text;
    EXPECT_NE(reports()[0].text.find("a file of that name is in the way"), std::string::npos) << reports()[0].text;
    EXPECT_EQ(records().size(), 2u);

    // Asked for by name, the log's failure is told again rather than nothing.
    user.answer(MessageAnswer::Ok);
    window->action(id::ViewLogFile)->trigger();
    // The count covers the whole run: the report from the start and the one that the command has
    // just brought up.
    EXPECT_EQ(reports().size(), 2u);
}

TEST_F(MainWindowTest, TheAboutBox) {
    ScriptedUser user;
    open();
    // The box exists only while it is open, so its title and text are checked inside the handler
    // before OK closes it.
    user.dialog([](QDialog& about) {
        EXPECT_EQ(about.windowTitle(), "About Brelka Datum Transformations");
        EXPECT_NE(about.findChild<QLabel*>("aboutText"), nullptr);
        EXPECT_EQ(about.findChild<QLabel*>("aboutText")->text(), "Brelka Datum Transformations\n Version 2.10");
        test::clickButton(about, id::OK);
    });
    window->action(id::About)->trigger();
    // dialogsShown records dialogs by class name, so its last entry tells which dialog the command
    // opened.
    EXPECT_EQ(user.dialogsShown().back(), "CAboutDlg");
}

}  // namespace
}  // namespace brelka
