// The Options sheet driven from the main window as a user would, offscreen
// with temporary folders: what OK, Apply and Cancel keep, the refusals, the
// enables, the file choosers and "View", the station name prompt, the page
// the sheet opens on, its help, and the settings across a restart.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

#include <cstdlib>
#include <filesystem>

#include "grid/default_grid.h"
#include "options/options_form.h"
#include "options/options_sheet.h"
#include "interactive/brelka_app.h"
#include "shell/help_viewer.h"
#include "shell/path_helpers.h"
#include "shell/preferences_file.h"
#include "shell/registry.h"
#include "shell/settings_installer.h"
#include "support/main_window_fixture.h"

namespace brelka {
namespace {

using meltro::test::read_file;
using test::MainWindowTest;
using test::ScriptedUser;

// Plays a user's steps on the Options sheet, then checks the settings, files, messages and main
// window they leave. A test changes settings first and calls open() next, since the window starts
// from them; from then on window->settings() is what the program holds. The steps for the sheet,
// the message boxes and the file choosers are queued on a ScriptedUser before the command that
// raises them, because the command returns after the sheet is closed. OptionsAcrossRuns does the
// same with the program's own run(), twice over one set of temporary folders, so that the second
// run must read back what the first one stored.
template <typename T>
T* in(QDialog& sheet, int controlId) {
    T* found = control<T>(&sheet, controlId);
    // A fatal ASSERT returns without a value and so does not compile in a function that returns a
    // pointer. The failure recorded here names the id before the caller goes on to use the null
    // pointer.
    EXPECT_NE(found, nullptr) << "no control " << controlId;
    return found;
}

// The cast is unchecked. The main window and the station name prompt also reach their steps as a
// QDialog&, so pass nothing but the Options sheet itself.
QTabWidget* tabs(QDialog& sheet) { return static_cast<COptions&>(sheet).tabs(); }

// Replaces a field's text by typing, as a user does.
void typeInto(QWidget* field, const QString& text) {
    QWidget* editor = field;
    // Keys must reach the line edit inside a combo or spin box. QAbstractSpinBox keeps its
    // lineEdit() protected, hence the search among its children; a combo box has a line edit only
    // while it is editable.
    if (auto* combo = qobject_cast<QComboBox*>(field)) editor = combo->lineEdit();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(field)) editor = spin->findChild<QLineEdit*>();
    field->setFocus();
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // With an empty text the loop below sends no key, so this deletion is the whole edit:
        // typeInto(name, "") leaves an empty field.
        line->selectAll();
        line->del();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(editor)) {
        // textCursor() returns a copy, but the copy edits the same document, so the field itself
        // is emptied.
        plain->selectAll();
        plain->textCursor().removeSelectedText();
    }
    // "Job 10\nSite 4" splits into two lines, so Return is pressed once, between them. A text
    // without a line break gives one line and no Return, which matters on a dialog where Return
    // could press its default button.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) QTest::keyClick(editor, Qt::Key_Return);  // Enter makes a new line in the header
        QTest::keyClicks(editor, lines[i]);
    }
}

class OptionsSheet : public MainWindowTest {
protected:
    // The datum is changed after the base set-up and before any open(), which is when the window
    // takes its settings. A test that needs other settings changes them in the same interval.
    void SetUp() override {
        MainWindowTest::SetUp();
        settings.OutputDatum = 0;  // equal datums: points compute without a grid
    }
    // Computes one point. With numbering that counts up, each call moves the number shown on by
    // one, from 100 to 101 for instance. When station names are prompted for, the prompt comes up
    // inside this call, so its step must be queued beforehand.
    void compute(const QString& latitude, const QString& longitude) {
        type(id::Input1, latitude);
        type(id::Input2, longitude);
        clickCompute();
    }
    // Goes through the main window's action and not the sheet's class, so what the window does
    // with the accepted settings is tested too. A disabled action ignores trigger(): no sheet
    // would open and its step would stay in the script.
    void openOptions() { window->action(id::Options)->trigger(); }
};

TEST_F(OptionsSheet, TheCommandIsOnTheToolsMenuAndTheContextMenu) {
    ScriptedUser user;
    open();
    EXPECT_TRUE(window->action(id::Options)->isEnabled());
    EXPECT_TRUE(window->contextMenu(127)->actions().contains(window->action(id::Options)));
    // From the context menu of the window.
    user.menu([this](QMenu& menu) {
            EXPECT_EQ(&menu, window->contextMenu(127));
            // The action returned is the entry the user picks. Picking it opens the sheet, which
            // is why the dialog step follows this one in the script.
            return window->action(id::Options);
        })
        .dialog([this](QDialog& sheet) {
        EXPECT_EQ(sheet.windowTitle(), "Options");
        EXPECT_EQ(sheet.parentWidget(), window.get());
        ASSERT_EQ(tabs(sheet)->count(), 3);
        EXPECT_EQ(tabs(sheet)->tabText(0), "View");
        EXPECT_EQ(tabs(sheet)->tabText(1), "Interactive Output");
        EXPECT_EQ(tabs(sheet)->tabText(2), "Log File");
        EXPECT_EQ(tabs(sheet)->currentIndex(), 0);
        // Nothing has been edited yet, so there is nothing to apply.
        EXPECT_FALSE(in<QPushButton>(sheet, id::Apply)->isEnabled());
        EXPECT_EQ(in<QSpinBox>(sheet, id::GeoPrecisionField)->toolTip(),
                  "Specifies number of decimal places for output geographic coordinates");
        EXPECT_EQ(in<QCheckBox>(sheet, id::AddStationNames)->toolTip(),
                  "Adds a station name to every point in the interactive output file ");
        EXPECT_EQ(in<QPushButton>(sheet, id::LogFileView)->toolTip(), "Shows the current log file");
        test::clickButton(sheet, id::Cancel);
    });
    // The event carries the position both in the window and on the screen. sendEvent() delivers it
    // at once, so the menu and the sheet have come and gone when it returns.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), window->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(window.get(), &event);
    EXPECT_EQ(user.dialogsShown(), std::vector<std::string>{"COptions"});
    // The expectations in a step count for nothing if the step is never reached. Zero steps left
    // shows that both the menu and the sheet were played.
    EXPECT_EQ(user.stepsLeft(), 0u);
}

// The numbering starts at 100 and one point has been computed, so the next number is 101. An OK
// that changes only a precision must leave it there and not go back to 100.
TEST_F(OptionsSheet, OnlyTheGeographicPrecisionChangedKeepsTheNumbering) {
    settings.ShowPtNum = 1;
    settings.AutoIncrement = 1;
    settings.StartNumber = 100;
    ScriptedUser user;
    open();
    compute("27.3", "153");
    EXPECT_EQ(text(id::PointNumber), "101");
    // Seven decimals here and three after the sheet, for the same point: the two checks together
    // show that the output was formatted anew.
    EXPECT_TRUE(text(id::Output1).endsWith("00.0000000\"")) << text(id::Output1).toStdString();
    user.dialog([](QDialog& sheet) {
        typeInto(in<QSpinBox>(sheet, id::GeoPrecisionField), "3");
        EXPECT_TRUE(in<QPushButton>(sheet, id::Apply)->isEnabled());
        test::clickButton(sheet, id::OK);
        // The button's work is done when clickButton() returns, so the sheet is already hidden
        // inside its own step.
        EXPECT_FALSE(sheet.isVisible());
    });
    openOptions();
    const UserSettings& s = window->settings();
    EXPECT_EQ(s.GeoPrecision, 3);
    // From here to the start number, fields the user did not touch: OK stores every page's
    // settings, and these must come through unchanged.
    EXPECT_EQ(s.MetPrecision, 3);
    EXPECT_EQ(s.PosSouth, 1);
    EXPECT_EQ(s.AddPrefix, 1);
    EXPECT_EQ(s.AddSymbols, 1);
    EXPECT_EQ(s.StartNumber, 100);
    // StartNumber is where counting begins and stays 100; the field shows the next number to be
    // used, 101.
    EXPECT_EQ(text(id::PointNumber), "101");
    // The main window shows the last point with the new precision.
    EXPECT_TRUE(text(id::Output1).endsWith("00.000\"")) << text(id::Output1).toStdString();
    compute("27.3", "153");
    ASSERT_EQ(records().size(), 2u);
    // The first record took 100, so the second must take 101. Nine characters are compared, the
    // number and the blanks after it, so that a longer number beginning with 101 would not pass.
    EXPECT_EQ(records()[1].substr(0, 9), "101      ");
}

// The counterpart of the test above: a changed start does reset the numbering. Two points from 100
// bring the number to 102, and OK with 500 replaces it.
TEST_F(OptionsSheet, ANewStartRestartsTheNumberingWhileItCountsUp) {
    settings.ShowPtNum = 1;
    settings.AutoIncrement = 1;
    settings.StartNumber = 100;
    ScriptedUser user;
    open();
    compute("27.3", "153");
    compute("27.3", "153");
    EXPECT_EQ(text(id::PointNumber), "102");
    user.dialog([](QDialog& sheet) {
        EXPECT_TRUE(in<QComboBox>(sheet, id::StartAt)->isEnabled());
        typeInto(in<QComboBox>(sheet, id::StartAt), "500");
        test::clickButton(sheet, id::OK);
    });
    openOptions();
    EXPECT_EQ(window->settings().StartNumber, 500);
    EXPECT_EQ(text(id::PointNumber), "500");
    compute("27.3", "153");
    // The third record carries 500 and not 102, so the new start reaches the output file as well
    // as the field.
    EXPECT_EQ(records().back().substr(0, 9), "500      ");
}

// "Start at" takes digits only: "abc" was taken as 0, and a negative start
// was stored and ended the next start without a window.
TEST_F(OptionsSheet, AStartTheStoreCannotHoldIsRefused) {
    settings.ShowPtNum = 1;
    settings.AutoIncrement = 1;
    settings.StartNumber = 100;
    // The two texts fail differently: "abc" is no number at all, while "-1" is an integer below
    // the permitted range.
    for (const char* typed : {"abc", "-1"}) {
        SCOPED_TRACE(typed);
        // A new script for each text keeps the message count below to that round alone.
        ScriptedUser user;
        open();
        // The refusal comes up while this step is still inside its first clickButton(). Its answer
        // is therefore the next step in the script, although the sheet's step has not ended yet.
        user.dialog([typed](QDialog& sheet) {
                typeInto(in<QComboBox>(sheet, id::StartAt), typed);
                test::clickButton(sheet, id::OK);
                EXPECT_TRUE(sheet.isVisible()) << "the page stays open";
                typeInto(in<QComboBox>(sheet, id::StartAt), "7");
                test::clickButton(sheet, id::OK);
            })
            .answer(MessageAnswer::Ok);
        openOptions();
        ASSERT_EQ(user.messages().size(), 1u);
        EXPECT_TRUE(user.messages()[0].text.starts_with("Please enter an integer")) << user.messages()[0].text;
        // The valid 7 typed after the refusal is stored by the second OK, so a refusal does not
        // spoil the rest of the session.
        EXPECT_EQ(window->settings().StartNumber, 7);
    }
}

// Two conditions stack up here: the numbering box governs the auto increment box, and the start
// field needs both of them ticked.
TEST_F(OptionsSheet, TheViewPageEnablesFollowTheNumbering) {
    settings.ShowPtNum = 0;
    settings.AutoIncrement = 1;
    ScriptedUser user;
    open();
    user.dialog([](QDialog& sheet) {
        auto* numbering = in<QCheckBox>(sheet, id::ShowPointNumbering);
        auto* autoIncrement = in<QCheckBox>(sheet, id::AutoIncrementBox);
        auto* startLabel = in<QLabel>(sheet, id::StartAtLabel);
        auto* start = in<QComboBox>(sheet, id::StartAt);
        // The stored AutoIncrement is 1, yet the box is off while no number is shown.
        EXPECT_FALSE(autoIncrement->isEnabled());
        EXPECT_FALSE(start->isEnabled());
        // One click turns on the start field too, because the auto increment box was already
        // ticked while it was disabled.
        numbering->click();
        EXPECT_TRUE(autoIncrement->isEnabled());
        EXPECT_TRUE(startLabel->isEnabled());
        EXPECT_TRUE(start->isEnabled());
        // Unticking auto increment takes the start field away but leaves the box itself enabled,
        // or the user could not tick it again.
        autoIncrement->click();
        EXPECT_TRUE(autoIncrement->isEnabled());
        EXPECT_FALSE(startLabel->isEnabled());
        EXPECT_FALSE(start->isEnabled());
        // The spin buttons keep to the setting's range.
        auto* geo = in<QSpinBox>(sheet, id::GeoPrecisionField);
        // The field starts at 7, the top of the range: Up leaves it there and Down gives 6. With a
        // start in mid-range, Up would not show the limit.
        geo->setFocus();
        QTest::keyClick(geo, Qt::Key_Up);
        EXPECT_EQ(geo->text(), "7");
        QTest::keyClick(geo, Qt::Key_Down);
        EXPECT_EQ(geo->text(), "6");
        test::clickButton(sheet, id::Cancel);
    });
    openOptions();
    // The numbering was ticked in the sheet and then cancelled, so the stored value is still 0.
    EXPECT_EQ(window->settings().ShowPtNum, 0);
}

// A value out of range is held back at two doors, OK and a change of page. The user meets one
// message at each, corrects the value, and the same sheet then closes.
TEST_F(OptionsSheet, APrecisionOutOfRangeKeepsTheUserOnThePage) {
    ScriptedUser user;
    open();
    user.dialog([&user](QDialog& sheet) {
            auto* geo = in<QSpinBox>(sheet, id::GeoPrecisionField);
            // The field lets an 8 be typed although 7 is the highest value. The refusal therefore
            // has to come when the page is left, and not from the keyboard.
            typeInto(geo, "8");
            test::clickButton(sheet, id::OK);
            EXPECT_TRUE(sheet.isVisible());
            // Counted inside the step to show that this message came from OK, before the page
            // change raises the second one.
            EXPECT_EQ(user.messages().size(), 1u);
            // Leaving the page is refused the same way.
            tabs(sheet)->setCurrentIndex(2);
            // The request for page 2 ends on page 0, the one with the wrong value.
            EXPECT_EQ(tabs(sheet)->currentIndex(), 0);
            // The refused text is left selected, so the user's next key replaces it.
            EXPECT_EQ(geo->findChild<QLineEdit*>()->selectedText(), "8");
            typeInto(geo, "2");
            test::clickButton(sheet, id::OK);
            EXPECT_FALSE(sheet.isVisible());
        })
        .message([](const Message& m) {
            // This step examines the first message closely; the second one is merely answered, and
            // its text is compared after the sheet has closed.
            EXPECT_EQ(m.text, "Please enter an integer between 0 and 7.");
            EXPECT_EQ(m.caption, "Brelka");
            EXPECT_EQ(m.icon, MessageIcon::Exclamation);
            return MessageAnswer::Ok;
        })
        .answer(MessageAnswer::Ok);
    openOptions();
    ASSERT_EQ(user.messages().size(), 2u);
    EXPECT_EQ(user.messages()[1].text, "Please enter an integer between 0 and 7.");
    EXPECT_EQ(window->settings().GeoPrecision, 2);
}

// Each page is edited and the log page is even left before Cancel. Leaving a page checks its
// values but must store none of them.
TEST_F(OptionsSheet, CancelKeepsNothingThatWasNotApplied) {
    ScriptedUser user;
    open();
    // A copy, since the settings it comes from are what the sheet could change.
    const std::string oldLog = window->settings().LogFile;
    const std::string newLog = xdg.file("jobs/run.log");
    user.dialog([&](QDialog& sheet) {
        typeInto(in<QSpinBox>(sheet, id::GeoPrecisionField), "1");
        tabs(sheet)->setCurrentIndex(2);
        typeInto(in<QLineEdit>(sheet, id::LogFileField), QString::fromStdString(newLog));
        typeInto(in<QPlainTextEdit>(sheet, id::LogHeader), "Job 7");
        tabs(sheet)->setCurrentIndex(0);  // the log page is left
        test::clickButton(sheet, id::Cancel);
    });
    openOptions();
    EXPECT_EQ(window->settings().GeoPrecision, 7);
    EXPECT_EQ(window->settings().LogFile, oldLog);
    EXPECT_EQ(window->settings().HeaderInfo, "");
    // The typed log lies in a folder that does not exist. Neither typing the path nor leaving the
    // page may create it.
    EXPECT_FALSE(std::filesystem::exists(xdg.file("jobs")));
}

// Apply sets a new baseline for Cancel: the 2 applied before it stays, while the 0 typed
// afterwards is dropped and the metric precision is still 3.
TEST_F(OptionsSheet, ApplyKeepsWhatItAppliedWhenCancelFollows) {
    ScriptedUser user;
    open();
    user.dialog([this](QDialog& sheet) {
        typeInto(in<QSpinBox>(sheet, id::GeoPrecisionField), "2");
        test::clickButton(sheet, id::Apply);
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_EQ(window->settings().GeoPrecision, 2);  // at once
        // Apply goes off once its work is done and comes back with the next edit, so its state
        // tells whether something is waiting.
        EXPECT_FALSE(in<QPushButton>(sheet, id::Apply)->isEnabled());
        typeInto(in<QSpinBox>(sheet, id::MetPrecisionField), "0");
        EXPECT_TRUE(in<QPushButton>(sheet, id::Apply)->isEnabled());
        test::clickButton(sheet, id::Cancel);
    });
    openOptions();
    EXPECT_EQ(window->settings().GeoPrecision, 2);
    EXPECT_EQ(window->settings().MetPrecision, 3);
}

TEST_F(OptionsSheet, TheLogViewButtonFollowsThePathAndMakesAMissingLog) {
    settings.HeaderInfo = "Job 9";
    ScriptedUser user;
    open();
    // /bin/true starts, succeeds and shows nothing, so the button's whole path runs without a real
    // viewer.
    setenv("BRELKA_VIEWER", "/bin/true", 1);
    const std::string log = window->settings().LogFile;
    // The log exists once the window has opened. It is removed so that View has to make it again.
    std::filesystem::remove(log);
    user.dialog([&](QDialog& sheet) {
        tabs(sheet)->setCurrentIndex(2);
        auto* path = in<QLineEdit>(sheet, id::LogFileField);
        auto* view = in<QPushButton>(sheet, id::LogFileView);
        EXPECT_EQ(in<QPlainTextEdit>(sheet, id::LogHeader)->toPlainText(), "Job 9");
        // The button is on although the file was removed above, so a missing file does not disable
        // it.
        EXPECT_TRUE(view->isEnabled());
        // Backspace turns the path's ending ".log" into ".lo", which is no longer the log in use;
        // typing the "g" restores it and the button with it.
        QTest::keyClick(path, Qt::Key_Backspace);
        EXPECT_FALSE(view->isEnabled());
        QTest::keyClicks(path, "g");
        EXPECT_TRUE(view->isEnabled());
        // Typed but never applied. View must use the header as it stands in the field, not the
        // stored "Job 9".
        typeInto(in<QPlainTextEdit>(sheet, id::LogHeader), "Job 10\nSite 4");
        test::clickButton(sheet, id::LogFileView);
        test::clickButton(sheet, id::Cancel);
    });
    openOptions();
    // The log made by View holds the header and nothing else, and it remains although the sheet
    // was cancelled.
    EXPECT_EQ(read_file(log), "Job 10\nSite 4");
    EXPECT_TRUE(user.messages().empty());
    // A viewer that cannot start is named as what failed; the log, which is
    // there, is not blamed.
    setenv("BRELKA_VIEWER", "/nonexistent/viewer", 1);
    // The same script takes more steps after its first ones have been played. The log now exists
    // from the first View, so starting the viewer is all that can fail.
    user.dialog([](QDialog& sheet) {
            tabs(sheet)->setCurrentIndex(2);
            test::clickButton(sheet, id::LogFileView);
            test::clickButton(sheet, id::Cancel);
        })
        .answer(MessageAnswer::Ok);
    openOptions();
    ASSERT_EQ(user.messages().size(), 1u);
    EXPECT_TRUE(user.messages()[0].text.starts_with("Brelka could not start \"/nonexistent/viewer\" to show the file:\n" + log))
        << user.messages()[0].text;
    // The environment belongs to the whole test program, so later tests would otherwise inherit
    // the viewer that cannot start.
    unsetenv("BRELKA_VIEWER");
}

TEST_F(OptionsSheet, StationNamingEnablesAndThePromptsDefault) {
    ScriptedUser user;
    open();
    user.dialog([](QDialog& sheet) {
        tabs(sheet)->setCurrentIndex(1);
        auto* add = in<QCheckBox>(sheet, id::AddStationNames);
        auto* prompt = in<QRadioButton>(sheet, id::PromptStationName);
        auto* autoNaming = in<QRadioButton>(sheet, id::AutoNaming);
        auto* label = in<QLabel>(sheet, id::DefaultNameLabel);
        auto* name = in<QLineEdit>(sheet, id::DefaultStationName);
        EXPECT_TRUE(autoNaming->isChecked());
        EXPECT_TRUE(name->isEnabled());
        // The box starts ticked, so this click turns station names off and the four controls below
        // it with them.
        add->click();
        // The element type is spelled out because the pointers are of different classes, from
        // which a braced list cannot deduce a common one.
        for (QWidget* w : std::initializer_list<QWidget*>{prompt, autoNaming, label, name})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        add->click();
        EXPECT_TRUE(prompt->isEnabled());
        EXPECT_TRUE(name->isEnabled());
        // With the prompt chosen the default name is disabled, but its text must not be lost; the
        // end of this step relies on that.
        prompt->click();
        EXPECT_FALSE(label->isEnabled());
        EXPECT_FALSE(name->isEnabled());
        // The name can be typed only while auto naming is chosen, so the choice goes there and
        // back. OK must then store "Bench mark 7" from a field that is disabled.
        autoNaming->click();
        typeInto(name, "Bench mark 7");
        prompt->click();
        test::clickButton(sheet, id::OK);
    });
    openOptions();
    EXPECT_EQ(window->settings().AutoNameAllStations, 0);
    EXPECT_EQ(window->settings().AutoStationName, "Bench mark 7");
    // The prompt's Cancel records nothing, not even under the default name.
    user.dialog([](QDialog& prompt) {
        EXPECT_EQ(prompt.windowTitle(), "Enter a Station Name or Description");
        test::clickButton(prompt, id::Cancel);
    });
    // The step queued just above is for this call: the name prompt opens during the computation.
    compute("27.3", "153");
    EXPECT_TRUE(records().empty());
}

// An empty name would end the next start in the settings key's store; a
// name longer than the output file's column would run into the next column.
TEST_F(OptionsSheet, ADefaultStationNameThatCannotBeWrittenIsRefused) {
    // The empty name is too short and the second, with its 38 characters, too long for the limit
    // of 25. Each has its own message.
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {
        {"", "Please enter a default station name."},
        {"Bench mark 7 beside the old water tank", "Please enter no more than 25 characters."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ScriptedUser user;
        open();
        user.dialog([&](QDialog& sheet) {
                tabs(sheet)->setCurrentIndex(1);
                auto* name = in<QLineEdit>(sheet, id::DefaultStationName);
                typeInto(name, c.typed);
                // All 38 characters stay visible: the field does not cut the text at 25, so the
                // user sees what is being refused.
                EXPECT_EQ(name->text(), QString::fromUtf8(c.typed)) << "the field shows what was typed";
                // The page change raises the refusal, and page 1 stays in front with its name to
                // be corrected. OK then passes, which makes one message for each round.
                tabs(sheet)->setCurrentIndex(0);
                EXPECT_EQ(tabs(sheet)->currentIndex(), 1);
                typeInto(name, "Trig 12");
                test::clickButton(sheet, id::OK);
                EXPECT_FALSE(sheet.isVisible());
            })
            .answer(MessageAnswer::Ok);
        openOptions();
        ASSERT_EQ(user.messages().size(), 1u);
        EXPECT_EQ(user.messages()[0].text, c.message);
        EXPECT_EQ(window->settings().AutoStationName, "Trig 12");
    }
}

// The output file may not be the log: both start afresh at every start.
TEST_F(OptionsSheet, TheOutputFileMayNotBeTheLog) {
    ScriptedUser user;
    open();
    const std::string log = window->settings().LogFile;
    // The log's content before the sheet opens, to compare with at the end.
    const std::string logText = read_file(log);
    user.dialog([&](QDialog& sheet) {
            tabs(sheet)->setCurrentIndex(1);
            auto* output = in<QLineEdit>(sheet, id::OutputFileField);
            // The path is typed and not chosen, so the check has to sit in the sheet itself and
            // not in the file chooser.
            typeInto(output, QString::fromStdString(log));
            test::clickButton(sheet, id::OK);
            EXPECT_TRUE(sheet.isVisible());
            EXPECT_EQ(tabs(sheet)->currentIndex(), 1);
            typeInto(output, QString::fromStdString(xdg.file("site.out")));
            test::clickButton(sheet, id::OK);
        })
        .message([&](const Message& m) {
            EXPECT_EQ(m.text, log + "\nis the log file. Choose another file for the interactive output.");
            return MessageAnswer::Ok;
        });
    openOptions();
    EXPECT_EQ(window->settings().InteractiveOutput, xdg.file("site.out"));
    // The log may have grown, but what it held must still stand at its beginning. Opening it as
    // the output file would have started it afresh.
    EXPECT_TRUE(read_file(log).starts_with(logText));
}

TEST_F(OptionsSheet, ANewLogFileInAFolderNotYetMadeGetsTheGridLine) {
    ScriptedUser user;
    open();
    const std::string oldLog = window->settings().LogFile;
    const std::string oldText = read_file(oldLog);
    const std::string newLog = xdg.file("survey/logs/run.log");
    user.dialog([&](QDialog& sheet) {
            tabs(sheet)->setCurrentIndex(2);
            // The button raises the file chooser, whose step follows in the script. Its answer is
            // in the field when the click returns.
            test::clickButton(sheet, id::LogFileChange);
            EXPECT_EQ(in<QLineEdit>(sheet, id::LogFileField)->text().toStdString(), newLog);
            // View stays off for the chosen file: it is not the log in use until the sheet is
            // applied.
            EXPECT_FALSE(in<QPushButton>(sheet, id::LogFileView)->isEnabled());
            // A path that comes from the chooser counts as an edit just as a typed one does.
            EXPECT_TRUE(in<QPushButton>(sheet, id::Apply)->isEnabled());
            // OK is pressed with another page in front, so the log page's change must be kept
            // without the page being shown.
            tabs(sheet)->setCurrentIndex(0);
            test::clickButton(sheet, id::OK);
        })
        .files([&](const FileDialogRequest& request) {
            EXPECT_EQ(request.title, "Select the new log file...");
            EXPECT_TRUE(request.save);
            // The chooser starts where the present log is and proposes its name, so that the user
            // need change only what differs.
            EXPECT_EQ(request.startFolder.toStdString(), folderOf(oldLog));
            EXPECT_EQ(request.proposedName, "Brelka.log");
            EXPECT_EQ(request.defaultExtension, "log");
            return QStringList{QString::fromStdString(newLog)};
        });
    openOptions();
    EXPECT_EQ(window->settings().LogFile, newLog);
    // The new log holds the grid's description and nothing else, in a folder that was made on the
    // way; the old log, compared next, gets no further line.
    EXPECT_EQ(read_file(newLog), gridDescription(window->settings()));
    EXPECT_EQ(read_file(oldLog), oldText);
    // Applying the same file again writes nothing more.
    user.dialog([](QDialog& sheet) {
        tabs(sheet)->setCurrentIndex(2);
        typeInto(in<QPlainTextEdit>(sheet, id::LogHeader), "Job 3");
        test::clickButton(sheet, id::OK);
    });
    openOptions();
    EXPECT_EQ(window->settings().HeaderInfo, "Job 3");
    // The header has changed but the log in use is the same, so its text must be as before: the
    // new header is stored and not written into a log already begun.
    EXPECT_EQ(read_file(newLog), gridDescription(window->settings()));
    EXPECT_TRUE(user.messages().empty());
}

TEST_F(OptionsSheet, ANewOutputFileBecomesTheDefaultAndTheFileInUse) {
    ScriptedUser user;
    open();
    const std::string chosen = xdg.file("survey/jobs/site 4.out");
    user.dialog([&](QDialog& sheet) {
            tabs(sheet)->setCurrentIndex(1);
            test::clickButton(sheet, id::OutputFileChange);
            // Apply and then Cancel: the new file has to be in use already, and Cancel must not
            // bring back the former one.
            test::clickButton(sheet, id::Apply);
            EXPECT_EQ(window->settings().InteractiveOutput, chosen);
            test::clickButton(sheet, id::Cancel);
        })
        .files([&](const FileDialogRequest& request) {
            EXPECT_EQ(request.title, "Select the new output file...");
            EXPECT_EQ(request.proposedName, "Brelka.out");
            EXPECT_EQ(request.defaultExtension, "out");
            return QStringList{QString::fromStdString(chosen)};
        });
    openOptions();
    EXPECT_EQ(window->defaultOutputFile(), chosen);
    // The status bar shows the name without its folder, blank included.
    EXPECT_EQ(window->pane(2)->text(), "site 4.out");
    // rfind(text, 0) looks only at the very beginning, so 0 means that the file starts with this
    // line.
    EXPECT_EQ(read_file(chosen).rfind("///////////            Brelka Interactive Output File", 0), 0u);
    compute("27.3", "153");
    EXPECT_EQ(records().size(), 1u);
    EXPECT_TRUE(user.messages().empty());
}

TEST_F(OptionsSheet, TheSheetOpensOnThePageLastLeft) {
    ScriptedUser user;
    open();
    user.dialog([](QDialog& sheet) {
            tabs(sheet)->setCurrentIndex(2);
            // Nothing was edited, yet OK still has something to keep: the page in front.
            test::clickButton(sheet, id::OK);
        })
        .dialog([](QDialog& sheet) {
            EXPECT_EQ(tabs(sheet)->currentIndex(), 2);
            tabs(sheet)->setCurrentIndex(1);  // the log page is left
            test::clickButton(sheet, id::Cancel);
        })
        .dialog([](QDialog& sheet) {
            // Page 1 was in front when the second showing was cancelled. It opens on page 2 again,
            // so Cancel does not keep the page.
            EXPECT_EQ(tabs(sheet)->currentIndex(), 2);
            test::clickButton(sheet, id::Cancel);
        });
    // Each showing takes one dialog step, so the three steps above are three successive openings
    // of the sheet.
    for (int showing = 0; showing < 3; ++showing) openOptions();
    EXPECT_EQ(user.stepsLeft(), 0u);
}

TEST_F(OptionsSheet, HelpOpensThePageInFront) {
    ScriptedUser user;
    open();
    user.dialog([](QDialog& sheet) {
        // In the order of the pages, since the loop uses the page number as the index.
        const char* topics[] = {"UI_options.htm", "IO_options.htm", "LF_options.htm"};
        for (int page = 0; page < 3; ++page) {
            tabs(sheet)->setCurrentIndex(page);
            // Back to the index page before each press; otherwise a Help button that did nothing
            // could pass on a topic shown earlier.
            HelpViewer::instance()->showPage("index.htm");
            test::clickButton(sheet, id::Help);
            EXPECT_EQ(HelpViewer::instance()->currentPage(), topics[page]);
        }
        HelpViewer::instance()->showPage("index.htm");
        // Showing the help may have made its window the active one. The sheet is brought back
        // first, as it would be for a user pressing F1 in one of its fields.
        QApplication::setActiveWindow(&sheet);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
        QTest::keyClick(in<QLineEdit>(sheet, id::LogFileField), Qt::Key_F1);
        EXPECT_EQ(HelpViewer::instance()->currentPage(), "LF_options.htm");
        // The viewer is one shared instance that outlives the sheet, so it is hidden here and not
        // left open for later tests.
        HelpViewer::instance()->hide();
        test::clickButton(sheet, id::Cancel);
    });
    openOptions();
}

// The whole program twice over, in each store: what the sheet accepted in
// the first run is what the second run shows.
class OptionsAcrossRuns : public ::testing::TestWithParam<SettingsStore> {
protected:
    // The application must exist before any window is made. With the settings key installed the
    // program uses the registry store; without it the preferences file. The test confirms the
    // choice through loaded.store.
    void SetUp() override {
        test::ensureApplication();
        if (GetParam() == SettingsStore::Registry)
            ASSERT_TRUE(installSettingsKey(registryKeyFile(Hive::CurrentUser), xdg.dataHome()).ok);
    }
    // One set of folders for both runs of a test, which is what makes the second run a restart,
    // and a new set for each store.
    test::TempXdg xdg;
};

TEST_P(OptionsAcrossRuns, TheSettingsSurviveARestart) {
    const std::string output = xdg.file("survey/site.out");
    const std::string log = xdg.file("survey/logs/site.log");
    {
        // The first script ends with this block, before the second run's script is made.
        ScriptedUser user;
        user.dialog([](QDialog& reminder) { test::clickButton(reminder, id::Cancel); })
            .dialog([](QDialog& window) {
                // The main window is itself a dialog step here. trigger() plays the sheet's step
                // from inside this one, and reject() then closes the window so that run() can
                // return.
                static_cast<CBrelkaDlg&>(window).action(id::Options)->trigger();
                window.reject();
            })
            .dialog([](QDialog& sheet) {
                // The order matters: auto increment is disabled until numbering is ticked, and the
                // start field until both are.
                in<QCheckBox>(sheet, id::ShowPointNumbering)->click();
                in<QCheckBox>(sheet, id::AutoIncrementBox)->click();
                typeInto(in<QComboBox>(sheet, id::StartAt), "40");
                in<QCheckBox>(sheet, id::PositiveSouth)->click();
                typeInto(in<QSpinBox>(sheet, id::GeoPrecisionField), "2");
                typeInto(in<QSpinBox>(sheet, id::MetPrecisionField), "1");
                tabs(sheet)->setCurrentIndex(1);
                test::clickButton(sheet, id::OutputFileChange);
                // The name goes in before the prompt is chosen, since that choice disables its
                // field.
                typeInto(in<QLineEdit>(sheet, id::DefaultStationName), "Bench mark");
                in<QRadioButton>(sheet, id::PromptStationName)->click();
                tabs(sheet)->setCurrentIndex(2);
                // The second chooser of the run. The two file steps below are used in turn: the
                // output file's first, then the log's.
                test::clickButton(sheet, id::LogFileChange);
                typeInto(in<QPlainTextEdit>(sheet, id::LogHeader), "Job 12");
                test::clickButton(sheet, id::OK);
            })
            .files([&](const FileDialogRequest&) { return QStringList{QString::fromStdString(output)}; })
            .files([&](const FileDialogRequest&) { return QStringList{QString::fromStdString(log)}; });
        ASSERT_EQ(CBrelkaApp().run(), 0);
        EXPECT_EQ(user.stepsLeft(), 0u);
    }
    // Reads the store afresh, so the values compared below come from what was written and not from
    // the first run's memory.
    const LoadedSettings loaded = CBrelkaApp::loadSettings();
    EXPECT_EQ(loaded.store, GetParam());
    const UserSettings& s = loaded.settings;
    EXPECT_EQ(s.ShowPtNum, 1);
    EXPECT_EQ(s.AutoIncrement, 1);
    EXPECT_EQ(s.StartNumber, 40);
    // The south box was ticked at the start, so one click stored 0; the numbering boxes were
    // clear, so one click each stored 1.
    EXPECT_EQ(s.PosSouth, 0);
    EXPECT_EQ(s.GeoPrecision, 2);
    EXPECT_EQ(s.MetPrecision, 1);
    EXPECT_EQ(s.InteractiveOutput, output);
    EXPECT_EQ(s.AutoNameAllStations, 0);
    EXPECT_EQ(s.AutoStationName, "Bench mark");
    EXPECT_EQ(s.LogFile, log);
    EXPECT_EQ(s.HeaderInfo, "Job 12");
    if (GetParam() == SettingsStore::File) {
        EXPECT_EQ(std::filesystem::file_size(preferencesFilePath(xdg.dataHome())), 2004u);
    }

    // The second run starts from them: its log begins with the header, and
    // the sheet shows them.
    ScriptedUser user;
    user.dialog([](QDialog& reminder) { test::clickButton(reminder, id::Cancel); })
        .dialog([](QDialog& window) {
            // The main window offers the stored start as its first point number, before the sheet
            // has been opened in this run.
            EXPECT_EQ(control<QLineEdit>(&window, id::PointNumber)->text(), "40");
            static_cast<CBrelkaDlg&>(window).action(id::Options)->trigger();
            window.reject();
        })
        .dialog([&](QDialog& sheet) {
            EXPECT_EQ(in<QSpinBox>(sheet, id::GeoPrecisionField)->text(), "2");
            EXPECT_EQ(in<QComboBox>(sheet, id::StartAt)->currentText(), "40");
            EXPECT_EQ(in<QLineEdit>(sheet, id::OutputFileField)->text().toStdString(), output);
            EXPECT_TRUE(in<QRadioButton>(sheet, id::PromptStationName)->isChecked());
            EXPECT_EQ(in<QLineEdit>(sheet, id::LogFileField)->text().toStdString(), log);
            EXPECT_EQ(in<QPlainTextEdit>(sheet, id::LogHeader)->toPlainText(), "Job 12");
            test::clickButton(sheet, id::Cancel);
        });
    ASSERT_EQ(CBrelkaApp().run(), 0);
    // The header, a blank line and then the grid, at the very beginning: the second start began
    // the log afresh with the header stored by the first.
    EXPECT_EQ(read_file(log).rfind("Job 12\n\nDistortion Grid:", 0), 0u) << read_file(log);
}

INSTANTIATE_TEST_SUITE_P(BothStores, OptionsAcrossRuns,
                         ::testing::Values(SettingsStore::Registry, SettingsStore::File),
                         [](const auto& info) {
                             // The name becomes the end of the test's full name, where GoogleTest
                             // accepts only letters, digits and underscores.
                             return std::string(info.param == SettingsStore::Registry ? "Registry" : "File");
                         });

}  // namespace
}  // namespace brelka
