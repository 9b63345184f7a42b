// Start-up and shut-down: which store the run uses, the first run, and what
// reaches the store at exit. Also the installation's settings key.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <unistd.h>

#include "grid/parameter_sets.h"
#include "meltro.h"
#include "interactive/brelka_dlg.h"
#include "resources/string_table.h"
#include "shell/application_folder.h"
#include "interactive/brelka_app.h"
#include "shell/preferences_file.h"
#include "shell/registry.h"
#include "shell/session_lock.h"
#include "shell/settings_installer.h"
#include "support/app_test_support.h"
#include "support/synthetic_grid.h"

namespace brelka {
namespace {

using meltro::test::read_file;

// The defaults in the file layout, written out from the layout table.
std::string defaultPreferencesBytes(const std::string& data) {
    std::string bytes(2004, '\0');
    auto integer = [&](std::size_t offset, int32_t value) {
        for (int b = 0; b < 4; ++b) bytes[offset + b] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * b)) & 0xFF);
    };
    auto text = [&](std::size_t offset, const std::string& value) { bytes.replace(offset, value.size(), value); };
    integer(16, 1);  // OutputDatum GDA94
    integer(28, 1);  // PromptGridFile
    integer(40, 1);  // PosSouth
    integer(48, 1);  // AddPrefix
    integer(52, 1);  // AddStationName
    integer(56, 1);  // AutoNameAllStations
    integer(60, 1);  // AddSymbols
    integer(68, 7);  // GeoPrecision
    integer(72, 3);  // MetPrecision
    text(88, "First Order, Class A GPS");
    text(188, "gsb");
    text(192, "no_grid_specified");
    text(452, data + "/Halvik/Brelka/2.1/Brelka.out");
    text(712, data + "/Halvik/Brelka/2.1/Brelka.log");
    text(1972, "AGD84 - GDA94 (National)");
    return bytes;
}

// The main window's part in a whole run: 27° 30' S, 153° E typed as a user
// types it, Compute, and the window closed.
void computeOnePoint(QDialog& window) {
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        for (const auto& [id, text] : {std::pair{id::Input1, "27.3"}, {id::Input2, "153"}}) {
            auto* field = control<QLineEdit>(&window, id);
            field->setFocus();
            QCoreApplication::processEvents();
            field->selectAll();
            QTest::keyClicks(field, text);
        }
        QTest::mouseClick(control<QPushButton>(&window, id::Compute), Qt::LeftButton);
        window.reject();
}

class StartUp : public ::testing::Test {
protected:
    void SetUp() override { test::ensureApplication(); }
    test::TempXdg xdg;
};

TEST_F(StartUp, FirstRunWritesTheDefaultsByteForByte) {
    test::ScriptedUser user;
    const LoadedSettings loaded = CBrelkaApp::loadSettings();
    EXPECT_TRUE(loaded.notice.empty()) << loaded.notice;
    EXPECT_EQ(loaded.store, SettingsStore::File);
    const std::string file = xdg.dataHome() + "/Halvik/Brelka/2.1/Preferences.dat";
    ASSERT_TRUE(std::filesystem::is_regular_file(file));
    EXPECT_EQ(read_file(file), defaultPreferencesBytes(xdg.dataHome()));
    EXPECT_EQ(loaded.settings.InputDatum, 0);
    EXPECT_EQ(loaded.settings.OutputDatum, 1);
    EXPECT_EQ(loaded.settings.InputDMS, 0);
    EXPECT_EQ(loaded.settings.DistortionGrid, "no_grid_specified");
}

TEST_F(StartUp, MissingSubFoldersAreCreated) {
    std::filesystem::create_directories(xdg.dataHome() + "/Halvik");
    test::ScriptedUser user;
    CBrelkaApp::loadSettings();
    EXPECT_TRUE(std::filesystem::is_regular_file(preferencesFilePath(xdg.dataHome())));
}

TEST_F(StartUp, WithoutADataFolderTheUserIsToldAndTheDefaultsServe) {
    unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    const std::string savedHome = home ? home : "";
    unsetenv("HOME");
    const LoadedSettings loaded = CBrelkaApp::loadSettings();
    EXPECT_EQ(loaded.notice,
              "ERROR: Unable to load user settings.\n\n"
              "You may not have sufficient privileges to read from the system registry, or do not have "
              "write access to\n\nor you have not correctly installed Brelka 2.1 on your computer.\n\n"
              "Contact your local system administrator for assistance.");
    if (!savedHome.empty()) setenv("HOME", savedHome.c_str(), 1);
    EXPECT_EQ(loaded.settings, UserSettings::defaults(""));
}

TEST_F(StartUp, ADamagedPreferencesFileStartsWithDefaultsForTheDamagedFields) {
    xdg.makeProgramFolder();
    UserSettings stored = UserSettings::defaults(xdg.dataHome());
    stored.InputDMS = 7;
    stored.GeoPrecision = -2;
    stored.OutputDatum = 0;
    ASSERT_TRUE(saveToFile(xdg.dataHome(), stored));
    test::ScriptedUser user;
    const LoadedSettings loaded = CBrelkaApp::loadSettings();
    EXPECT_EQ(loaded.settings.InputDMS, 0);
    EXPECT_EQ(loaded.settings.GeoPrecision, 7);
    EXPECT_EQ(loaded.settings.OutputDatum, 0);
    EXPECT_EQ(loaded.repaired, (std::vector<std::string>{"InputDMS", "GeoPrecision"}));
    EXPECT_NE(loaded.notice.find("input angle format (Coordinate System)"), std::string::npos) << loaded.notice;
    EXPECT_NE(loaded.notice.find("geographic precision (Options, View)"), std::string::npos) << loaded.notice;
}

TEST_F(StartUp, AnInstalledKeyMakesTheRegistryTheStore) {
    ASSERT_TRUE(installSettingsKey(registryKeyFile(Hive::CurrentUser), xdg.dataHome()).ok);
    test::ScriptedUser user;
    const LoadedSettings loaded = CBrelkaApp::loadSettings();
    EXPECT_TRUE(loaded.notice.empty()) << loaded.notice;
    EXPECT_EQ(loaded.store, SettingsStore::Registry);
    EXPECT_EQ(loaded.settings, UserSettings::defaults(xdg.dataHome()));
    // No Preferences.dat with a key.
    EXPECT_FALSE(std::filesystem::exists(preferencesFilePath(xdg.dataHome())));

    UserSettings changed = loaded.settings;
    changed.OutputProj = 1;
    changed.Current = "AGD66 - GDA94 (A.C.T.)";
    CBrelkaApp::saveSettings(SettingsStore::Registry, changed);
    EXPECT_EQ(CBrelkaApp::loadSettings().settings, changed);
}

TEST_F(StartUp, OutOfRangeRegistryValuesGiveTheirDefaults) {
    ASSERT_TRUE(installSettingsKey(registryKeyFile(Hive::CurrentUser), xdg.dataHome()).ok);
    {
        QSettings ini(QString::fromStdString(registryKeyFile(Hive::CurrentUser)), QSettings::IniFormat);
        ini.setValue("Application/CoordinateSystem/OutputDMS", "7");
        ini.setValue("Application/Custom/MetPrecision", "12");
        ini.setValue("Application/Custom/StartNumber", "500");
    }
    test::ScriptedUser user;
    const LoadedSettings loaded = CBrelkaApp::loadSettings();
    EXPECT_EQ(loaded.repaired, (std::vector<std::string>{"OutputDMS", "MetPrecision"}));
    EXPECT_EQ(loaded.settings.OutputDMS, 0);
    EXPECT_EQ(loaded.settings.MetPrecision, 3);
    EXPECT_EQ(loaded.settings.StartNumber, 500);
}

// GDA2020 is datum 2 in both stores. A store written before there was a
// GDA2020 (datums 0 and 1 only) loads as it always did, and a datum beyond 2
// falls back to its default.
TEST_F(StartUp, BothStoresKeepGda2020AndOlderStoresLoadAsBefore) {
    xdg.makeProgramFolder();
    const std::string data = xdg.dataHome();
    test::ScriptedUser user;

    // The file store: an old file, then GDA2020 at the two datum offsets.
    meltro::test::write_file(preferencesFilePath(data), defaultPreferencesBytes(data));
    EXPECT_EQ(CBrelkaApp::loadSettings().settings, UserSettings::defaults(data));
    UserSettings gda2020 = UserSettings::defaults(data);
    gda2020.InputDatum = 2;
    gda2020.OutputDatum = 2;
    gda2020.OutputProj = 1;
    CBrelkaApp::saveSettings(SettingsStore::File, gda2020);
    std::string expected = defaultPreferencesBytes(data);
    expected[0] = 2;   // InputDatum
    expected[16] = 2;  // OutputDatum
    expected[20] = 1;  // OutputProj
    EXPECT_EQ(read_file(preferencesFilePath(data)), expected);
    EXPECT_EQ(CBrelkaApp::loadSettings().settings, gda2020);
    expected[16] = 3;  // no such datum
    meltro::test::write_file(preferencesFilePath(data), expected);
    const LoadedSettings damaged = CBrelkaApp::loadSettings();
    EXPECT_EQ(damaged.settings.InputDatum, 2);
    EXPECT_EQ(damaged.settings.OutputDatum, 1);

    // The registry store, from an installed key (datums 0 and 1).
    ASSERT_TRUE(installSettingsKey(registryKeyFile(Hive::CurrentUser), data).ok);
    EXPECT_EQ(CBrelkaApp::loadSettings().settings, UserSettings::defaults(data));
    CBrelkaApp::saveSettings(SettingsStore::Registry, gda2020);
    {
        auto key = RegistryKey::open(Hive::CurrentUser, KeyAccess::Read);
        ASSERT_TRUE(key);
        EXPECT_EQ(key->readInteger(sub_key::CoordinateSystem, "InputDatum"), 2);
        EXPECT_EQ(key->readInteger(sub_key::CoordinateSystem, "OutputDatum"), 2);
    }
    EXPECT_EQ(CBrelkaApp::loadSettings().settings, gda2020);
    {
        QSettings ini(QString::fromStdString(registryKeyFile(Hive::CurrentUser)), QSettings::IniFormat);
        ini.setValue("Application/CoordinateSystem/InputDatum", "3");
    }
    const LoadedSettings fallen = CBrelkaApp::loadSettings();
    EXPECT_EQ(fallen.repaired, std::vector<std::string>{"InputDatum"});
    EXPECT_EQ(fallen.settings.InputDatum, 0);
    EXPECT_EQ(fallen.settings.OutputDatum, 2);
}

// Whatever the store holds, the program reaches its main window after at
// most one message naming what was put back, and keeps the put-back values.
TEST_F(StartUp, StoredValuesThatCannotBeUsedNeverStopTheProgram) {
    struct Case {
        const char* value;
        const char* stored;  // nullptr: removed
        const char* label;
    };
    const Case cases[] = {
        {"Application/Custom/StartNumber", "-1", "Start at (Options, View)"},
        {"Application/Custom/StartNumber", "abc", "Start at (Options, View)"},
        {"Application/Custom/AutoStationName", "", "default station name (Options, Interactive Output)"},
        {"Application/Custom/GridType", nullptr, "distortion grid file type (Select Distortion Grid)"},
        {"Application/TransformationParameters/Current", "AGD66 - GDA94 (Atlantis)",
         "7-parameter set (Select Distortion Grid)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " = " + (c.stored ? c.stored : "(removed)"));
        test::TempXdg fresh;
        const std::string keyFile = registryKeyFile(Hive::CurrentUser);
        ASSERT_TRUE(installSettingsKey(keyFile, fresh.dataHome()).ok);
        {
            QSettings ini(QString::fromStdString(keyFile), QSettings::IniFormat);
            if (c.stored) ini.setValue(c.value, c.stored);
            else ini.remove(c.value);
            ini.setValue("Application/Custom/PromptGridFile", "0");  // no grid reminder
        }
        test::ScriptedUser user;
        user.answer(MessageAnswer::Ok).dialog([](QDialog& window) { window.reject(); });
        EXPECT_EQ(CBrelkaApp().run(), 0);
        ASSERT_EQ(user.messages().size(), 1u);
        EXPECT_NE(user.messages()[0].text.find(c.label), std::string::npos) << user.messages()[0].text;
        ASSERT_EQ(user.dialogsShown().size(), 1u);  // the main window
        // Stored again with its default: the next start says nothing.
        test::ScriptedUser again;
        again.dialog([](QDialog& window) { window.reject(); });
        EXPECT_EQ(CBrelkaApp().run(), 0);
        EXPECT_TRUE(again.messages().empty());
    }
}

// A settings key that can be read but not written is read; the user is told
// once that changes will not be kept, and no second store is made.
TEST_F(StartUp, AKeyThatCannotBeWrittenIsReadAndTheUserTold) {
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write a write-protected key";
    const std::string keyFile = registryKeyFile(Hive::CurrentUser);
    ASSERT_TRUE(installSettingsKey(keyFile, xdg.dataHome()).ok);
    {
        QSettings ini(QString::fromStdString(keyFile), QSettings::IniFormat);
        ini.setValue("Application/Custom/GeoPrecision", "4");
        ini.setValue("Application/Custom/PromptGridFile", "0");
    }
    std::filesystem::permissions(keyFile, std::filesystem::perms::owner_read);
    const std::string before = read_file(keyFile);
    test::ScriptedUser user;
    user.answer(MessageAnswer::Ok).dialog([](QDialog& window) {
        EXPECT_EQ(static_cast<CBrelkaDlg&>(window).settings().GeoPrecision, 4);
        window.reject();
    });
    EXPECT_EQ(CBrelkaApp().run(), 0);
    ASSERT_EQ(user.messages().size(), 1u);
    EXPECT_NE(user.messages()[0].text.find("can be read but not written"), std::string::npos);
    EXPECT_EQ(read_file(keyFile), before);
    EXPECT_FALSE(std::filesystem::exists(preferencesFilePath(xdg.dataHome())));
}

// A setting changed in a window is in the store before the program ends:
// nothing chosen is lost when the session ends abnormally.
TEST_F(StartUp, ChangedSettingsAreStoredAtOnce) {
    test::ScriptedUser user;
    user.dialog([](QDialog& reminder) { test::clickButton(reminder, id::Cancel); })  // "No"
        .dialog([&](QDialog& window) {
            static_cast<CBrelkaDlg&>(window).action(id::Options)->trigger();
            UserSettings stored;
            ASSERT_TRUE(loadFromFile(xdg.dataHome(), stored));
            EXPECT_EQ(stored.GeoPrecision, 3);
            window.reject();
        })
        .dialog([](QDialog& sheet) {
            auto* geo = control<QSpinBox>(&sheet, id::GeoPrecisionField);
            geo->setValue(3);
            test::clickButton(sheet, id::OK);
        });
    EXPECT_EQ(CBrelkaApp().run(), 0);
}

// An account's first start after a machine-wide installation: the shared
// key gives the defaults (here an administrator's grid), the account's own
// output and log are made in its own data folder, and the main window opens
// ready to compute with no message.
TEST_F(StartUp, AFirstStartAfterAMachineWideInstallationOpensReadyWithNoMessage) {
    const std::string machineKey = registryKeyFile(Hive::MachineWide);
    ASSERT_TRUE(installSettingsKey(machineKey, "", KeyScope::MachineWide).ok);
    const std::string grid = meltro::test::shared_grid("A66_National_13_09_01.gsb");
    {
        QSettings ini(QString::fromStdString(machineKey), QSettings::IniFormat);
        EXPECT_FALSE(ini.contains("Application/FileLocations/InteractiveOutput"));
        EXPECT_FALSE(ini.contains("Application/FileLocations/LogFile"));
        ini.setValue("Application/FileLocations/DistortionGrid", QString::fromStdString(grid));
    }
    std::filesystem::remove_all(xdg.dataHome());  // a new account without ~/.local/share
    test::ScriptedUser user;
    user.dialog([&](QDialog& window) {
        const UserSettings& s = static_cast<CBrelkaDlg&>(window).settings();
        EXPECT_EQ(s.grid_status, ST_OK);
        EXPECT_EQ(s.InteractiveOutput, defaultOutputFilePath(xdg.dataHome()));
        EXPECT_EQ(s.LogFile, defaultLogFilePath(xdg.dataHome()));
        window.reject();
    });
    EXPECT_EQ(CBrelkaApp().run(), 0);
    EXPECT_TRUE(user.messages().empty()) << user.messages()[0].text;
    EXPECT_TRUE(std::filesystem::is_regular_file(defaultOutputFilePath(xdg.dataHome())));
    EXPECT_TRUE(std::filesystem::is_regular_file(defaultLogFilePath(xdg.dataHome())));
    // Run by an account that may write the key (here, as the administrator
    // would), the session stores its settings there, but not its own files.
    QSettings after(QString::fromStdString(machineKey), QSettings::IniFormat);
    EXPECT_FALSE(after.contains("Application/FileLocations/InteractiveOutput"));
    EXPECT_FALSE(after.contains("Application/FileLocations/LogFile"));
}

// The points of a session outlive the next start: its output and log are
// kept beside the new ones under a dated name.
TEST_F(StartUp, EarlierResultsAreKeptBesideTheNewFiles) {
    {
        test::ScriptedUser user;
        user.dialog([](QDialog& reminder) { test::clickButton(reminder, id::Cancel); })
            .dialog(computeOnePoint)
            .answer(MessageAnswer::Ok);  // no grid: the 7-parameter set
        EXPECT_EQ(CBrelkaApp().run(), 0);
    }
    const std::string folder = programFolder(xdg.dataHome());
    const std::string firstOutput = read_file(folder + "/Brelka.out");
    const std::string firstLog = read_file(folder + "/Brelka.log");
    {
        test::ScriptedUser user;
        user.dialog([](QDialog& reminder) { test::clickButton(reminder, id::Cancel); })
            .dialog([](QDialog& window) { window.reject(); });
        EXPECT_EQ(CBrelkaApp().run(), 0);
    }
    std::vector<std::string> kept;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("Brelka-")) kept.push_back(entry.path().string());
    std::sort(kept.begin(), kept.end());
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_TRUE(kept[0].ends_with(".log"));
    EXPECT_EQ(read_file(kept[0]), firstLog);
    EXPECT_TRUE(kept[1].ends_with(".out"));
    EXPECT_EQ(read_file(kept[1]), firstOutput);
    // The new output holds no point of the earlier session.
    EXPECT_TRUE(read_file(folder + "/Brelka.out").ends_with(std::string(142, '_') + "\n"));
}

// A second copy started while the first runs is told so and keeps its own
// files; the first copy's output and log are not touched.
TEST_F(StartUp, ASecondCopyKeepsItsOwnFiles) {
    const std::string folder = programFolder(xdg.dataHome());
    const SessionLock firstCopy(folder);
    const std::string firstOutput = folder + "/Brelka.out";
    meltro::test::write_file(firstOutput, "the first copy's points\n");
    test::ScriptedUser user;
    user.message([](const Message& m) {
            EXPECT_TRUE(m.text.starts_with("Another copy of Brelka is running.")) << m.text;
            return MessageAnswer::Ok;
        })
        .dialog([](QDialog& reminder) { test::clickButton(reminder, id::Cancel); })
        .dialog([&](QDialog& window) {
            const UserSettings& s = static_cast<CBrelkaDlg&>(window).settings();
            EXPECT_EQ(s.InteractiveOutput, folder + "/Brelka-2.out");
            EXPECT_EQ(s.LogFile, folder + "/Brelka-2.log");
            window.reject();
        });
    EXPECT_EQ(CBrelkaApp().run(), 0);
    EXPECT_EQ(read_file(firstOutput), "the first copy's points\n");
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/Brelka-2.out"));
    // The store keeps the shared files, not the second copy's.
    UserSettings saved;
    ASSERT_TRUE(loadFromFile(xdg.dataHome(), saved));
    EXPECT_EQ(saved.InteractiveOutput, firstOutput);
}

TEST_F(StartUp, TheInstallationKeepsWhatIsThereAndAddsTheSixSets) {
    const std::string key = registryKeyFile(Hive::CurrentUser);
    const InstallResult first = installSettingsKey(key, xdg.dataHome());
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(first.kept, 0);
    {
        QSettings ini(QString::fromStdString(key), QSettings::IniFormat);
        ini.setValue("Application/Custom/GeoPrecision", "3");
    }
    const InstallResult again = installSettingsKey(key, xdg.dataHome());
    EXPECT_EQ(again.created, 0);
    EXPECT_EQ(again.kept, first.created);
    test::ScriptedUser user;
    EXPECT_EQ(CBrelkaApp::loadSettings().settings.GeoPrecision, 3);

    struct Expected {
        const char* name;
        DatumParameters p;
    };
    const Expected sets[] = {
        {"AGD84 - GDA94 (National)", {-117.763, -51.510, 139.061, -0.292, -0.443, -0.277, -0.191}},
        {"AGD66 - GDA94 (National)", {-117.808, -51.536, 137.784, -0.303, -0.446, -0.234, -0.290}},
        {"AGD66 - GDA94 (Victoria/NSW)", {-119.353, -48.301, 139.484, -0.415, -0.260, -0.437, -0.613}},
        {"AGD66 - GDA94 (A.C.T.)", {-129.193, -41.212, 130.730, -0.246, -0.374, -0.329, -2.955}},
        {"AGD66 - GDA94 (Tasmania)", {-120.271, -64.543, 161.632, -0.217, 0.067, 0.129, 2.499}},
        {"AGD66 - GDA94 (N.T.)", {-124.133, -42.003, 137.400, 0.008, -0.557, -0.178, -1.854}},
    };
    for (const Expected& e : sets) {
        SCOPED_TRACE(e.name);
        const DatumParameters p = lookUpParameterSet(nullptr, e.name);
        EXPECT_DOUBLE_EQ(p.dx, e.p.dx);
        EXPECT_DOUBLE_EQ(p.dy, e.p.dy);
        EXPECT_DOUBLE_EQ(p.dz, e.p.dz);
        EXPECT_DOUBLE_EQ(p.rx, e.p.rx);
        EXPECT_DOUBLE_EQ(p.ry, e.p.ry);
        EXPECT_DOUBLE_EQ(p.rz, e.p.rz);
        EXPECT_DOUBLE_EQ(p.scale, e.p.scale);
    }
    // A name not in the list reads the National AGD84 set.
    EXPECT_DOUBLE_EQ(lookUpParameterSet(nullptr, "AGD66 - GDA94 (Queensland)").dz, 139.061);
}

// Settings kept in Preferences.dat: no key holds the sets, and the published
// values built into the program serve without a word.
TEST_F(StartUp, WithoutAKeyTheParameterLookupUsesTheBuiltInSets) {
    test::ScriptedUser user;
    const DatumParameters tasmania = lookUpParameterSet(nullptr, "AGD66 - GDA94 (Tasmania)");
    EXPECT_DOUBLE_EQ(tasmania.dx, -120.271);
    EXPECT_DOUBLE_EQ(tasmania.ry, 0.067);
    EXPECT_DOUBLE_EQ(tasmania.scale, 2.499);
    const DatumParameters nt = lookUpParameterSet(nullptr, "AGD66 - GDA94 (N.T.)");
    EXPECT_DOUBLE_EQ(nt.rx, 0.008);
    EXPECT_DOUBLE_EQ(nt.scale, -1.854);
    // A name not in the list is the National AGD84 set, as with a key.
    EXPECT_DOUBLE_EQ(lookUpParameterSet(nullptr, "AGD66 - GDA94 (Queensland)").scale, -0.191);
    EXPECT_TRUE(user.messages().empty());
}

// A key that is present but lacks a value of the set is damaged: the user is
// told, and the National AGD84 set is used rather than a half-read one.
// A set with a value missing, or one that is not wholly a number, is not
// used half read (a damaged value was once taken as 0): the national AGD84
// set serves, with the message. Blanks and a "+" are a number still.
TEST_F(StartUp, AnIncompleteSetIsNotUsedHalfRead) {
    const struct {
        const char* stored;  // nullptr: removed
        bool used;
    } cases[] = {{nullptr, false}, {"abc", false}, {"0.129x", false}, {"", false}, {" +0.129 ", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(removed)");
        test::TempXdg fresh;
        ASSERT_TRUE(installSettingsKey(registryKeyFile(Hive::CurrentUser), fresh.dataHome()).ok);
        {
            QSettings ini(QString::fromStdString(registryKeyFile(Hive::CurrentUser)), QSettings::IniFormat);
            if (c.stored) ini.setValue("Application/TransformationParameters/TAS AGD66/RZ", c.stored);
            else ini.remove("Application/TransformationParameters/TAS AGD66/RZ");
        }
        test::ScriptedUser user;
        if (!c.used) user.answer(MessageAnswer::Ok);
        const DatumParameters p = lookUpParameterSet(nullptr, "AGD66 - GDA94 (Tasmania)");
        if (c.used) {
            EXPECT_EQ(p.rz, 0.129);
            EXPECT_EQ(p.dx, -120.271);
            EXPECT_TRUE(user.messages().empty());
            continue;
        }
        EXPECT_EQ(p.dx, -117.763);
        EXPECT_EQ(p.rz, -0.277);
        EXPECT_EQ(p.scale, -0.191);
        ASSERT_EQ(user.messages().size(), 1u);
        EXPECT_EQ(user.messages()[0].text,
                  "ERROR: Brelka could not read the required transformation parameters from the system registry.\n\n"
                  "Any transformations performed between AGD and GDA94 requiring a 7-Parameter Transformation \n"
                  "will be performed using the National AGD84 - GDA94 parameters.");
    }
}

// The installation writes a key whose log and output paths point into a
// data folder nobody has made yet: the first run makes it, and a point
// computed by hand reaches both files.
TEST_F(StartUp, AFirstRunAfterTheInstallationWritesTheOutputAndTheLog) {
    ASSERT_TRUE(installSettingsKey(registryKeyFile(Hive::CurrentUser), xdg.dataHome()).ok);
    const std::string folder = programFolder(xdg.dataHome());
    ASSERT_FALSE(std::filesystem::exists(folder));
    test::ScriptedUser user;
    user.dialog([](QDialog& reminder) { test::clickButton(reminder, id::Cancel); })  // "No"
        .dialog(computeOnePoint)
        .answer(MessageAnswer::Ok);  // no grid yet: the 7-parameter set
    EXPECT_EQ(CBrelkaApp().run(), 0);
    EXPECT_EQ(user.messages().size(), 1u);

    const std::string output = read_file(folder + "/Brelka.out");
    EXPECT_EQ(output.rfind("///////////            Brelka Interactive Output File", 0), 0u);
    const std::string rule = std::string(142, '_') + "\n";
    const std::size_t records = output.find(rule);
    ASSERT_NE(records, std::string::npos);
    const std::string record = output.substr(records + rule.size());
    EXPECT_EQ(record.substr(9, 34), "   27 30 00.00000  153 00 00.00000") << record;
    EXPECT_TRUE(record.ends_with("---- " "  ----\n")) << record;
    EXPECT_EQ(std::count(record.begin(), record.end(), '\n'), 1);

    const std::string log = read_file(folder + "/Brelka.log");
    EXPECT_NE(log.find("Distortion Grid:    no_grid_specified \nNOTE: A default grid file has not been selected.\n"),
              std::string::npos) << log;
    EXPECT_TRUE(log.ends_with(">> 7-Parameter Transformation performed.\n\n")) << log;
}

// The whole run with the file store: the reminder's check box and a file
// chosen with "New Output File" reach the store as they should.
TEST_F(StartUp, ARunSavesTheSettingsButNotTheFileChosenForThisRun) {
    const std::string chosen = xdg.file("site visit.out");
    test::ScriptedUser user;
    user.dialog([](QDialog& reminder) {
            control<QCheckBox>(&reminder, id::DoNotRemind)->setChecked(true);
            test::clickButton(reminder, id::Cancel);  // "No"
        })
        .dialog([](QDialog& window) {
            static_cast<CBrelkaDlg&>(window).action(id::NewOutputFile)->trigger();
            window.reject();
        })
        .files([&](const FileDialogRequest& request) {
            EXPECT_EQ(request.title, "Select the new output file...");
            return QStringList{QString::fromStdString(chosen)};
        });
    EXPECT_EQ(CBrelkaApp().run(), 0);
    EXPECT_TRUE(std::filesystem::exists(chosen));

    UserSettings saved;
    ASSERT_TRUE(loadFromFile(xdg.dataHome(), saved));
    EXPECT_EQ(saved.PromptGridFile, 0);
    EXPECT_EQ(saved.InteractiveOutput, defaultOutputFilePath(xdg.dataHome()));
}

}  // namespace
}  // namespace brelka
