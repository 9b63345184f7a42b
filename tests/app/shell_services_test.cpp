// The services the dialogs share: path helpers, file types, file counting,
// file choosers, the text viewer and the help.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QFile>
#include <QThread>

#include <filesystem>

#include "meltro.h"
#include "shell/file_chooser.h"
#include "shell/file_count.h"
#include "shell/help_viewer.h"
#include "shell/path_helpers.h"
#include "shell/text_viewer.h"
#include "shell/user_settings.h"
#include "support/app_test_support.h"

namespace brelka {
namespace {

using meltro::test::read_file;
using meltro::test::write_file;

// The folder is what precedes the last "/", and the extension what follows the last "." of the
// whole path. The name needs a "/" before it, so a bare "points.csv" has an extension but an empty
// file name.
TEST(PathHelpers, FolderExtensionAndFileName) {
    struct Case {
        const char* path;
        const char* folder;
        const char* extension;
        const char* name;
    };
    const Case cases[] = {
        {"/jobs/site 4/points.csv", "/jobs/site 4", "csv", "points.csv"},
        {"points.csv", "", "csv", ""},
        {"/jobs/points", "/jobs", "", "points"},
        // Only the last "." counts, even in a folder name.
        {"/jobs/v2.1/points", "/jobs/v2.1", "1/points", "points"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(folderOf(c.path), c.folder);
        EXPECT_EQ(extensionOf(c.path), c.extension);
        EXPECT_EQ(fileNameOf(c.path), c.name);
    }
    // With a second argument, the name's extension is replaced, or added where there is none.
    EXPECT_EQ(fileNameOf("/jobs/points.csv", "out"), "points.out");
    EXPECT_EQ(fileNameOf("/jobs/points", "out"), "points.out");
}

// Case is ignored. Code 1 serves dat, txt and prn as well as a missing extension.
TEST(PathHelpers, FileTypeCodes) {
    const std::pair<const char*, int> cases[] = {
        {"csv", 2}, {"CSV", 2}, {"kif", 3}, {"KiF", 3}, {"man", 4}, {"res", 5},
        {"dat", 1}, {"txt", 1}, {"prn", 1}, {"", 1},
    };
    for (const auto& [extension, code] : cases) EXPECT_EQ(fileTypeCodeOf(extension), code) << extension;
}

// The settings are stored again when anything kept between runs changed,
// and only then.
TEST(UserSettings, WhatIsStoredAgain) {
    // Every row is compared with this one unchanged set.
    const UserSettings stored = UserSettings::defaults("/data");
    const struct {
        const char* what;
        // Lambdas without captures convert to plain function pointers, so the table can hold a
        // change as data.
        void (*change)(UserSettings&);
        bool differ;
    } cases[] = {
        {"nothing", [](UserSettings&) {}, false},
        {"the grid's state", [](UserSettings& s) { s.grid_status = ST_OBSOLETE_GRID; }, false},
        {"the station name", [](UserSettings& s) { s.station_name = "PM45102"; }, false},
        {"both of them", [](UserSettings& s) { s.grid_status = ST_OK; s.station_name = "PM45102"; }, false},
        {"the parameter set", [](UserSettings& s) { s.Current = "AGD66 - GDA94 (N.T.)"; }, true},
        {"the grid", [](UserSettings& s) { s.DistortionGrid = "/grids/act.asc"; }, true},
        {"the output datum", [](UserSettings& s) { s.OutputDatum = MELTRO_GDA2020; }, true},
        {"the grid and its state", [](UserSettings& s) { s.DistortionGrid = "/grids/act.asc"; s.grid_status = ST_OK; },
         true},
    };
    for (const auto& c : cases) {
        // A fresh copy for each row keeps one change from leaking into the next.
        UserSettings now = stored;
        c.change(now);
        // The grid's state and the station name are left out of the comparison. The last row shows
        // that they do not hide a real change made along with them.
        EXPECT_EQ(storedSettingsDiffer(now, stored), c.differ) << c.what;
    }
}

// Only a.dat and b.DAT count, since the extension is compared without regard to case. Their sizes,
// 5 and 3 bytes, give the total of 8.
TEST(FileCount, CountsFilesOfOneTypeAndSkipsFolders) {
    meltro::test::TempDir dir;
    write_file(dir.path() / "a.dat", "12345");
    write_file(dir.path() / "b.DAT", "123");
    write_file(dir.path() / "c.csv", "1");
    // A folder whose name ends in the wanted extension, so the name alone cannot decide.
    std::filesystem::create_directory(dir.path() / "old.dat");
    FileCountRecord record;
    EXPECT_EQ(countFiles(dir.path().string(), "dat", record), 2);
    EXPECT_EQ(record.total_size, 8);
    // The names come without their folder, and the comparison also fixes their order.
    EXPECT_EQ(record.names, (std::vector<std::string>{"a.dat", "b.DAT"}));
}

TEST(FileChooser, FiltersInTheDialogsForm) {
    // The input is a run of label and pattern pairs separated by "|" and closed by "||". The
    // brackets in a label give way to ones made from the pattern, "*.*" becomes "*", and the stray
    // ";" after "*.out" is dropped.
    EXPECT_EQ(fileDialogFilters("Brelka Output Files (*.out)|*.out;|All Files(*.*)|*.*||"),
              (QStringList{"Brelka Output Files (*.out)", "All Files (*)"}));
    EXPECT_EQ(fileDialogFilters("NTv2 Binary Grid File (*.gsb)|*.gsb|NTv2 ASCII Grid File (*.asc)|*.asc||"),
              (QStringList{"NTv2 Binary Grid File (*.gsb)", "NTv2 ASCII Grid File (*.asc)"}));
    // A label without brackets gets them, and the patterns are separated by spaces instead of ";".
    EXPECT_EQ(fileDialogFilters("Points|*.csv;*.txt||"), (QStringList{"Points (*.csv *.txt)"}));
}

TEST(FileChooser, KeepsTheChoiceInItsState) {
    test::ensureApplication();
    FileChooserState state;
    ChooseFileRequest request;
    request.multiple = true;
    request.filter = "Points|*.csv||";
    {
        // The script answers in the user's place. Its block ends before the next one begins, so
        // the two choices do not mix.
        test::ScriptedUser user;
        user.files([](const FileDialogRequest& r) {
            EXPECT_TRUE(r.multiple);
            return QStringList{"/jobs/a.csv", "/jobs/b.txt"};
        });
        // Only the first file is returned; the full list is in the state.
        EXPECT_EQ(chooseFile(nullptr, state, request), "/jobs/a.csv");
    }
    EXPECT_EQ(state.count, 2);
    // The extension is that of the first file, although the second is a .txt.
    EXPECT_EQ(state.extension, "csv");
    EXPECT_EQ(state.files, (std::vector<std::string>{"/jobs/a.csv", "/jobs/b.txt"}));
    {
        test::ScriptedUser user;
        // An empty list stands for a cancelled dialog. The caller sees this only from the empty
        // return value, because the state still describes the earlier choice.
        user.files([](const FileDialogRequest&) { return QStringList{}; });
        EXPECT_EQ(chooseFile(nullptr, state, request), "");
    }
    EXPECT_EQ(state.count, 2);  // a cancelled choice changes nothing
}

// GoogleTest builds a new fixture object for each test, so every test gets its own xdg member.
class TextViewer : public ::testing::Test {
protected:
    void SetUp() override { test::ensureApplication(); }
    test::TempXdg xdg;
};

TEST_F(TextViewer, AMissingFileStartsNothingAndSaysNothing) {
    test::ScriptedUser user;
    // A missing file is reported by the result alone, so telling the user is left to the caller.
    EXPECT_EQ(viewTextFile(nullptr, xdg.file("missing.log")), ViewerResult::FileNotFound);
    EXPECT_TRUE(user.messages().empty());
}

TEST_F(TextViewer, ThePathReachesTheViewerAsOneArgument) {
    // A viewer that writes down the arguments it was given.
    const std::string viewer = xdg.file("viewer.sh");
    const std::string seen = xdg.file("seen.txt");
    // The script writes the argument count and then each argument, all followed by "|". It writes
    // to a .part file and renames it, so seen.txt appears only when complete and the wait below
    // cannot read half of it.
    write_file(viewer, "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"" + seen + ".part\"\nmv \"" + seen + ".part\" \"" + seen + "\"\n");
    // The script must be executable to be started as a program.
    std::filesystem::permissions(viewer, std::filesystem::perms::owner_all);
    setenv("BRELKA_VIEWER", viewer.c_str(), 1);
    // Blanks, ";" and "$( )" would split the name or run a command if the path passed through a
    // shell unquoted.
    const std::string path = xdg.file("job $(touch hacked); 12.log");
    write_file(path, "log");

    test::ScriptedUser user;
    EXPECT_EQ(viewTextFile(nullptr, path), ViewerResult::Started);
    // The viewer runs on its own; wait for what it writes.
    for (int i = 0; i < 1000 && !std::filesystem::exists(seen); ++i) QThread::msleep(10);
    // One argument gives "1|", the path and "|". The wait gives up after 1000 steps of 10 ms,
    // about 10 seconds, so a viewer that never writes fails here instead of hanging the test.
    EXPECT_EQ(read_file(seen), "1|" + path + "|");
    EXPECT_FALSE(std::filesystem::exists(xdg.file("hacked")));
}

// The viewer is named, and the file it was to show is not blamed.
TEST_F(TextViewer, AViewerThatCannotStartIsNamedInTheMessage) {
    setenv("BRELKA_VIEWER", "/nonexistent/viewer", 1);
    const std::string path = xdg.file("Brelka.log");
    write_file(path, "log");
    test::ScriptedUser user;
    // Unlike the missing file, a viewer that fails to start does bring up a message, so the script
    // needs an answer ready.
    user.answer(MessageAnswer::Ok);
    EXPECT_EQ(viewTextFile(nullptr, path), ViewerResult::NotStarted);
    // Must be an ASSERT, since the lines below index the first message.
    ASSERT_EQ(user.messages().size(), 1u);
    EXPECT_EQ(user.messages()[0].text, "Brelka could not start \"/nonexistent/viewer\" to show the file:\n" + path +
                                           "\n\nThe file is there: the program that shows text files is missing or "
                                           "cannot be run.\n");
    EXPECT_EQ(user.messages()[0].caption, "Brelka");
    EXPECT_EQ(user.messages()[0].icon, MessageIcon::Exclamation);
}

TEST(Help, EveryTopicOfTheProgramHasAPage) {
    test::ensureApplication();
    for (const char* page : {"TC_choose_coord_sys.htm", "TC_choose_grid.htm", "NTV2_view_grid_prop.htm",
                             "UI_options.htm", "IO_options.htm", "LF_options.htm", "TF_point_file.htm",
                             "TF_zone.htm", "TF_directories.htm", "TF_dir_create.htm", "TF_overview.htm",
                             "IO_station_naming.htm"}) {
        // A topic names the help file, then "::/html/" and the page.
        const QString topic = QStringLiteral("brelka.chm::/html/") + page;
        EXPECT_FALSE(helpPageResource(topic).isEmpty()) << page;
    }
    // A topic without a page still leads to one, while an unknown page gives an empty result.
    EXPECT_FALSE(helpPageResource("brelka.chm").isEmpty());
    EXPECT_TRUE(helpPageResource("brelka.chm::/html/nothing.htm").isEmpty());
}

TEST(Help, ContentsIndexAndSearchLeadToPages) {
    test::ensureApplication();
    // Every page in the contents links only to pages that exist.
    QStringList files;
    // All names are gathered before any link is checked, because a page may link to one that comes
    // later in the list.
    for (const HelpPage& page : helpPages()) files << page.file;
    // Without this, an empty list would let the loop below pass with nothing checked.
    EXPECT_GE(files.size(), 12);
    for (const HelpPage& page : helpPages()) {
        QFile file(":/help/html/" + page.file);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << page.file.toStdString();
        const QString html = QString::fromUtf8(file.readAll());
        static const QRegularExpression link(QStringLiteral("href=\"([^\"]+)\""));
        for (auto match = link.globalMatch(html); match.hasNext();) {
            // The whole link target is compared with the page names, so a link with an anchor or
            // to an outside address would fail here too.
            const QString target = match.next().captured(1);
            EXPECT_TRUE(files.contains(target)) << page.file.toStdString() << " links to " << target.toStdString();
        }
    }
    EXPECT_TRUE(searchHelp("zone boundary").contains("Map grids: AMG and MGA"));
    // An empty search finds nothing instead of matching every page.
    EXPECT_TRUE(searchHelp("").isEmpty());

    // The calls from here on act on one shared viewer, so their order matters. Opening the grid
    // page first shows that the contents call below really goes back to index.htm. The tabs are 0
    // for contents, 1 for index and 2 for search.
    openHelpTopic("brelka.chm::/html/TC_choose_grid.htm");
    EXPECT_EQ(HelpViewer::instance()->currentPage(), "TC_choose_grid.htm");
    showHelpIndex();
    EXPECT_EQ(HelpViewer::instance()->currentTab(), 1);
    showHelpSearch();
    EXPECT_EQ(HelpViewer::instance()->currentTab(), 2);
    showHelpContents();
    EXPECT_EQ(HelpViewer::instance()->currentPage(), "index.htm");
    EXPECT_EQ(HelpViewer::instance()->currentTab(), 0);
}

}  // namespace
}  // namespace brelka
