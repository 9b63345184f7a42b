// The extractor's window driven as a user drives it, on a small written
// grid: the limits typed or set, the plan and size shown, the grid written
// on the worker with the progress bar.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <filesystem>

#include "extractor_window.h"
#include "grid_writer.h"
#include "source_grid.h"
#include "support/synthetic_grid.h"
#include "support/test_files.h"

namespace {

using meltro::test::TempDir;

// Qt allows one application object in a process, and widgets need it to exist first, so each test
// calls this and the first call builds it. QApplication keeps references to argc and argv, which
// must therefore live as long as it does: hence the statics.
QApplication& application() {
    static int argc = 1;
    static char name[] = "pruvan_tests";
    static char* argv[] = {name, nullptr};
    // No display is needed, wherever the tests run.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// Two sub-grids of one degree side by side. Longitudes are positive west in the file, so EAST
// covers 0 to 1 degree west and WEST 1 to 2, and they share the limit at 1 degree west.
std::string two_sub_grids(const TempDir& folder) {
    meltro::test::SyntheticGrid g;
    auto east = meltro::test::sub_grid("EAST", 0, 3600, 0, 3600, 300);
    auto west = meltro::test::sub_grid("WEST", 0, 3600, 3600, 7200, 300);
    g.sub_grids = {east, west};
    const std::string path = folder.file("two.gsb");
    meltro::test::write_file(path, meltro::test::ntv2_binary(g));
    return path;
}

// Finds a widget by its object name, so renaming one in the window breaks these tests; the failure
// shows the name that was sought.
template <typename T>
T* child(QWidget& window, const char* name) {
    T* widget = window.findChild<T*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

TEST(ExtractorWindow, ShowsThePlanForTypedLimitsAndWritesIt) {
    application();
    TempDir folder;
    pruvan::ExtractorWindow window;
    // openGrid returns a problem text or nothing, so false means that the grid was opened.
    ASSERT_FALSE(window.openGrid(two_sub_grids(folder)));
    auto* extract = child<QPushButton>(window, "extractButton");
    EXPECT_FALSE(extract->isEnabled()) << "no region yet";

    // Typed limits, the last one finished with Return.
    child<QLineEdit>(window, "northEdit")->setText("0 42 00 N");
    child<QLineEdit>(window, "southEdit")->setText("0.3");
    child<QLineEdit>(window, "westEdit")->setText("1 12 00 W");
    auto* east = child<QLineEdit>(window, "eastEdit");
    east->setText("-0.8");
    // setText does not send this signal, so it is sent by hand as Return would. By then all four
    // boxes are filled: 0.7, 0.3, -1.2 and -0.8. The region crosses the shared limit at -1, which
    // is why the plan holds both sub-grids.
    emit east->editingFinished();
    ASSERT_TRUE(window.plan());
    EXPECT_EQ(window.plan()->sub_grids.size(), 2u);
    EXPECT_TRUE(extract->isEnabled());
    EXPECT_NE(child<QLabel>(window, "planLabel")->text().indexOf("2 sub-grids"), -1);
    const meltro::extract::SourceGrid source = meltro::extract::SourceGrid::open(folder.file("two.gsb"));
    // Worked out afresh from the file and the plan, then compared both with the label and, after
    // the run, with the length of the file written.
    const auto size = meltro::extract::output_size(source.headers(), *window.plan(), pruvan::OutputLayout::Binary);
    EXPECT_EQ(child<QLabel>(window, "sizeLabel")->text().toStdString(), pruvan::size_text(size));

    const std::string output = folder.file("region.gsb");
    bool succeeded = false;
    QEventLoop loop;
    // Connected before the run starts, so its end cannot be missed.
    QObject::connect(&window, &pruvan::ExtractorWindow::extractionFinished, [&](bool ok, const QString&) {
        succeeded = ok;
        loop.quit();
    });
    // Ends the wait after 20 seconds if the signal never comes; succeeded is then still false and
    // the test fails instead of hanging.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    // From here until the loop below has ended a run is in progress, and the window must refuse a
    // second run and another grid.
    ASSERT_TRUE(window.startExtraction(output));
    EXPECT_FALSE(extract->isEnabled()) << "one run at a time";
    EXPECT_FALSE(window.startExtraction(folder.file("second.gsb")));
    EXPECT_TRUE(window.openGrid(folder.file("two.gsb"))) << "no other grid while one is written";
    // A region set meanwhile takes effect when the run is done, not in it.
    window.setRegion({20.5, 20, 30, 30.5});
    loop.exec();
    EXPECT_TRUE(succeeded);
    EXPECT_EQ(static_cast<std::int64_t>(std::filesystem::file_size(output)), size);
    EXPECT_EQ(child<QProgressBar>(window, "progressBar")->value(), 100);
    // The plan now belongs to the region near 20 north, which touches neither sub-grid, while the
    // file's size above still matches the earlier region.
    ASSERT_TRUE(window.plan());
    EXPECT_TRUE(window.plan()->empty()) << "the region set during the run";
    EXPECT_FALSE(extract->isEnabled());
    EXPECT_FALSE(std::filesystem::exists(folder.file("second.gsb")));
}

TEST(ExtractorWindow, NamesWhatIsWrongWithTheLimitsAndOffersNothingToWrite) {
    application();
    TempDir folder;
    pruvan::ExtractorWindow window;
    ASSERT_FALSE(window.openGrid(two_sub_grids(folder)));
    // A valid region comes first, so the test shows that a bad limit takes away a plan that was
    // already there.
    window.setRegion({0.7, 0.3, -1.2, -0.8});
    auto* north = child<QLineEdit>(window, "northEdit");
    north->setText("0 42 00 E");
    emit north->editingFinished();
    EXPECT_FALSE(window.plan());
    EXPECT_NE(child<QLabel>(window, "problemLabel")->text().indexOf("north limit"), -1);
    EXPECT_FALSE(child<QPushButton>(window, "extractButton")->isEnabled());

    // A region away from every sub-grid.
    window.setRegion({20.5, 20, 30, 30.5});
    // A region that meets no sub-grid still has a plan, though an empty one; limits that cannot be
    // read have none. In both cases nothing can be written.
    ASSERT_TRUE(window.plan());
    EXPECT_TRUE(window.plan()->empty());
    EXPECT_FALSE(child<QPushButton>(window, "extractButton")->isEnabled());
    EXPECT_FALSE(window.startExtraction(folder.file("nothing.gsb")));
}

TEST(ExtractorWindow, ReportsAGridItCannotOpen) {
    application();
    TempDir folder;
    // Eight bytes, the first keyword without its value, so the header ends at once.
    meltro::test::write_file(folder.file("bad.gsb"), "NUM_OREC");
    pruvan::ExtractorWindow window;
    const auto problem = window.openGrid(folder.file("bad.gsb"));
    ASSERT_TRUE(problem);
    EXPECT_NE(problem->find("bad.gsb"), std::string::npos);
}

}  // namespace
