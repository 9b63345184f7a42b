// The Select Distortion Grid dialog and the command around it, with what
// they write to the log.
#include <QComboBox>
#include <QLabel>

#include "grid/grid_parameters_dlg.h"
#include "meltro.h"
#include "support/main_window_fixture.h"

namespace brelka {
namespace {

using test::MainWindowTest;
using test::ScriptedUser;

TEST(GridParametersDlg, ListsTheSixSetsInTheirOrder) {
    test::ensureApplication();
    CGridParametersDlg dialog(ST_NO_GRID, "no_grid_specified", "AGD66 - GDA94 (Tasmania)");
    auto* sets = control<QComboBox>(&dialog, id::ParameterSetList);
    QStringList names;
    for (int i = 0; i < sets->count(); ++i) names << sets->itemText(i);
    EXPECT_EQ(names, (QStringList{"AGD84 - GDA94 (National)", "AGD66 - GDA94 (National)",
                                  "AGD66 - GDA94 (Victoria/NSW)", "AGD66 - GDA94 (A.C.T.)",
                                  "AGD66 - GDA94 (Tasmania)", "AGD66 - GDA94 (N.T.)"}));
    EXPECT_EQ(sets->currentText(), "AGD66 - GDA94 (Tasmania)");
    EXPECT_TRUE(control<QLineEdit>(&dialog, id::GridFileName)->text().isEmpty());
    EXPECT_EQ(sets->toolTip(), "Conformal transformation parameters (AGD66 / AGD84)");
}

TEST(GridParametersDlg, AFileThatIsNoGridIsRefused) {
    test::ensureApplication();
    test::TempXdg xdg;
    CGridParametersDlg dialog(ST_NO_GRID, "no_grid_specified", "AGD84 - GDA94 (National)");
    dialog.show();
    const std::string missing = xdg.file("missing.gsb");
    ScriptedUser user;
    user.files([&](const FileDialogRequest& r) {
            EXPECT_EQ(r.title, "Select the NTv2 distortion grid file...");
            EXPECT_EQ(r.filters, (QStringList{"NTv2 Binary Grid File (*.gsb)", "NTv2 ASCII Grid File (*.asc)"}));
            return QStringList{QString::fromStdString(missing)};
        })
        .answer(MessageAnswer::Ok);
    QTest::mouseClick(control<QPushButton>(&dialog, id::GridBrowse), Qt::LeftButton);
    ASSERT_EQ(user.messages().size(), 1u);
    EXPECT_EQ(user.messages()[0].caption, "Select Distortion Grid");
    EXPECT_EQ(user.messages()[0].text, "Brelka could not open the specified grid file:\n" + missing + "\n");
    EXPECT_FALSE(control<QPushButton>(&dialog, id::OK)->isEnabled());
    EXPECT_EQ(control<QLabel>(&dialog, id::NorthLimit)->text(), " ");
    EXPECT_EQ(dialog.gridPath(), "no_grid_specified");
    EXPECT_EQ(dialog.indexResult(), ST_GRID_NOT_OPENED);
}

class SelectGridCommand : public MainWindowTest {};

TEST_F(SelectGridCommand, OkWithoutAChangeWritesOneEmptyLine) {
    ScriptedUser user;
    open();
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
        control<QComboBox>(&d, id::ParameterSetList)->setCurrentIndex(3);
        test::clickButton(d, id::Cancel);
    });
    window->action(id::SelectGrid)->trigger();
    EXPECT_EQ(window->settings().Current, "AGD84 - GDA94 (National)");
    EXPECT_EQ(logFile(), before);
}

}  // namespace
}  // namespace brelka
