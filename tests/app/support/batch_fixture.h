// The main window on the real national AGD66 grid, with the settings key
// installed (so the 7-parameter sets are read without a question) and a
// temporary folder for points files, for the tests of the batch dialogs.
#pragma once

#include <QLineEdit>

#include <filesystem>
#include <fstream>
#include <string>

#include "shell/registry.h"
#include "shell/settings_installer.h"
#include "support/main_window_fixture.h"

namespace brelka::test {

// Stations of the national grid's area, AGD66, degrees minutes seconds in
// separated fields (positive north, so south is negative).
inline const std::string kStations =
    "PM45102       -27 28 12.345   153 01 40.123       PM 56 AGD     Brisbane GPO precinct\n"
    "SSM21877      -33 51 35.912   151 12 16.710      SSM 56 AGD   Sydney Observatory Hill\n"
    "PM113004      -37 48 37.210   144 57 21.350       PM 55 AGD       Melbourne Flagstaff\n";

class BatchTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        grid = meltro::test::shared_grid("A66_National_13_09_01.gsb");
        settings.DistortionGrid = grid;
        settings.GridType = "gsb";
        ASSERT_TRUE(installSettingsKey(registryKeyFile(Hive::CurrentUser), xdg.dataHome()).ok);
    }

    // Writes a file under the work folder (creating its folders); its path.
    std::string write(const std::string& name, const std::string& contents) {
        const std::filesystem::path path = work.path() / name;
        std::filesystem::create_directories(path.parent_path());
        meltro::test::write_file(path, contents);
        return path.string();
    }
    std::string path(const std::string& name) const { return work.file(name); }
    bool exists(const std::string& name) const { return std::filesystem::exists(work.path() / name); }
    static int lineCount(const std::string& text) {
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    }
    static void setText(QDialog& dialog, int controlId, const std::string& text) {
        control<QLineEdit>(&dialog, controlId)->setText(QString::fromStdString(text));
    }

    std::string grid;
    meltro::test::TempDir work;
};

}  // namespace brelka::test
