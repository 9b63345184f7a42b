// The Distortion Grid Properties dialog and its command: the header fields,
// the sub-grid list in file order, the first top-level sub-grid shown, and
// the limits of the sub-grid chosen.
#include <QComboBox>
#include <QLineEdit>

#include "grid/grid_export_job.h"
#include "grid/grid_properties_dlg.h"
#include "grid/grid_properties_form.h"
#include "meltro.h"
#include "shell/help_viewer.h"
#include "support/main_window_fixture.h"
#include "support/synthetic_grid.h"

namespace brelka {
namespace {

using test::MainWindowTest;
using test::ScriptedUser;

// Builds grid files with known sub-grids, opens the properties dialog on them and reads the texts
// back from its controls by id. The dialog loads the file in its constructor, so the answer to an
// expected message must be queued before the dialog is created. The list keeps the file's order,
// while the limits shown belong to the first sub-grid without a parent, or to none if there is no
// such sub-grid. The last two tests reach the dialog through the menu command of the main window.
QString shown(const QDialog& dialog, int id) { return control<QLineEdit>(&dialog, id)->text(); }

// The extension decides, whatever its case, and the obsolete status adds "(Australian)" to a
// binary grid. An unknown extension gives an empty text, and so does a dot that belongs to the
// folder, as in "/grids.v2/national".
TEST(GridTypeText, FollowsTheExtensionAndTheObsoleteLayout) {
    struct Case {
        const char* path;
        int status;
        const char* text;
    };
    for (const Case& c : {Case{"/grids/national.gsb", ST_OK, "Binary"},
                          Case{"/grids/national.GSB", ST_OBSOLETE_GRID, "Binary (Australian)"},
                          Case{"/grids/national.asc", ST_OK, "ASCII"},
                          Case{"/grids/national.Asc", ST_OK, "ASCII"},
                          Case{"/grids/national.dat", ST_OK, ""},
                          Case{"/grids.v2/national", ST_OK, ""}})
        EXPECT_EQ(gridTypeText(c.path, c.status), c.text) << c.path;
}

// Two children written ahead of their parent, then a second top-level
// sub-grid beside the first.
meltro::test::SyntheticGrid childrenFirstGrid() {
    using meltro::test::sub_grid;
    meltro::test::SyntheticGrid grid;
    grid.version = "TEST0513";
    grid.system_f = "AGD66";
    grid.system_t = "GDA94";
    // Limits run south, north, east, west in seconds of arc, with longitude positive to the west.
    // FINE1 thus reaches from 144° 45' to 145° east, inside VICTORIA, which spans 144° to 146°.
    auto fine1 = sub_grid("FINE1", -37.75 * 3600, -37.5 * 3600, -145 * 3600, -144.75 * 3600, 450);
    auto fine2 = sub_grid("FINE2", -37.25 * 3600, -37 * 3600, -144.5 * 3600, -144.25 * 3600, 450);
    // A child is tied to its parent by name alone, so this must match the name given to the parent
    // below.
    fine1.parent = fine2.parent = "VICTORIA";
    // The order here is the order in the file, which gives FINE1 index 0, FINE2 1, VICTORIA 2 and
    // NSW 3. The tests below rely on these positions.
    grid.sub_grids = {fine1, fine2,
                      sub_grid("VICTORIA", -38.5 * 3600, -36.5 * 3600, -146 * 3600, -144 * 3600, 1800),
                      sub_grid("NSW", -36.5 * 3600, -34.25 * 3600, -151.5 * 3600, -148.5 * 3600, 900)};
    return grid;
}

class GridPropertiesDlgTest : public ::testing::Test {
protected:
    void SetUp() override { test::ensureApplication(); }
    meltro::test::TempDir dir;
};

TEST_F(GridPropertiesDlgTest, OpensOnTheFirstTopLevelSubGridAndFollowsTheList) {
    const std::string path = dir.file("children first.gsb");
    meltro::test::write_file(path, meltro::test::ntv2_binary(childrenFirstGrid()));
    ScriptedUser user;  // nothing may be asked
    CGridPropertiesDlg dialog(path);

    EXPECT_EQ(shown(dialog, id::GridPropertiesFileName).toStdString(), path);
    EXPECT_EQ(shown(dialog, id::GridPropertiesFileType), "Binary");
    EXPECT_EQ(shown(dialog, id::GridVersion), "TEST0513");
    EXPECT_EQ(shown(dialog, id::SubGridCount), "4");
    // Trimmed because header texts have a fixed width in the file and may come back padded with
    // spaces.
    EXPECT_EQ(shown(dialog, id::SystemFrom).trimmed(), "AGD66");
    EXPECT_EQ(shown(dialog, id::SystemTo).trimmed(), "GDA94");
    auto* list = control<QComboBox>(&dialog, id::SubGridList);
    QStringList names;
    for (int i = 0; i < list->count(); ++i) names << list->itemText(i).trimmed();
    EXPECT_EQ(names, (QStringList{"FINE1", "FINE2", "VICTORIA", "NSW"}));

    // Index 2 is VICTORIA: the two children ahead of it are passed over, though they come first in
    // the list.
    EXPECT_EQ(list->currentIndex(), 2);
    EXPECT_EQ(dialog.shownSubGrid(), 2);
    // The northern limit is stored as -36.5 * 3600 = -131400 seconds and shown as degrees, minutes
    // and seconds with its sign kept.
    EXPECT_EQ(shown(dialog, id::SubGridNorth).toStdString(), "-36° 30' 00\"");
    EXPECT_EQ(shown(dialog, id::SubGridSouth).toStdString(), "-38° 30' 00\"");
    // Longitudes change sign on the way to the screen: the stored western limit of -144 * 3600 is
    // shown as 144° east.
    EXPECT_EQ(shown(dialog, id::SubGridWest).toStdString(), "144° 00' 00\"");
    EXPECT_EQ(shown(dialog, id::SubGridEast).toStdString(), "146° 00' 00\"");

    // Another sub-grid from the list: all four limits change at once.
    list->setCurrentIndex(3);
    // The dialog follows a change of index made in code as well as one made by the user, so no
    // click has to be simulated.
    EXPECT_EQ(dialog.shownSubGrid(), 3);
    EXPECT_EQ(shown(dialog, id::SubGridNorth).toStdString(), "-34° 15' 00\"");
    EXPECT_EQ(shown(dialog, id::SubGridSouth).toStdString(), "-36° 30' 00\"");
    EXPECT_EQ(shown(dialog, id::SubGridWest).toStdString(), "148° 30' 00\"");
    EXPECT_EQ(shown(dialog, id::SubGridEast).toStdString(), "151° 30' 00\"");
    // A child can be chosen as well.
    list->setCurrentIndex(0);
    EXPECT_EQ(shown(dialog, id::SubGridNorth).toStdString(), "-37° 30' 00\"");
    EXPECT_EQ(shown(dialog, id::SubGridEast).toStdString(), "145° 00' 00\"");

    EXPECT_EQ(list->toolTip(), "Sub grid name (SUB_NAME)");
    EXPECT_EQ(control<QLineEdit>(&dialog, id::SubGridEast)->toolTip(), "Eastern longitude limit (E_LONG)");
}

TEST_F(GridPropertiesDlgTest, HelpAndF1OpenTheGridPropertiesPage) {
    const std::string path = dir.file("children first.gsb");
    meltro::test::write_file(path, meltro::test::ntv2_binary(childrenFirstGrid()));
    CGridPropertiesDlg dialog(path);
    dialog.show();
    // Key presses are delivered through the focus, which needs an active window, so the test waits
    // for that before it goes on.
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // The viewer is first put on another page, so that finding the grid page afterwards can only
    // be the work of the button.
    HelpViewer::instance()->showPage("index.htm");
    QTest::mouseClick(control<QPushButton>(&dialog, id::Help), Qt::LeftButton);
    EXPECT_EQ(HelpViewer::instance()->currentPage(), "NTV2_view_grid_prop.htm");
    // Back to the start page, or the page left by the button would let the F1 check pass without
    // F1 doing anything.
    HelpViewer::instance()->showPage("index.htm");
    HelpViewer::instance()->hide();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* list = control<QComboBox>(&dialog, id::SubGridList);
    // F1 is pressed with the focus on the list and not on the dialog itself, which shows that help
    // also works from within a control.
    list->setFocus();
    QTest::keyClick(list, Qt::Key_F1);
    EXPECT_EQ(HelpViewer::instance()->currentPage(), "NTV2_view_grid_prop.htm");
    // The viewer is a single shared instance that outlives the dialog, so it is hidden again for
    // the tests that follow.
    HelpViewer::instance()->hide();
}

TEST_F(GridPropertiesDlgTest, AGridWithoutATopLevelSubGridIsReported) {
    auto grid = childrenFirstGrid();
    // The two that remain still name VICTORIA as their parent, so neither counts as top-level.
    grid.sub_grids.resize(2);  // only the two children, their parent missing
    const std::string path = dir.file("orphans.asc");
    meltro::test::write_file(path, meltro::test::ntv2_ascii(grid));
    ScriptedUser user;
    // The library indexes it (the nesting is the search's business); the
    // dialog lists the sub-grids but has none to show first.
    user.message([](const Message& m) {
        EXPECT_EQ(m.caption, "Grid Properties");
        EXPECT_EQ(m.icon, MessageIcon::Exclamation);
        EXPECT_EQ(m.text, "Brelka found an error in the default grid file.\n");
        return MessageAnswer::Ok;
    });
    CGridPropertiesDlg dialog(path);
    EXPECT_EQ(control<QComboBox>(&dialog, id::SubGridList)->count(), 2);
    EXPECT_EQ(shown(dialog, id::GridPropertiesFileType), "ASCII");
    // With no sub-grid to show, the index is -1 and the limits stay empty, although the list still
    // offers both children.
    EXPECT_EQ(dialog.shownSubGrid(), -1);
    EXPECT_TRUE(shown(dialog, id::SubGridNorth).isEmpty());
}

// The obsolete 12-byte copy of the national grid, and the same grid after a
// round trip through the ASCII layout into the current binary layout.
TEST_F(GridPropertiesDlgTest, TheObsoleteLayoutShowsAsAustralianBinaryAndItsExportAsBinary) {
    const std::string obsolete = meltro::test::shared_grid("A66_National_13_09_01_12byte.gsb");
    ScriptedUser user;
    {
        // The inner block closes this dialog before the exports begin and frees the name for the
        // one opened on the converted grid.
        CGridPropertiesDlg dialog(obsolete);
        EXPECT_EQ(shown(dialog, id::GridPropertiesFileType), "Binary (Australian)");
        EXPECT_EQ(control<QComboBox>(&dialog, id::SubGridList)->currentIndex(), 0);
        EXPECT_FALSE(shown(dialog, id::SubGridNorth).isEmpty());
    }
    const std::string ascii = dir.file("national.asc");
    const std::string binary = dir.file("national.gsb");
    // The exporter reads the obsolete layout directly. The ASCII form carries no trace of it, so
    // the binary grid made from that is in the current layout and loses the "(Australian)".
    ASSERT_EQ((GridExportJob{obsolete, ascii, GridLayout::Ascii}.run()), ST_OK);
    ASSERT_EQ((GridExportJob{ascii, binary, GridLayout::Binary}.run()), ST_OK);
    CGridPropertiesDlg dialog(binary);
    EXPECT_EQ(shown(dialog, id::GridPropertiesFileType), "Binary");
    CGridPropertiesDlg asAscii(ascii);
    EXPECT_EQ(shown(asAscii, id::GridPropertiesFileType), "ASCII");
}

class GridPropertiesCommand : public MainWindowTest {};

TEST_F(GridPropertiesCommand, WithoutAGridTheMessageForNoGridIsShownInstead) {
    ScriptedUser user;
    open();
    // The item stays enabled without a grid, so the command itself has to explain what is missing.
    ASSERT_TRUE(window->action(id::GridProperties)->isEnabled());
    user.message([](const Message& m) {
        EXPECT_EQ(m.text, "A default grid file has not been selected.\n");
        EXPECT_EQ(m.caption, "Grid Properties");
        EXPECT_EQ(m.icon, MessageIcon::Exclamation);
        return MessageAnswer::Ok;
    });
    window->action(id::GridProperties)->trigger();
    // The message replaces the dialog: no empty properties window may open before or after it.
    EXPECT_TRUE(user.dialogsShown().empty());
    EXPECT_EQ(window->settings().grid_status, ST_NO_GRID);
}

TEST_F(GridPropertiesCommand, ShowsTheNationalGrid) {
    settings.DistortionGrid = meltro::test::shared_grid("A66_National_13_09_01.gsb");
    settings.GridType = "gsb";
    ScriptedUser user;
    open();
    // This runs while the modal dialog is open. It has to end by pressing OK, or the trigger below
    // would not return.
    user.dialog([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Distortion Grid Properties");
        EXPECT_EQ(shown(d, id::GridPropertiesFileName).toStdString(), settings.DistortionGrid);
        EXPECT_EQ(shown(d, id::GridPropertiesFileType), "Binary");
        auto* list = control<QComboBox>(&d, id::SubGridList);
        // The count from the header is compared with the length of the list, so the test does not
        // depend on how many sub-grids the national grid holds.
        EXPECT_EQ(shown(d, id::SubGridCount), QString::number(list->count()));
        EXPECT_GT(list->count(), 0);
        EXPECT_FALSE(shown(d, id::SubGridWest).isEmpty());
        test::clickButton(d, id::OK);
    });
    window->action(id::GridProperties)->trigger();
    EXPECT_EQ(window->settings().grid_status, ST_OK);
}

}  // namespace
}  // namespace brelka
