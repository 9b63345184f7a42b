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
    ASSERT_TRUE(loadFromRegistry(nullptr, *key, s));
    UserSettings expected = UserSettings::defaults(xdg.dataHome());
    expected.OutputProj = 1;
    expected.OutputDMS = 2;
    expected.GeoPrecision = 4;
    expected.GridType = "asc";
    expected.HeaderInfo = "Job 12";
    EXPECT_EQ(s, expected);
}

// A value that cannot be read stops the load there: what was read before it
// is in the record, what comes after is not.
TEST_F(RegistryStore, LoadStopsAtTheFirstUnreadableValue) {
    struct Case {
        const char* value;      // removed, or given `replacement`
        const char* replacement;
        const char* message;    // nullptr: no message
        bool outputProjRead, outputDmsRead, geoPrecisionRead, gridTypeRead, headerRead;
    };
    const Case cases[] = {
        // OutputProj comes before the Custom values PromptOutputZone and
        // PromptGridFile, which come before OutputDMS.
        {"Application/Custom/PromptOutputZone", nullptr,
         "ERROR: Unable to retrieve information from system registry\n\nDWORD Key name: Application\\Custom",
         true, false, false, false, false},
        {"Application/CoordinateSystem/OutputHP", nullptr,
         "ERROR: Unable to retrieve information from system registry\n\nDWORD Key name: "
         "Application\\CoordinateSystem",
         true, true, false, false, false},
        {"Application/Custom/MetPrecision", "-3", nullptr, true, true, true, false, false},
        {"Application/Custom/MetPrecision", "three", 
         "ERROR: Unable to retrieve information from system registry\n\nDWORD Key name: Application\\Custom",
         true, true, true, false, false},
        {"Application/Custom/GridType", "", nullptr, true, true, true, false, false},
        {"Application/FileLocations/LogFile", nullptr,
         "ERROR: Unable to retrieve information from system registry\n\nString Name: LogFile",
         true, true, true, true, false},
        {"Application/FileLocations/LogFile", "", nullptr, true, true, true, true, false},
        // 260 characters do not fit the 260-byte buffer with its zero.
        {"Application/Custom/AutoStationName", "260",
         "ERROR: Unable to retrieve information from system registry\n\nString Name: AutoStationName",
         true, true, true, false, false},
        {"Application/TransformationParameters/Current", nullptr,
         "ERROR: Unable to retrieve information from system registry\n\nString Name: Current",
         true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " " + (c.replacement ? c.replacement : "(removed)"));
        test::TempXdg fresh;
        prepareKey();
        if (c.replacement == nullptr) remove(c.value);
        else if (std::string(c.replacement) == "260") set(c.value, QString(260, 'n'));
        else set(c.value, c.replacement);

        auto key = RegistryKey::openApplicationKey(KeyAccess::ReadWrite);
        ASSERT_TRUE(key);
        UserSettings s = untouched();
        {
            test::ScriptedUser user;
            if (c.message) user.answer(MessageAnswer::Ok);
            EXPECT_FALSE(loadFromRegistry(nullptr, *key, s));
            if (c.message) {
                ASSERT_EQ(user.messages().size(), 1u);
                EXPECT_EQ(user.messages()[0].text, c.message);
            }
        }
        EXPECT_EQ(s.OutputProj == 1, c.outputProjRead);
        EXPECT_EQ(s.OutputDMS == 2, c.outputDmsRead);
        EXPECT_EQ(s.GeoPrecision == 4, c.geoPrecisionRead);
        EXPECT_EQ(s.GridType == "asc", c.gridTypeRead);
        EXPECT_EQ(s.HeaderInfo == "Job 12", c.headerRead);
    }
}

TEST_F(RegistryStore, AnEmptyHeaderIsAccepted) {
    set("Application/Custom/HeaderInfo", "");
    auto key = RegistryKey::openApplicationKey(KeyAccess::ReadWrite);
    UserSettings s = untouched();
    test::ScriptedUser user;
    EXPECT_TRUE(loadFromRegistry(nullptr, *key, s));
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
    ASSERT_TRUE(loadFromRegistry(nullptr, *key, back));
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
