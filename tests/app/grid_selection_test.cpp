// The Select Distortion Grid dialog and the command around it, with what
// they write to the log.
#include <QComboBox>
#include <QLabel>

#include <filesystem>

#include "grid/grid_parameters_dlg.h"
#include "grid/grid_selection.h"
#include "meltro.h"
#include "support/main_window_fixture.h"
#include "support/synthetic_grid.h"

namespace brelka {
namespace {

using test::MainWindowTest;
using test::ScriptedUser;

// The third constructor argument picks the entry shown at the start. It is the fifth of six here,
// so a dialog that simply showed its first entry would fail.
TEST(GridParametersDlg, ListsTheSixSetsInTheirOrder) {
    test::ensureApplication();
    CGridParametersDlg dialog(ST_NO_GRID, "no_grid_specified", "AGD66 - GDA94 (Tasmania)");
    auto* sets = control<QComboBox>(&dialog, id::ParameterSetList);
    QStringList names;
    // Collecting all entries first lets one comparison cover both their number and their order.
    // The command tests below choose sets by index (3 for A.C.T., 5 for N.T.) and rely on this
    // order.
    for (int i = 0; i < sets->count(); ++i) names << sets->itemText(i);
    EXPECT_EQ(names, (QStringList{"AGD84 - GDA94 (National)", "AGD66 - GDA94 (National)",
                                  "AGD66 - GDA94 (Victoria/NSW)", "AGD66 - GDA94 (A.C.T.)",
                                  "AGD66 - GDA94 (Tasmania)", "AGD66 - GDA94 (N.T.)"}));
    EXPECT_EQ(sets->currentText(), "AGD66 - GDA94 (Tasmania)");
    // With ST_NO_GRID the path argument is only the settings' placeholder, so the field stays
    // empty instead of showing "no_grid_specified".
    EXPECT_TRUE(control<QLineEdit>(&dialog, id::GridFileName)->text().isEmpty());
    EXPECT_EQ(sets->toolTip(), "Conformal transformation parameters (AGD66 / AGD84)");
}

TEST(GridParametersDlg, AFileThatIsNoGridIsRefused) {
    test::ensureApplication();
    test::TempXdg xdg;
    CGridParametersDlg dialog(ST_NO_GRID, "no_grid_specified", "AGD84 - GDA94 (National)");
    dialog.show();
    // Nothing is written at this path, so the dialog is handed a name it cannot open.
    const std::string missing = xdg.file("missing.gsb");
    // Answers must be queued before the click: the file choice and the message box are both served
    // while mouseClick runs, and the checks follow directly after it.
    ScriptedUser user;
    user.files([&](const FileDialogRequest& r) {
            EXPECT_EQ(r.title, "Select the NTv2 distortion grid file...");
            EXPECT_EQ(r.filters, (QStringList{"NTv2 Binary Grid File (*.gsb)", "NTv2 ASCII Grid File (*.asc)"}));
            return QStringList{QString::fromStdString(missing)};
        })
        .answer(MessageAnswer::Ok);
    QTest::mouseClick(control<QPushButton>(&dialog, id::GridBrowse), Qt::LeftButton);
    // ASSERT stops the test here if no message came, because the next lines index the first one.
    ASSERT_EQ(user.messages().size(), 1u);
    EXPECT_EQ(user.messages()[0].caption, "Select Distortion Grid");
    EXPECT_EQ(user.messages()[0].text, "Brelka could not open the specified grid file:\n" + missing + "\n");
    EXPECT_FALSE(control<QPushButton>(&dialog, id::OK)->isEnabled());
    EXPECT_EQ(control<QLabel>(&dialog, id::NorthLimit)->text(), " ");
    // The refused path is not taken over: gridPath still gives the constructor's value, while
    // indexResult already carries the status of the failed attempt.
    EXPECT_EQ(dialog.gridPath(), "no_grid_specified");
    EXPECT_EQ(dialog.indexResult(), ST_GRID_NOT_OPENED);
}

// A grid at a path longer than the settings keep is refused at once, and the
// grid shown stays.
TEST(GridParametersDlg, AGridAtAPathTheSettingsCannotKeepIsRefused) {
    test::ensureApplication();
    test::TempXdg xdg;
    // The two folder names and their slash make 301 characters, past the limit of 259 even before
    // the temporary folder and the file name are added. Two names are used because common file
    // systems cap a single one at 255 bytes.
    const std::string folder = xdg.file(std::string(150, 'd') + "/" + std::string(150, 'e'));
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/queensland.gsb";
    meltro::test::SyntheticGrid grid;
    // NTv2 limits are in seconds of arc with longitude counted positive to the west, so -153 *
    // 3600 stands for 153 degrees east and -28 * 3600 for 28 degrees south.
    grid.sub_grids.push_back(meltro::test::sub_grid("ONLY", -28 * 3600.0, -27 * 3600.0, -153 * 3600.0, -152 * 3600.0, 1800));
    // A well-formed grid is written, so the length of its path is the one thing left to refuse.
    meltro::test::write_file(path, meltro::test::ntv2_binary(grid));
    CGridParametersDlg dialog(ST_NO_GRID, "no_grid_specified", "AGD84 - GDA94 (National)");
    dialog.show();
    ScriptedUser user;
    user.files([&](const FileDialogRequest&) { return QStringList{QString::fromStdString(path)}; })
        .answer(MessageAnswer::Ok);
    QTest::mouseClick(control<QPushButton>(&dialog, id::GridBrowse), Qt::LeftButton);
    ASSERT_EQ(user.messages().size(), 1u);
    EXPECT_TRUE(user.messages()[0].text.starts_with("The grid's path is longer than 259 characters"))
        << user.messages()[0].text;
    EXPECT_EQ(dialog.gridPath(), "no_grid_specified");
}

// A grid deep in folders: the field keeps the file name in sight and the
// whole path in its tool tip; each limit stands beside its label.
TEST(GridParametersDlg, ALongPathKeepsTheFileNameInSight) {
    test::ensureApplication();
    test::TempXdg xdg;
    meltro::test::SyntheticGrid grid;
    grid.sub_grids.push_back(meltro::test::sub_grid("ONLY", -28 * 3600.0, -27 * 3600.0, -153 * 3600.0, -152 * 3600.0, 1800));
    // These folders and the file name add 136 characters to the temporary folder's path: too wide
    // for the field, yet meant to stay within the 259 that the dialog accepts.
    const std::string folder = xdg.file(std::string(60, 'd') + "/" + std::string(60, 'e'));
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/queensland.gsb";
    meltro::test::write_file(path, meltro::test::ntv2_binary(grid));

    CGridParametersDlg dialog(ST_OK, path, "AGD84 - GDA94 (National)");
    dialog.show();
    // The shortened text depends on the field's width, which is settled only once the shown dialog
    // has been laid out.
    QCoreApplication::processEvents();
    auto* name = control<QLineEdit>(&dialog, id::GridFileName);
    EXPECT_NE(name->text().toStdString(), path);
    EXPECT_TRUE(name->text().endsWith("queensland.gsb")) << name->text().toStdString();
    // Together with the check of the ending, this shows that the middle is what gets cut: the
    // first four characters and the file name both remain.
    EXPECT_TRUE(name->text().startsWith(QString::fromStdString(path.substr(0, 4))));
    EXPECT_EQ(name->toolTip().toStdString(), path);
    // The width is measured in the field's own font, so the check holds whatever font the platform
    // supplies.
    EXPECT_LE(name->fontMetrics().horizontalAdvance(name->text()), name->width());

    for (int limit : {id::NorthLimit, id::SouthLimit, id::WestLimit, id::EastLimit}) {
        auto* value = control<QLabel>(&dialog, limit);
        // A label is found by its value's object name with "Label" added, so renaming one of the
        // pair without the other ends the test at the ASSERT.
        auto* label = dialog.findChild<QLabel*>(value->objectName() + "Label");
        ASSERT_NE(label, nullptr);
        // geometry() is relative to the parent widget, so the gap in pixels means something only
        // while label and value share a parent.
        EXPECT_LT(value->geometry().left() - label->geometry().right(), 40) << limit;
    }
}

// What an accepted answer of the dialog changes, and what the log is told.
TEST(GridSelection, TheLogTellsWhatTheAnswerChanged) {
    UserSettings before = UserSettings::defaults("");
    before.DistortionGrid = "/grids/national.gsb";
    before.Current = "AGD84 - GDA94 (National)";
    struct Case {
        const char* name;
        std::string gridPath, setName;
        bool gridChanged, setChanged;
        // An empty string means that the log text is not compared for that case; an answer that
        // changes nothing still expects a single newline.
        std::string log;
    };
    // newGrid ends without an empty line and newSet ends with one. A changed grid adds a closing
    // newline after everything else, so "both" ends in three newlines and "the set" in two.
    const std::string newGrid = "New grid file selected...\n"
                                "Distortion Grid:    /grids/act.asc (NTv2 ASCII)\n";
    const std::string newSet = "New transformation parameters selected...\n"
                               "Transformation Parameters:    AGD66 - GDA94 (A.C.T.)\n\n";
    const std::vector<Case> cases = {
        {"nothing", "/grids/national.gsb", "AGD84 - GDA94 (National)", false, false, "\n"},
        {"the grid", "/grids/act.asc", "AGD84 - GDA94 (National)", true, false, newGrid + "\n"},
        {"the set", "/grids/national.gsb", "AGD66 - GDA94 (A.C.T.)", false, true, newSet},
        {"both", "/grids/act.asc", "AGD66 - GDA94 (A.C.T.)", true, true, newGrid + newSet + "\n"},
        // Another spelling of the same file is another grid to the settings.
        {"the grid's letter case", "/grids/NATIONAL.gsb", "AGD84 - GDA94 (National)", true, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GridSelectionChange change = gridSelectionChange(before, c.gridPath, c.setName);
        EXPECT_EQ(change.gridChanged, c.gridChanged);
        EXPECT_EQ(change.setChanged, c.setChanged);
        if (c.log.empty()) continue;
        // The log text takes what changed from the flags and the new values from the settings
        // after the answer, so the answer is applied first. The type "asc" is what yields "(NTv2
        // ASCII)".
        UserSettings after = before;
        after.DistortionGrid = c.gridPath;
        after.GridType = "asc";
        after.grid_status = ST_OK;
        after.Current = c.setName;
        EXPECT_EQ(gridSelectionLogText(change, after), c.log);
    }
}

TEST(GridSelection, TheGridPaneNamesAUsableGridOnly) {
    struct Case {
        int32_t status;
        QString pane;
    };
    // The path is the same throughout, so the status alone decides: an obsolete grid still counts
    // as usable and is named without its folder.
    for (const Case& c : {Case{ST_OK, "national.gsb"}, Case{ST_OBSOLETE_GRID, "national.gsb"},
                          Case{ST_NO_GRID, " ..."}, Case{ST_GRID_NOT_OPENED, " ..."}, Case{ST_GRID_ERROR, " ..."}}) {
        UserSettings settings = UserSettings::defaults("");
        settings.DistortionGrid = "/grids/national.gsb";
        settings.grid_status = c.status;
        EXPECT_EQ(gridPaneText(settings), c.pane) << c.status;
    }
}

// What the start makes of the default grid: a file missing from its path is
// told from one that is there but no grid.
TEST(GridSelection, TheGridAtTheStart) {
    struct Case {
        const char* name;
        std::string path;
        int32_t status;
        bool fileFound;
        GridAtStart found;
    };
    // fileFound matters for ST_GRID_NOT_OPENED: the same status gives NotFound when the file is
    // missing and Faulty when it is there.
    const std::vector<Case> cases = {
        {"none chosen", "no_grid_specified", ST_NO_GRID, false, GridAtStart::NotChosen},
        {"usable", "/grids/national.gsb", ST_OK, true, GridAtStart::Usable},
        {"obsolete layout", "/grids/national.gsb", ST_OBSOLETE_GRID, true, GridAtStart::Obsolete},
        {"on a drive not connected", "/media/usb/national.gsb", ST_GRID_NOT_OPENED, false, GridAtStart::NotFound},
        {"no grid at all", "/grids/notes.gsb", ST_GRID_ERROR, true, GridAtStart::Faulty},
        {"not opened though there", "/grids/locked.gsb", ST_GRID_NOT_OPENED, true, GridAtStart::Faulty},
    };
    for (const Case& c : cases) EXPECT_EQ(gridAtStart(c.path, c.status, c.fileFound), c.found) << c.name;
}

// The empty subclass gives these tests a suite name of their own while the fixture stays that of
// MainWindowTest.
class SelectGridCommand : public MainWindowTest {};

TEST_F(SelectGridCommand, OkWithoutAChangeWritesOneEmptyLine) {
    ScriptedUser user;
    open();
    // The log is read after open(), because starting the window already writes to it; what follows
    // is then the command's part alone.
    const std::string before = logFile();
    user.dialog([](QDialog& d) { test::clickButton(d, id::OK); });
    window->action(id::SelectGrid)->trigger();
    EXPECT_EQ(logFile(), before + "\n");
}

TEST_F(SelectGridCommand, ANewSetIsNotedInTheLog) {
    ScriptedUser user;
    open();
    const std::string before = logFile();
    user.dialog([](QDialog& d) {
        // Index 5 is the sixth set, N.T. The grid stays unchosen, so only the set's block is
        // logged, with no further newline after it.
        control<QComboBox>(&d, id::ParameterSetList)->setCurrentIndex(5);
        test::clickButton(d, id::OK);
    });
    window->action(id::SelectGrid)->trigger();
    EXPECT_EQ(window->settings().Current, "AGD66 - GDA94 (N.T.)");
    EXPECT_EQ(logFile(), before + "New transformation parameters selected...\n"
                                  "Transformation Parameters:    AGD66 - GDA94 (N.T.)\n\n");
}

TEST_F(SelectGridCommand, CancelChangesNothing) {
    ScriptedUser user;
    open();
    const std::string before = logFile();
    user.dialog([](QDialog& d) {
        // The choice is altered before Cancel, so the test shows that a pending change is dropped
        // and not merely that an untouched dialog does nothing.
        control<QComboBox>(&d, id::ParameterSetList)->setCurrentIndex(3);
        test::clickButton(d, id::Cancel);
    });
    window->action(id::SelectGrid)->trigger();
    EXPECT_EQ(window->settings().Current, "AGD84 - GDA94 (National)");
    EXPECT_EQ(logFile(), before);
}

}  // namespace
}  // namespace brelka
