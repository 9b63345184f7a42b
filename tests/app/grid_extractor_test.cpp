// Finding the grid extraction program and starting it on the default grid.
#include <QElapsedTimer>

#include <filesystem>

#include "grid/grid_commands.h"
#include "grid/grid_extractor.h"
#include "shell/registry.h"
#include "support/main_window_fixture.h"

namespace brelka {
namespace {

namespace fs = std::filesystem;
using test::MainWindowTest;
using test::ScriptedUser;

// A stand-in for the extractor: it writes the number of its arguments and
// each argument on a line of "arguments.txt" beside itself.
std::string makeFakeExtractor(const fs::path& folder, bool executable = true) {
    fs::create_directories(folder);
    const fs::path program = folder / "pruvan";
    meltro::test::write_file(program,
                             "#!/bin/sh\n"
                             "here=$(dirname \"$0\")\n"
                             "printf '%s\\n' \"$#\" \"$@\" > \"$here/arguments.tmp\"\n"
                             "mv \"$here/arguments.tmp\" \"$here/arguments.txt\"\n");
    fs::permissions(program, executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
    return program.string();
}

// The extractor's settings key in a hive, as an installation writes it.
void writeExtractorKey(Hive hive, const std::string& path) {
    const std::string file = registryKeyFile(hive, kGridExtractorKey);
    ASSERT_FALSE(file.empty());
    fs::create_directories(fs::path(file).parent_path());
    meltro::test::write_file(file, "[General]\nPath=" + path + "\n");
}

class GridExtractorTest : public ::testing::Test {
protected:
    void SetUp() override { test::ensureApplication(); }
    test::TempXdg xdg;
    meltro::test::TempDir dir;
};

TEST_F(GridExtractorTest, TheKeyLivesBesideTheProgramsOwnKey) {
    EXPECT_EQ(registryKeyFile(Hive::CurrentUser, kGridExtractorKey), xdg.configHome() + "/Corvell/Grid Extractor.ini");
    EXPECT_EQ(registryKeyFile(Hive::MachineWide, kGridExtractorKey), xdg.configDirs() + "/Corvell/Grid Extractor.ini");
}

TEST_F(GridExtractorTest, IsLookedForBesideBrelkaThenThroughTheMachineKeyThenTheUsers) {
    const std::string besideBrelka = makeFakeExtractor(dir.path() / "bin");
    const std::string machine = makeFakeExtractor(dir.path() / "machine");
    const std::string user = makeFakeExtractor(dir.path() / "user");
    const std::string emptyFolder = (dir.path() / "empty").string();
    fs::create_directories(emptyFolder);

    EXPECT_EQ(locateGridExtractor(dir.file("bin")), besideBrelka);
    EXPECT_EQ(locateGridExtractor(emptyFolder), std::nullopt);  // no key either

    writeExtractorKey(Hive::CurrentUser, dir.file("user"));
    EXPECT_EQ(locateGridExtractor(emptyFolder), user);
    writeExtractorKey(Hive::MachineWide, dir.file("machine") + "/");
    EXPECT_EQ(locateGridExtractor(emptyFolder), machine);
    EXPECT_EQ(locateGridExtractor(dir.file("bin")), besideBrelka);
    // The value may also name the program itself.
    writeExtractorKey(Hive::MachineWide, user);
    EXPECT_EQ(locateGridExtractor(emptyFolder), user);
}

TEST_F(GridExtractorTest, NothingIsFoundWhereThereIsNoProgramToStart) {
    const std::string emptyFolder = (dir.path() / "empty").string();
    fs::create_directories(emptyFolder);
    makeFakeExtractor(dir.path() / "not executable", false);
    for (const std::string& value : {std::string(), emptyFolder, dir.file("not executable"),
                                     dir.file("not executable/pruvan"), dir.file("missing")}) {
        writeExtractorKey(Hive::CurrentUser, value);
        EXPECT_EQ(locateGridExtractor(dir.file("not executable")), std::nullopt) << value;
    }
}

class RunGridExtractorCommand : public MainWindowTest {
protected:
    meltro::test::TempDir dir;
};

TEST_F(RunGridExtractorCommand, StartsTheProgramOnTheDefaultGrid) {
    makeFakeExtractor(dir.path() / "extractor");
    writeExtractorKey(Hive::CurrentUser, dir.file("extractor"));
    // A name a shell would split and expand, and that starts like an option.
    settings.DistortionGrid = dir.file("-grid $(HOME) two words.gsb");
    ScriptedUser user;
    user.answer(MessageAnswer::Ok);  // the start-up finds no grid file there
    open();
    window->action(id::RunGridExtractor)->trigger();

    const fs::path arguments = dir.path() / "extractor" / "arguments.txt";
    QElapsedTimer waited;
    waited.start();
    while (!fs::exists(arguments) && waited.elapsed() < 10000) QTest::qWait(20);
    ASSERT_TRUE(fs::exists(arguments)) << "the extractor was not started";
    EXPECT_EQ(meltro::test::read_file(arguments), "1\n" + settings.DistortionGrid + "\n");
}

// Without the program the item is disabled from the start; should the
// program go while Brelka runs, the command says what is missing.
TEST_F(RunGridExtractorCommand, WithoutTheProgramTheItemIsDisabledAndTheCommandSaysWhy) {
    writeExtractorKey(Hive::CurrentUser, dir.file("nowhere"));
    ScriptedUser user;
    open();
    const std::string logBefore = logFile();
    EXPECT_FALSE(window->action(id::RunGridExtractor)->isEnabled());
    user.answer(MessageAnswer::Ok);
    GridCommandContext context{window.get(), window->settings()};
    runGridExtractor(context);
    ASSERT_EQ(user.messages().size(), 1u);
    EXPECT_EQ(user.messages()[0].caption, "Run Grid Extractor");
    EXPECT_EQ(user.messages()[0].icon, MessageIcon::Exclamation);
    EXPECT_NE(user.messages()[0].text.find("cannot find the grid extractor, pruvan"), std::string::npos)
        << user.messages()[0].text;
    EXPECT_EQ(logFile(), logBefore);

    // Once the program is where the key says, the item is there again.
    makeFakeExtractor(dir.path() / "extractor");
    writeExtractorKey(Hive::CurrentUser, dir.file("extractor"));
    window.reset();
    open();
    EXPECT_TRUE(window->action(id::RunGridExtractor)->isEnabled());
}

}  // namespace
}  // namespace brelka
