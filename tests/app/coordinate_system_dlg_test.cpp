// The coordinate system dialog and the command that applies it to the point
// typed in the main window.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>

#include "interactive/coordinate_system_dlg.h"
#include "shell/help_viewer.h"
#include "support/main_window_fixture.h"

namespace brelka {
namespace {

using test::MainWindowTest;
using test::ScriptedUser;

// The dialog is tested here in two ways: built directly from a UserSettings, and opened by the
// main window's own command. Direct tests set controls by id, call accept() and read the outcome
// back through settings(). Command tests prepare settings, call open(), type a point and then use
// run(), which hands a ScriptedUser the dialog's handling before the action is triggered. They
// then look at the fields, the typed values, the messages and the records, because one change may
// convert, clear or leave the point. The help tests share the single HelpViewer instance, so they
// set its page and hide it themselves.
template <typename T>
T* in(QDialog& d, int id) {
    return control<T>(&d, id);
}

TEST(CoordinateSystemDlg, ShowsAndTakesTheSettings) {
    test::ensureApplication();
    UserSettings s = UserSettings::defaults("");
    // Output starts as a map grid, which has no angle format but does have a zone. That is why the
    // output format group is disabled below and the zone prompt enabled, while the geographic
    // input side has its format group enabled.
    s.OutputProj = 1;
    CCoordinateSystemDlg dialog(s);
    EXPECT_EQ(in<QComboBox>(dialog, id::InputDatumList)->currentText(), "Australian Geodetic Datum (AGD)");
    EXPECT_EQ(in<QListWidget>(dialog, id::OutputTypeList)->item(1)->text(), "Map Grid of Australia (MGA 94)");
    EXPECT_TRUE(in<QRadioButton>(dialog, id::InputDms)->isChecked());
    EXPECT_TRUE(in<QGroupBox>(dialog, id::InputFormatGroup)->isEnabled());
    EXPECT_FALSE(in<QGroupBox>(dialog, id::OutputFormatGroup)->isEnabled());
    EXPECT_TRUE(in<QCheckBox>(dialog, id::PromptOutputZone)->isEnabled());
    EXPECT_EQ(in<QRadioButton>(dialog, id::InputDmin)->toolTip().toStdString(), "d° mm.mm'");

    // A change of datum renames the map grid and keeps the selection.
    in<QComboBox>(dialog, id::InputDatumList)->setCurrentIndex(1);
    // Row 0 is the geographic type and row 1 the map grid. With row 1 chosen the input is in
    // metres, so the degree formats are no longer on offer.
    in<QListWidget>(dialog, id::InputTypeList)->setCurrentRow(1);
    EXPECT_EQ(in<QListWidget>(dialog, id::InputTypeList)->item(1)->text(), "Map Grid of Australia (MGA 94)");
    EXPECT_FALSE(in<QRadioButton>(dialog, id::InputDegrees)->isEnabled());
    // Going back to geographic output reverses the starting state of that side: there is no zone
    // left to ask for, so the prompt is disabled.
    in<QListWidget>(dialog, id::OutputTypeList)->setCurrentRow(0);
    EXPECT_FALSE(in<QCheckBox>(dialog, id::PromptOutputZone)->isEnabled());
    in<QRadioButton>(dialog, id::OutputDegrees)->setChecked(true);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // The list positions are the stored numbers: datum 1, type 1 for the map grid, type 0 for
    // geographic. The decimal degrees button has no list position and is stored as format 2.
    EXPECT_EQ(dialog.settings().InputDatum, 1);
    EXPECT_EQ(dialog.settings().InputProj, 1);
    EXPECT_EQ(dialog.settings().OutputProj, 0);
    EXPECT_EQ(dialog.settings().OutputDMS, 2);
}

TEST(CoordinateSystemDlg, OffersGda2020OnBothSidesAndStoresItAsDatumTwo) {
    test::ensureApplication();
    UserSettings s = UserSettings::defaults("");
    // Both output values are set before the dialog is built, since the constructor is what turns
    // stored settings into selections.
    s.OutputDatum = MELTRO_GDA2020;
    s.OutputProj = 1;
    CCoordinateSystemDlg dialog(s);
    for (int list : {id::InputDatumList, id::OutputDatumList}) {
        auto* datums = in<QComboBox>(dialog, list);
        // The lists must have exactly three entries before entry 2 is looked at; a wrong count
        // ends the test here.
        ASSERT_EQ(datums->count(), 3);
        EXPECT_EQ(datums->itemText(2), "Geocentric Datum of Australia 2020 (GDA2020)");
    }
    // A stored GDA2020 is shown as it was chosen.
    EXPECT_EQ(in<QComboBox>(dialog, id::OutputDatumList)->currentIndex(), 2);
    EXPECT_EQ(in<QListWidget>(dialog, id::OutputTypeList)->item(1)->text(), "Map Grid of Australia (MGA 2020)");
    EXPECT_EQ(in<QListWidget>(dialog, id::OutputTypeList)->currentRow(), 1);

    // GDA2020 map grid in, GDA94 geographic out.
    in<QComboBox>(dialog, id::InputDatumList)->setCurrentIndex(2);
    // The type is chosen after the datum, and the entry's text is read afterwards, so the check
    // covers the name that belongs to datum 2.
    in<QListWidget>(dialog, id::InputTypeList)->setCurrentRow(1);
    EXPECT_EQ(in<QListWidget>(dialog, id::InputTypeList)->item(1)->text(), "Map Grid of Australia (MGA 2020)");
    // The output side goes from GDA2020 to GDA94 while the input side stays on GDA2020. Each side
    // must therefore name its map grid by its own datum.
    in<QComboBox>(dialog, id::OutputDatumList)->setCurrentIndex(1);
    EXPECT_EQ(in<QListWidget>(dialog, id::OutputTypeList)->item(1)->text(), "Map Grid of Australia (MGA 94)");
    in<QListWidget>(dialog, id::OutputTypeList)->setCurrentRow(0);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Index 2 chosen in the list has to come back as MELTRO_GDA2020 and index 1 as MELTRO_GDA94,
    // so the order of the entries is part of the stored format.
    EXPECT_EQ(dialog.settings().InputDatum, MELTRO_GDA2020);
    EXPECT_EQ(dialog.settings().InputProj, 1);
    EXPECT_EQ(dialog.settings().OutputDatum, MELTRO_GDA94);
    EXPECT_EQ(dialog.settings().OutputProj, 0);
}

TEST(CoordinateSystemDlg, ANonSelectionIsRefused) {
    test::ensureApplication();
    CCoordinateSystemDlg dialog(UserSettings::defaults(""));
    // The dialog has to be visible first; otherwise the last check could not tell a refused
    // accept() from a dialog that was never open.
    dialog.show();
    // Row -1 clears the current row of a QListWidget, which leaves the input side without a type.
    in<QListWidget>(dialog, id::InputTypeList)->setCurrentRow(-1);
    ScriptedUser user;
    // The answer is prepared before accept(), because the message comes up inside that call and
    // needs its reply there.
    user.answer(MessageAnswer::Ok);
    dialog.accept();
    ASSERT_EQ(user.messages().size(), 1u);
    EXPECT_EQ(user.messages()[0].text, "Please make a unique selection from the list");
    EXPECT_EQ(user.messages()[0].caption, "Error");
    EXPECT_TRUE(dialog.isVisible());
}

// Fixture for tests that go through the main window. A test changes the inherited settings before
// open() if it needs another start, and calls run() once for each visit to the dialog.
class CoordinateSystemCommand : public MainWindowTest {
protected:
    // Runs the command; `change` sets the dialog's controls, then OK.
    void run(const std::function<void(QDialog&)>& change, ScriptedUser& user, bool ok = true) {
        // The handler is registered first because trigger() opens the dialog and waits for it. It
        // holds change by reference, which is valid as long as it is called before run() returns.
        user.dialog([&change, ok](QDialog& dialog) {
            change(dialog);
            test::clickButton(dialog, ok ? id::OK : id::Cancel);
        });
        // The tests read the window straight after run(), so the whole command, including any
        // conversion, must be finished when trigger() returns.
        window->action(id::CoordinateSystem)->trigger();
    }
};

TEST_F(CoordinateSystemCommand, AnotherInputFormatShowsTheSamePosition) {
    ScriptedUser user;
    open();
    // Typed values are packed degrees and minutes: 27.3 means 27° 30', which is 27.5 in decimal
    // degrees, and 153.3 means 153.5. The unsigned latitude counts as south and so becomes -27.5.
    type(id::Input1, "27.3");
    type(id::Input2, "153.3");
    run([](QDialog& d) { in<QRadioButton>(d, id::InputDegrees)->setChecked(true); }, user);
    // The latitude field has the focus and shows the new text for editing.
    EXPECT_TRUE(field(id::Input1)->hasFocus());
    EXPECT_EQ(text(id::Input1), "-27.50000000000");
    EXPECT_EQ(text(id::Input2), "E 153.50000000000");
    // Moving the focus makes the latitude field switch from its editing text, with a sign, to its
    // display form, with the prefix S. The value behind it stays -27.5.
    field(id::Input2)->setFocus();
    EXPECT_EQ(text(id::Input1), "S 27.50000000000");
    EXPECT_DOUBLE_EQ(window->typedInput().value1, -27.5);
    EXPECT_EQ(window->settings().InputDMS, 2);
    EXPECT_TRUE(user.messages().empty());  // nothing recomputed
}

TEST_F(CoordinateSystemCommand, MapGridInputGetsEastingNorthingAndZone) {
    ScriptedUser user;
    open();
    type(id::Input1, "27.3");
    // Longitude 153 is the central meridian of zone 56 (6 * 56 - 183), where the easting is
    // exactly the false easting of 500000. The expected text therefore needs no separate
    // calculation.
    type(id::Input2, "153");
    run([](QDialog& d) { in<QListWidget>(d, id::InputTypeList)->setCurrentRow(1); }, user);
    EXPECT_EQ(text(id::Input1), "500000.000");
    EXPECT_EQ(text(id::InputZone), "56");
    EXPECT_TRUE(field(id::InputZone)->isVisible());
    EXPECT_EQ(control<QLabel>(window.get(), id::InputLabel2)->text(), "Northing: ");
}

// The point is converted into its own zone, whatever zone was typed for an
// earlier one: a Melbourne point goes to zone 55, never to an easting off
// the map in Brisbane's zone 56.
TEST_F(CoordinateSystemCommand, MapGridInputTakesThePointsOwnZone) {
    // Starting with map grid input makes the zone field available, so that a zone can be typed
    // before there is any geographic point.
    settings.InputProj = 1;
    ScriptedUser user;
    open();
    type(id::InputZone, "56");
    // Switching to geographic input leaves 56 behind as the zone of an earlier point. The later
    // switch back must not pick it up.
    run([](QDialog& d) { in<QListWidget>(d, id::InputTypeList)->setCurrentRow(0); }, user);
    type(id::Input1, "37.483721");
    type(id::Input2, "144.572135");
    run([](QDialog& d) { in<QListWidget>(d, id::InputTypeList)->setCurrentRow(1); }, user);
    EXPECT_EQ(text(id::InputZone), "55");
    // The same point in decimal degrees: 37.483721 is 37° 48' 37.21" and is negative for south,
    // 144.572135 is 144° 57' 21.35". The zone goes in as 0 and comes out as 55, whose range begins
    // at 144°.
    TransformPoint melbourne{-(37 + 48 / 60.0 + 37.21 / 3600), 144 + 57 / 60.0 + 21.35 / 3600, 0, 0, 0, 0, 0};
    MELTRO_GeotoGrid(&melbourne);
    EXPECT_EQ(melbourne.coordinate3, 55);
    // The library's own result is the reference. A tolerance of one millimetre leaves room for a
    // field that shows three decimals.
    EXPECT_NEAR(window->typedInput().value1, melbourne.coordinate1, 0.001);
    EXPECT_NEAR(window->typedInput().value2, melbourne.coordinate2, 0.001);
    EXPECT_TRUE(user.messages().empty());
}

TEST_F(CoordinateSystemCommand, AnotherInputDatumClearsThePoint) {
    ScriptedUser user;
    open();
    type(id::Input1, "27.3");
    type(id::Input2, "153");
    // The typed numbers belong to the old datum, so they are dropped rather than transformed: the
    // field returns to its empty text and the value to 0.
    run([](QDialog& d) { in<QComboBox>(d, id::InputDatumList)->setCurrentIndex(1); }, user);
    EXPECT_EQ(text(id::Input1), "0.");
    EXPECT_EQ(window->typedInput().value1, 0);
    EXPECT_TRUE(user.messages().empty());
    EXPECT_TRUE(records().empty());
}

TEST_F(CoordinateSystemCommand, OnlyTheZonePromptNeitherConvertsNorRecomputes) {
    settings.OutputProj = 1;
    ScriptedUser user;
    open();
    type(id::Input1, "27.3");
    type(id::Input2, "153");
    // Output is a map grid here, so the prompt can be ticked. It says nothing about the typed
    // point, which must keep its packed value 27.3 instead of becoming -27.5.
    run([](QDialog& d) { in<QCheckBox>(d, id::PromptOutputZone)->setChecked(true); }, user);
    EXPECT_EQ(window->settings().PromptOutputZone, 1);
    EXPECT_DOUBLE_EQ(window->typedInput().value1, 27.3);
    EXPECT_TRUE(user.messages().empty());
    EXPECT_TRUE(records().empty());
}

// Another output format shows the result in it, and records nothing: only
// Compute writes to the output file.
TEST_F(CoordinateSystemCommand, AnotherOutputFormatShowsTheResultAgainAndRecordsNothing) {
    // Output datum 0 is also the default input datum, so computing moves nothing and the result is
    // the typed position, 27.5 degrees south.
    settings.OutputDatum = 0;
    ScriptedUser user;
    open();
    type(id::Input1, "27.3");
    type(id::Input2, "153");
    // This writes the single record that both later counts expect; neither of the two dialog
    // visits may add another.
    clickCompute();
    run([](QDialog& d) { in<QRadioButton>(d, id::OutputDegrees)->setChecked(true); }, user);
    EXPECT_EQ(text(id::Output1), "S 27.50000000000");
    EXPECT_EQ(records().size(), 1u);
    // Another output datum: the result belongs to the old one, and goes.
    run([](QDialog& d) { in<QComboBox>(d, id::OutputDatumList)->setCurrentIndex(1); }, user);
    EXPECT_EQ(text(id::Output1), "");
    EXPECT_EQ(records().size(), 1u);
    EXPECT_TRUE(user.messages().empty());
}

// On a fresh start nothing was typed: a change of the output side computes
// nothing, offers nothing and records nothing.
TEST_F(CoordinateSystemCommand, AChangeOfOutputOnAFreshStartComputesNothing) {
    ScriptedUser user;
    open();
    // Two visits are made, one for the format and one for the datum, because they take different
    // ways after a result exists and both must stay quiet without one.
    run([](QDialog& d) { in<QRadioButton>(d, id::OutputDegrees)->setChecked(true); }, user);
    run([](QDialog& d) { in<QComboBox>(d, id::OutputDatumList)->setCurrentIndex(2); }, user);
    EXPECT_TRUE(user.messages().empty());
    EXPECT_TRUE(records().empty());
    EXPECT_EQ(text(id::Output1), "");
}

TEST_F(CoordinateSystemCommand, CancelLeavesEverything) {
    ScriptedUser user;
    open();
    type(id::Input1, "27.3");
    // This is a copy, not a reference, so it still holds the old values if the command changes the
    // window's settings.
    const UserSettings before = window->settings();
    run([](QDialog& d) { in<QComboBox>(d, id::OutputDatumList)->setCurrentIndex(0); }, user, false);
    EXPECT_EQ(window->settings(), before);
    EXPECT_DOUBLE_EQ(window->typedInput().value1, 27.3);
}

}  // namespace
}  // namespace brelka

namespace brelka {
namespace {

TEST(DialogHelp, HelpButtonAndF1OpenTheDialogsTopic) {
    test::ensureApplication();
    CCoordinateSystemDlg dialog(UserSettings::defaults(""));
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // Another page is shown first, so that finding the dialog's topic afterwards proves the button
    // opened it.
    HelpViewer::instance()->showPage("index.htm");
    QTest::mouseClick(control<QPushButton>(&dialog, id::Help), Qt::LeftButton);
    EXPECT_EQ(HelpViewer::instance()->currentPage(), "TC_choose_coord_sys.htm");
    HelpViewer::instance()->showPage("index.htm");
    HelpViewer::instance()->hide();
    // The viewer may have taken the activation, so the dialog is made active again before a key is
    // sent to it.
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // F1 is pressed in a child control, as it would be in use, and still has to lead to the topic
    // of the whole dialog.
    control<QComboBox>(&dialog, id::InputDatumList)->setFocus();
    QTest::keyClick(control<QComboBox>(&dialog, id::InputDatumList), Qt::Key_F1);
    EXPECT_EQ(HelpViewer::instance()->currentPage(), "TC_choose_coord_sys.htm");
    HelpViewer::instance()->hide();
}


// Help opened by F1 from a dialog that waits modally, as the program runs
// it, is a window of its own: it takes clicks and typing through the window
// system (where a blocked window would drop them) and it can be closed.
TEST_F(MainWindowTest, HelpIsUsableBesideAModalDialog) {
    {
        ScriptedUser startUp;
        open();
    }  // from here on, dialogs run as for a person
    HelpViewer* help = HelpViewer::instance();
    help->hide();
    CCoordinateSystemDlg dialog(window->settings(), window.get());
    // The lambda only notes what it sees and the checks follow after the dialog has closed. An
    // ASSERT inside it would return before reject() and leave the modal loop waiting.
    QString pageFromF1, pageFromClick, clickedFile;
    int searchHits = -1;
    bool closed = false;
    bool windowsReady = true;
    // The timer is set before runDialog() blocks and fires once the dialog's event loop is
    // running. The captured locals are still alive then, because this function is waiting in
    // runDialog().
    QTimer::singleShot(0, [&] {
        windowsReady = QTest::qWaitForWindowExposed(&dialog);
        if (windowsReady) {
            QApplication::setActiveWindow(&dialog);
            windowsReady &= QTest::qWaitForWindowActive(&dialog);
            // The key goes to the QWindow, not to a widget, so that it takes the window system's
            // route on which modal blocking applies.
            QTest::keyClick(dialog.windowHandle(), Qt::Key_F1);
            pageFromF1 = help->currentPage();
            windowsReady &= QTest::qWaitForWindowExposed(help);

            // A click on the last entry of the contents.
            auto* contents = help->findChild<QTreeWidget*>(QStringLiteral("contents"));
            QTreeWidgetItem* item = contents->topLevelItem(contents->topLevelItemCount() - 1);
            // The entry must be scrolled into view first, or its rectangle could lie outside the
            // visible area and the click would miss it.
            contents->scrollToItem(item);
            clickedFile = item->data(0, Qt::UserRole).toString();
            // visualItemRect() is in viewport coordinates while the click is sent to the whole
            // window, so the point is mapped from one to the other.
            const QPoint at = contents->viewport()->mapTo(help, contents->visualItemRect(item).center());
            QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {}, at);
            pageFromClick = help->currentPage();

            // A search typed into the search page.
            help->showTab(2);
            QApplication::setActiveWindow(help);
            windowsReady &= QTest::qWaitForWindowActive(help);
            // A std::string is used because a loop over the bare literal would also send its
            // terminating zero as a fifth key.
            for (char c : std::string("zone")) QTest::keyClick(help->windowHandle(), c);
            QTest::keyClick(help->windowHandle(), Qt::Key_Return);
            searchHits = help->findChild<QListWidget*>(QStringLiteral("searchResults"))->count();

            QTest::keyClick(help->windowHandle(), Qt::Key_Escape);
            closed = !help->isVisible();
        }
        // This stands outside the condition so that the modal loop ends even when the dialog was
        // never exposed.
        dialog.reject();
    });
    MessageService::runDialog(dialog);
    EXPECT_TRUE(windowsReady);
    EXPECT_EQ(pageFromF1, "TC_choose_coord_sys.htm");
    // Without this check, two empty names would count as a match in the next one.
    EXPECT_FALSE(clickedFile.isEmpty());
    EXPECT_EQ(pageFromClick, clickedFile);
    EXPECT_GT(searchHits, 0);
    EXPECT_TRUE(closed);
    help->hide();
}

}  // namespace
}  // namespace brelka
