// The registry store: the order in which values are read and written, what
// stops a load or a save, and the messages said on the way.
#include <gtest/gtest.h>

#include <QSettings>

#include "shell/registry.h"
#include "shell/registry_store.h"
#include "shell/settings_installer.h"
#include "support/app_test_support.h"

namespace brelka {
namespace {

class RegistryStore : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureApplication();
        prepareKey();
    }

    // Installs the key in the current XDG folders and gives it the values
    // below.
    void prepareKey() {
        keyFile = registryKeyFile(Hive::CurrentUser);
        ASSERT_TRUE(installSettingsKey(keyFile, xdg.dataHome()).ok);
        // Values unlike the defaults, so that a value read or not read shows.
        set("Application/CoordinateSystem/OutputProj", "1");
        set("Application/CoordinateSystem/OutputDMS", "2");
        set("Application/Custom/GeoPrecision", "4");
        set("Application/Custom/GridType", "asc");
        set("Application/Custom/HeaderInfo", "Job 12");
    }

    void set(const QString& path, const QVariant& value) {
        QSettings ini(QString::fromStdString(keyFile), QSettings::IniFormat);
        ini.setValue(path, value);
    }
    void remove(const QString& path) {
        QSettings ini(QString::fromStdString(keyFile), QSettings::IniFormat);
        ini.remove(path);
    }
    QVariant value(const QString& path) {
        QSettings ini(QString::fromStdString(keyFile), QSettings::IniFormat);
        return ini.value(path);
    }

    // A record no store would produce.
    static UserSettings untouched() {
        UserSettings s;
        s.OutputProj = s.OutputDMS = s.GeoPrecision = -77;
        s.GridType = s.HeaderInfo = "untouched";
        return s;
    }

    test::TempXdg xdg;
    std::string keyFile;
};

TEST_F(RegistryStore, LoadsEveryValue) {
    auto key = RegistryKey::openApplicationKey(KeyAccess::ReadWrite);
    ASSERT_TRUE(key);
    UserSettings s = untouched();
    test::ScriptedUser user;
    EXPECT_TRUE(loadFromRegistry(*key, s).empty());
    UserSettings expected = UserSettings::defaults(xdg.dataHome());
    expected.OutputProj = 1;
    expected.OutputDMS = 2;
    expected.GeoPrecision = 4;
    expected.GridType = "asc";
    expected.HeaderInfo = "Job 12";
    EXPECT_EQ(s, expected);
}

// A value that cannot be read or used falls back to its default on its own
// and is named for the start's one message; every other value is read. The
// output and log files and the grid may be left out (the machine-wide key
// leaves them out): they are the account's own, without a word.
TEST_F(RegistryStore, AValueThatCannotBeUsedFallsBackAloneAndIsNamed) {
    struct Case {
        const char* value;        // removed, or given `replacement`
        const char* replacement;  // "long": 600 letters
        const char* named;        // nullptr: nothing named
    };
    const Case cases[] = {
        {"Application/Custom/PromptOutputZone", nullptr, "PromptOutputZone"},
        {"Application/CoordinateSystem/OutputHP", nullptr, "OutputHP"},
        {"Application/Custom/MetPrecision", "-3", "MetPrecision"},
        {"Application/Custom/MetPrecision", "three", "MetPrecision"},
        {"Application/Custom/StartNumber", "-5", "StartNumber"},
        {"Application/Custom/StartNumber", "abc", "StartNumber"},
        {"Application/Custom/GridType", "", "GridType"},
        {"Application/Custom/AutoStationName", "", "AutoStationName"},
        {"Application/Custom/AutoStationName", "long", "AutoStationName"},
        {"Application/Custom/HeaderInfo", "long", "HeaderInfo"},
        {"Application/TransformationParameters/Current", nullptr, "Current"},
        {"Application/TransformationParameters/Current", "AGD66 - GDA94 (Atlantis)", "Current"},
        {"Application/FileLocations/LogFile", nullptr, nullptr},
        {"Application/FileLocations/LogFile", "", nullptr},
        {"Application/FileLocations/InteractiveOutput", nullptr, nullptr},
        {"Application/FileLocations/DistortionGrid", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " " + (c.replacement ? c.replacement : "(removed)"));
        test::TempXdg fresh;
        prepareKey();
        if (c.replacement == nullptr) remove(c.value);
        else if (std::string(c.replacement) == "long") set(c.value, QString(600, 'n'));
        else set(c.value, c.replacement);

        auto key = RegistryKey::openApplicationKey(KeyAccess::ReadWrite);
        ASSERT_TRUE(key);
        const UserSettings defaults = UserSettings::defaults(fresh.dataHome());
        UserSettings s = defaults;
        test::ScriptedUser user;  // the store itself says nothing
        const std::vector<std::string> named = loadFromRegistry(*key, s);
        EXPECT_EQ(named, c.named ? std::vector<std::string>{c.named} : std::vector<std::string>{});
        EXPECT_EQ(s.OutputProj, 1);
        EXPECT_EQ(s.OutputDMS, 2);
        EXPECT_EQ(s.GeoPrecision, 4);
        EXPECT_EQ(s.GridType, c.named && std::string(c.named) == "GridType" ? "gsb" : "asc");
        EXPECT_EQ(s.HeaderInfo, c.named && std::string(c.named) == "HeaderInfo" ? "" : "Job 12");
        if (std::string(c.value).ends_with("LogFile")) EXPECT_EQ(s.LogFile, defaults.LogFile);
        EXPECT_EQ(s.MetPrecision, defaults.MetPrecision);
        EXPECT_EQ(s.StartNumber, defaults.StartNumber);
        EXPECT_EQ(s.Current, defaults.Current);
        EXPECT_EQ(s.AutoStationName, defaults.AutoStationName);
    }
}

// The key store keeps texts of any length: a grid deep in folders comes back
// whole.
TEST_F(RegistryStore, ALongPathIsReadWhole) {
    const std::string grid = "/" + std::string(150, 'd') + "/" + std::string(150, 'e') + "/national.gsb";
    set("Application/FileLocations/DistortionGrid", QString::fromStdString(grid));
    auto key = RegistryKey::openApplicationKey(KeyAccess::ReadWrite);
    UserSettings s = UserSettings::defaults(xdg.dataHome());
    EXPECT_TRUE(loadFromRegistry(*key, s).empty());
    EXPECT_EQ(s.DistortionGrid, grid);
}

TEST_F(RegistryStore, AnEmptyHeaderIsAccepted) {
    set("Application/Custom/HeaderInfo", "");
    auto key = RegistryKey::openApplicationKey(KeyAccess::ReadWrite);
    UserSettings s = untouched();
    test::ScriptedUser user;
    EXPECT_TRUE(loadFromRegistry(*key, s).empty());
    EXPECT_EQ(s.HeaderInfo, "");
}

TEST_F(RegistryStore, SaveWritesEveryValueInItsSubKey) {
    auto key = RegistryKey::openApplicationKey(KeyAccess::ReadWrite);
    UserSettings s = UserSettings::defaults(xdg.dataHome());
    s.InputDMS = 1;
    s.AddSymbols = 0;
    s.DistortionGrid = "/grids/A66 National (13.09.01).gsb";
    s.HeaderInfo = "Job 12, stage 2";
    s.Current = "AGD66 - GDA94 (N.T.)";
    test::ScriptedUser user;
    ASSERT_TRUE(saveToRegistry(nullptr, *key, s));
    UserSettings back = untouched();
    EXPECT_TRUE(loadFromRegistry(*key, back).empty());
    EXPECT_EQ(back, s);
    EXPECT_EQ(value("Application/CoordinateSystem/InputDMS").toString(), "1");
    EXPECT_EQ(value("Application/Custom/AddSymbols").toString(), "0");
}

// A write to a sub-key that does not exist fails; the save stops there.
TEST_F(RegistryStore, SaveStopsAtTheFirstFailedWrite) {
    struct Case {
        const char* missingSubKey;
        const char* message;
        const char* writtenBefore;  // a value the save reached
        const char* notWrittenAfter;
    };
    const Case cases[] = {
        {"Application/Custom",
         "Unable to save information to system registry\n\nDWORD Key name: Application\\Custom  ",
         "Application/CoordinateSystem/OutputProj", "Application/CoordinateSystem/OutputDMS"},
        {"Application/FileLocations",
         "Unable to save information to system registry\n\nKey name: Application\\FileLocations  \n"
         "String Name: DistortionGrid",
         "Application/Custom/GridType", "Application/Custom/HeaderInfo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missingSubKey);
        test::TempXdg fresh;
        prepareKey();
        remove(c.missingSubKey);
        set(c.writtenBefore, "old");
        set(c.notWrittenAfter, "old");
        auto key = RegistryKey::openApplicationKey(KeyAccess::ReadWrite);
        UserSettings s = UserSettings::defaults(fresh.dataHome());
        s.OutputProj = 1;
        s.OutputDMS = 2;
        s.GridType = "asc";
        s.HeaderInfo = "new";
        test::ScriptedUser user;
        user.answer(MessageAnswer::Ok);
        EXPECT_FALSE(saveToRegistry(nullptr, *key, s));
        ASSERT_EQ(user.messages().size(), 1u);
        EXPECT_EQ(user.messages()[0].text, c.message);
        EXPECT_NE(value(c.writtenBefore).toString(), "old");
        EXPECT_EQ(value(c.notWrittenAfter).toString(), "old");
    }
}

TEST_F(RegistryStore, TheMachineWideKeyComesFirstWhenItCanBeWritten) {
    const std::string machine = registryKeyFile(Hive::MachineWide);
    ASSERT_EQ(machine.rfind(xdg.configDirs(), 0), 0u) << machine;
    ASSERT_TRUE(installSettingsKey(machine, xdg.dataHome()).ok);
    auto key = RegistryKey::openApplicationKey(KeyAccess::ReadWrite);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->file(), machine);
}

}  // namespace
}  // namespace brelka
