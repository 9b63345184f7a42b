// Every window's controls carry their ids: the string table's tool tips and
// status-bar prompts, the refused-field focus and the tests all reach a widget
// through control<T>(root, id), whatever its object name says.
#include <QAction>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "batch/points_dir_create_dlg.h"
#include "batch/points_dir_dlg.h"
#include "batch/points_dir_progress_dlg.h"
#include "batch/points_file_dlg.h"
#include "batch/points_file_zone_dlg.h"
#include "grid/grid_default_select_dlg.h"
#include "grid/grid_parameters_dlg.h"
#include "grid/grid_properties_dlg.h"
#include "interactive/about_dlg.h"
#include "interactive/brelka_dlg.h"
#include "interactive/coordinate_system_dlg.h"
#include "meltro.h"
#include "options/options_form.h"
#include "options/options_sheet.h"
#include "options/station_name_dlg.h"
#include "resources/string_table.h"
#include "support/app_test_support.h"
#include "support/synthetic_grid.h"

namespace brelka {
namespace {

using test::ScriptedUser;

// One row of kWindows: how to build a window, and the ids its own layout must carry. The test
// gives make a fresh TempXdg for each row, so a window that needs a file or a data folder takes
// its path from there and the others ignore the argument. The window comes back owned by the
// unique_ptr and is destroyed at the end of its row.
struct WindowCase {
    const char* name;
    std::function<std::unique_ptr<QWidget>(test::TempXdg&)> make;
    std::vector<int> ids;  // the control ids of the window's own layout
};

// Takes the list by value, so the row's const ids stay as written. Duplicates are kept: an id
// carried by two widgets makes the list longer than the expected one, and the comparison fails.
std::vector<int> sorted(std::vector<int> ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Writes an NTv2 file holding a single sub-grid and returns its path, since the grid properties
// dialog is built from a file name. The limits are degrees times 3600, the seconds of arc that
// NTv2 uses: -28 degrees becomes -100800. NTv2 counts longitude positive to the west, so -153 is
// 153 degrees east.
std::string gridFile(test::TempXdg& xdg) {
    meltro::test::SyntheticGrid grid;
    grid.sub_grids.push_back(
        meltro::test::sub_grid("ONLY", -28 * 3600.0, -27 * 3600.0, -153 * 3600.0, -152 * 3600.0, 1800));
    const std::string path = xdg.file("queensland.gsb");
    meltro::test::write_file(path, meltro::test::ntv2_binary(grid));
    return path;
}

// The rows hold functions, not windows, because this table is filled before main runs and Qt
// allows no widget until a QApplication exists. The same id may stand in several rows, as OK does,
// since each lookup starts from one window. The order of ids within a row is free. A control given
// an id in one of these windows needs that id added to its row.
const WindowCase kWindows[] = {
    {"main window", [](test::TempXdg&) { return std::make_unique<CBrelkaDlg>(); },
     {id::PointNumberGroup, id::PointNumberLabel, id::PointNumber, id::InputLabel1, id::Input1, id::InputLabel2,
      id::Input2, id::InputZoneLabel, id::InputZone, id::InputDatumLabel, id::InputTypeLabel, id::Compute,
      id::OutputLabel1, id::Output1, id::Accuracy1, id::OutputLabel2, id::Output2, id::Accuracy2,
      id::OutputZoneLabel, id::OutputZone, id::OutputDatumLabel, id::OutputTypeLabel}},
    {"coordinate system",
     [](test::TempXdg& xdg) {
         return std::make_unique<CCoordinateSystemDlg>(UserSettings::defaults(xdg.dataHome()));
     },
     {id::InputDatumList, id::InputTypeList, id::InputFormatGroup, id::InputDms, id::InputDmin, id::InputDegrees,
      id::OutputDatumList, id::OutputTypeList, id::OutputFormatGroup, id::OutputDms, id::OutputDmin,
      id::OutputDegrees, id::PromptOutputZone, id::OK, id::Cancel, id::Help}},
    {"grid reminder", [](test::TempXdg&) { return std::make_unique<CGridDefaultSelectDlg>(); },
     {id::ReminderIcon, id::DoNotRemind, id::OK, id::Cancel}},
    {"select distortion grid",
     [](test::TempXdg&) {
         return std::make_unique<CGridParametersDlg>(ST_NO_GRID, "no_grid_specified", "AGD66 - GDA94 (National)");
     },
     {id::GridFileName, id::GridBrowse, id::NorthLimit, id::SouthLimit, id::WestLimit, id::EastLimit,
      id::ParameterSetList, id::OK, id::Cancel, id::Help}},
    {"grid properties", [](test::TempXdg& xdg) { return std::make_unique<CGridPropertiesDlg>(gridFile(xdg)); },
     {id::GridPropertiesFileName, id::GridPropertiesFileType, id::GridVersion, id::SubGridCount, id::SubGridList,
      id::SubGridNorth, id::SubGridSouth, id::SubGridWest, id::SubGridEast, id::SystemFrom, id::SystemTo, id::OK,
      id::Help}},
    {"output zone", [](test::TempXdg&) { return std::make_unique<CPointsFileZoneDlg>(); },
     {id::ZonePrompt, id::ZoneEdit, id::OK, id::Cancel}},
    {"station name", [](test::TempXdg&) { return std::make_unique<CStationNameDlg>(); },
     {id::StationNameEdit, id::OK, id::Cancel}},
    {"options",
     [](test::TempXdg& xdg) {
         // The row lists the controls of all three groups below together, and the test looks for
         // them as soon as the sheet is built. Their widgets must therefore exist from
         // construction, not from the first time a page is shown.
         const UserSettings settings = UserSettings::defaults(xdg.dataHome());
         return std::make_unique<COptions>(optionsFrom(settings, xdg.file("Brelka.out")), 0);
     },
     {id::OK, id::Cancel, id::Apply, id::Help,
      // View
      id::ShowPointNumbering, id::AutoIncrementBox, id::StartAtLabel, id::StartAt, id::PositiveSouth,
      id::HemispherePrefix, id::DegreeSymbols, id::GeoPrecisionField, id::MetPrecisionField,
      // Interactive Output
      id::OutputFileField, id::OutputFileChange, id::NewOutputAtStartUp, id::AddStationNames, id::PromptStationName,
      id::AutoNaming, id::DefaultNameLabel, id::DefaultStationName,
      // Log File
      id::LogFileField, id::LogFileChange, id::LogFileView, id::LogHeader}},
    {"about", [](test::TempXdg&) { return std::make_unique<CAboutDlg>(); }, {id::OK}},
    {"points file", [](test::TempXdg&) { return std::make_unique<CPointsFileDlg>(); },
     {id::InputFileEdit, id::InputBrowse, id::InputFormatLabel, id::InputSeparatedFields, id::InputHpNotation,
      id::OutputFileEdit, id::OutputSaveAs, id::OutputFormatLabel, id::OutputSeparatedFields, id::OutputHpNotation,
      id::WriteHeader, id::OK, id::Cancel, id::Help}},
    {"folder", [](test::TempXdg&) { return std::make_unique<CPointsDirDlg>(); },
     {id::InputFolderEdit, id::LookIn, id::InputGeographicGroup, id::InputSeparatedFields, id::InputHpNotation,
      id::InputFileFormatGroup, id::InputTypeCombo, id::SearchSubfolders, id::OutputFolderEdit, id::SaveIn,
      id::OutputGeographicGroup, id::OutputSeparatedFields, id::OutputHpNotation, id::OutputFileFormatGroup,
      id::OutputTypeCombo, id::WriteHeader, id::OK, id::Cancel, id::Help}},
    {"create folder", [](test::TempXdg& xdg) {
         return std::make_unique<CPointsDirCreateDlg>(QString::fromStdString(xdg.file("new folder")), 400);
     },
     {id::ReminderIcon, id::CreateMessage, id::CreateSeparator, id::CreateYes, id::CreateYesAll, id::CreateNo,
      id::CreateNoAll, id::Cancel, id::Help}},
    {"folder progress", [](test::TempXdg&) { return std::make_unique<CPointsDirProgressDlg>(nullptr); },
     {id::ProgressFile, id::ProgressFrom, id::ProgressBar, id::Cancel}},
};

// Each widget of the window's own layout (not of a prompt it owns, such as the
// points dialogs' output zone prompt) carries one of the window's ids, and
// control() finds that widget and no other by it.
TEST(ControlIds, EveryWindowsControlsAreFoundByTheirIds) {
    test::ensureApplication();
    for (const WindowCase& window : kWindows) {
        SCOPED_TRACE(window.name);
        // Locals are destroyed in reverse order, so the window goes first, then the scripted user,
        // then the folder. Both are in place while make builds the window.
        test::TempXdg xdg;
        xdg.makeProgramFolder();
        ScriptedUser user;  // nothing may be asked
        const std::unique_ptr<QWidget> root = window.make(xdg);

        std::vector<int> carried;
        for (QWidget* w : root->findChildren<QWidget*>()) {
            // findChildren also descends into dialogs the window owns. For a widget inside such a
            // dialog, window() returns that dialog and not root, so it is passed over. Without
            // this the points file dialog would count the OK of its zone prompt as a second OK of
            // its own.
            if (w->window() != root.get()) continue;
            const int controlId = controlIdOf(w);
            // Zero means the widget carries no id, as with plain containers and the inner parts of
            // Qt's own widgets. A control that lost its id is passed over here too, but is then
            // missing from carried and fails the comparison after the loop.
            if (controlId == 0) continue;
            carried.push_back(controlId);
            // Compares pointers, not ids. When two widgets share an id, control() can return only
            // one of them, so the check fails for the other.
            EXPECT_EQ(control<QWidget>(root.get(), controlId), w)
                << controlId << " finds another widget than " << w->objectName().toStdString();
            EXPECT_FALSE(w->objectName().isEmpty()) << controlId;
            // The name may not contain the id's digits anywhere: with id 12, both "edit12" and
            // "edit120" are refused.
            EXPECT_FALSE(w->objectName().contains(QString::number(controlId)))
                << w->objectName().toStdString() << " is named for its id, not for what it holds";
        }
        // Both sides are sorted because findChildren follows the widget tree, not the order of the
        // row. Equality catches a missing id as well as an extra or repeated one.
        EXPECT_EQ(sorted(carried), sorted(window.ids));
    }
}

// The main window's menu commands carry their command ids, by which the window
// finds them and the status bar finds their prompts.
TEST(ControlIds, EveryMenuCommandIsFoundByItsIdAndHasAPrompt) {
    test::ensureApplication();
    test::TempXdg xdg;
    CBrelkaDlg window;
    // The full set of menu commands, in any order. A new command needs its id here and a text in
    // the string table under the same id, or this test fails.
    const std::vector<int> commands = {
        id::ExportToAscii, id::ExportToBinary, id::RunGridExtractor, id::SelectGrid, id::GridProperties,
        id::NewOutputFile, id::ViewOutputFile, id::TransformPointsFiles, id::TransformFolder, id::Exit,
        id::AgdToGda, id::GdaToAgd, id::CoordinateSystem, id::Options, id::ViewLogFile,
        id::HelpContents, id::HelpIndex, id::HelpSearch, id::About};
    std::vector<int> carried;
    // Takes only actions whose parent is the window itself, which leaves out those Qt makes inside
    // menus, such as a submenu's own action. A command parented to a menu would be left out as
    // well and reported missing at the end.
    for (QAction* a : window.findChildren<QAction*>(Qt::FindDirectChildrenOnly)) {
        const int commandId = controlIdOf(a);
        if (commandId == 0) continue;
        carried.push_back(commandId);
        EXPECT_EQ(window.action(commandId), a) << a->objectName().toStdString();
        // Trimmed first, so a prompt made only of spaces counts as no prompt.
        EXPECT_FALSE(loadString(commandId).trimmed().isEmpty()) << a->objectName().toStdString();
    }
    EXPECT_EQ(sorted(carried), sorted(commands));
}

}  // namespace
}  // namespace brelka
