// Preferences.dat: the 2004-byte layout, text widths, and what a short,
// unreadable or damaged file gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "shell/application_folder.h"
#include "shell/preferences_file.h"
#include "shell/settings_repair.h"
#include "support/app_test_support.h"

namespace brelka {
namespace {

using meltro::test::read_file;
using meltro::test::write_file;

// The length is passed explicitly because the layout is full of zero bytes; building the string
// from the pointer alone would stop at the first one. As a string, the encoded file can be cut
// with substr and compared field by field.
std::string bytesOf(const std::array<unsigned char, kPreferencesFileSize>& bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Rebuilds a stored integer lowest byte first, whatever the byte order of the machine running the
// test. Each char goes through unsigned char before widening, since a negative char such as 0xFE
// would otherwise spread ones over the higher bytes. FE FF FF FF gives 0xFFFFFFFE, which is -2 as
// int32_t. There is no bounds check: offset + 3 must lie inside the string.
int32_t integerAt(const std::string& bytes, std::size_t offset) {
    uint32_t u = 0;
    for (int b = 0; b < 4; ++b) u |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[offset + b])) << (8 * b);
    return static_cast<int32_t>(u);
}

TEST(PreferencesLayout, EveryIntegerSitsAtItsOffset) {
    UserSettings s;
    int32_t next = 1000;
    // Distinct values, so a field at the wrong offset shows.
    const std::pair<int32_t UserSettings::*, std::size_t> offsets[] = {
        {&UserSettings::InputDatum, 0},        {&UserSettings::InputProj, 4},
        {&UserSettings::InputDMS, 8},          {&UserSettings::InputHP, 12},
        {&UserSettings::OutputDatum, 16},      {&UserSettings::OutputProj, 20},
        {&UserSettings::PromptOutputZone, 24}, {&UserSettings::PromptGridFile, 28},
        {&UserSettings::OutputDMS, 32},        {&UserSettings::OutputHP, 36},
        {&UserSettings::PosSouth, 40},         {&UserSettings::AddPFileHeader, 44},
        {&UserSettings::AddPrefix, 48},        {&UserSettings::AddStationName, 52},
        {&UserSettings::AutoNameAllStations, 56}, {&UserSettings::AddSymbols, 60},
        {&UserSettings::AutoIncrement, 64},    {&UserSettings::GeoPrecision, 68},
        {&UserSettings::MetPrecision, 72},     {&UserSettings::OnStartOutput, 76},
        {&UserSettings::ShowPtNum, 80},        {&UserSettings::StartNumber, 84},
    };
    // The 22 fields get 1000 to 1021 in table order. StartNumber, the last, is then overwritten
    // with -2, which keeps the values distinct and adds a negative one.
    for (const auto& [member, offset] : offsets) s.*member = next++;
    s.StartNumber = -2;
    const std::string bytes = bytesOf(encodePreferences(s));
    // A fatal check, because integerAt indexes the string without testing its length.
    ASSERT_EQ(bytes.size(), 2004u);
    for (const auto& [member, offset] : offsets)
        EXPECT_EQ(integerAt(bytes, offset), s.*member) << "at offset " << offset;
    // Little-endian two's complement.
    EXPECT_EQ(bytes.substr(84, 4), std::string("\xFE\xFF\xFF\xFF", 4));
}

TEST(PreferencesLayout, TextsAreZeroPaddedToTheirWidthsAndCut) {
    struct Case {
        std::string UserSettings::*member;
        std::size_t offset;
        std::size_t width;
    };
    // The fields lie end to end, so each offset plus its width is the next offset: 88 + 100 = 188,
    // 188 + 4 = 192, and so on to 1972 + 32 = 2004, the end of the file. Changing one width moves
    // everything after it.
    const Case cases[] = {
        {&UserSettings::AutoStationName, 88, 100}, {&UserSettings::GridType, 188, 4},
        {&UserSettings::DistortionGrid, 192, 260}, {&UserSettings::InteractiveOutput, 452, 260},
        {&UserSettings::LogFile, 712, 260},        {&UserSettings::HeaderInfo, 972, 1000},
        {&UserSettings::Current, 1972, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        UserSettings s;
        // Exactly the width: no terminator, and it comes back whole.
        s.*c.member = std::string(c.width, 'x');
        std::string bytes = bytesOf(encodePreferences(s));
        EXPECT_EQ(bytes.substr(c.offset, c.width), std::string(c.width, 'x'));
        UserSettings back;
        decodePreferences(std::vector<unsigned char>(bytes.begin(), bytes.end()), back);
        EXPECT_EQ(back.*c.member, std::string(c.width, 'x'));
        // One more: cut to the width.
        s.*c.member = std::string(c.width + 1, 'y');
        bytes = bytesOf(encodePreferences(s));
        // back still holds the x's of the first decode, so finding y's also shows that decoding
        // replaces old text. For AutoStationName, 101 characters go in and 100 come back.
        decodePreferences(std::vector<unsigned char>(bytes.begin(), bytes.end()), back);
        EXPECT_EQ(back.*c.member, std::string(c.width, 'y'));
        // Shorter: zero bytes up to the width.
        s.*c.member = "ab";
        bytes = bytesOf(encodePreferences(s));
        // The subtraction needs a width of at least 2; the narrowest field, GridType, has 4 and
        // gives "ab" and two zeros.
        EXPECT_EQ(bytes.substr(c.offset, c.width), "ab" + std::string(c.width - 2, '\0'));
    }
}

TEST(PreferencesLayout, GridTypeFillsItsFieldWithTheTerminatingZero) {
    for (const char* type : {"gsb", "asc"}) {
        UserSettings s;
        s.GridType = type;
        const std::string bytes = bytesOf(encodePreferences(s));
        // Appending the char '\0' really adds a fourth byte, so three letters and a zero are
        // compared with the full four-byte field.
        EXPECT_EQ(bytes.substr(188, 4), std::string(type) + '\0');
    }
}

TEST(PreferencesLayout, EveryFieldSurvivesEncodeAndDecode) {
    UserSettings s = UserSettings::defaults("/data");
    s.InputDatum = 1;
    s.InputProj = 1;
    s.InputDMS = 2;
    s.OutputDMS = 1;
    s.GeoPrecision = 2;
    s.MetPrecision = 5;
    s.StartNumber = 12345;
    s.AutoStationName = "Trig 4412";
    s.HeaderInfo = "Job 77\nSurveyor: P. Nguyen";
    s.Current = "AGD66 - GDA94 (Tasmania)";
    const auto bytes = encodePreferences(s);
    // Starts from a plain UserSettings, not from defaults("/data"), so the folder-dependent values
    // can only match s if decoding brings them over. The texts in s have to fit their widths, or
    // the cut would make the two sides differ.
    UserSettings back;
    decodePreferences(std::vector<unsigned char>(bytes.begin(), bytes.end()), back);
    EXPECT_EQ(back, s);
}

// The file's values pass the same checks as the key's.
TEST(PreferencesDamage, OutOfRangeIntegersGiveTheirDefaults) {
    UserSettings stored = UserSettings::defaults("/data");
    stored.InputDMS = 7;       // no such angle format
    stored.GeoPrecision = -1;  // no negative precision
    stored.MetPrecision = 9;
    stored.OutputDatum = 3;    // AGD, GDA94 and GDA2020 are 0 to 2
    stored.PosSouth = 0;       // in range: kept
    stored.StartNumber = -40;  // the next start would stop on it
    const auto bytes = encodePreferences(stored);
    UserSettings read = UserSettings::defaults("/data");
    decodePreferences(std::vector<unsigned char>(bytes.begin(), bytes.end()), read);
    const UserSettings d = UserSettings::defaults("/data");
    // Decoding lets the bad numbers through, and repairSettings then corrects read in place and
    // returns the names of the fields it changed. It must therefore run before the checks below.
    // The names come in layout order (offsets 8, 16, 68, 72, 84), not in the order they were
    // spoiled above, and PosSouth is absent because 0 is acceptable.
    EXPECT_EQ(repairSettings(read, d),
              (std::vector<std::string>{"InputDMS", "OutputDatum", "GeoPrecision", "MetPrecision", "StartNumber"}));
    EXPECT_EQ(read.InputDMS, d.InputDMS);
    EXPECT_EQ(read.GeoPrecision, d.GeoPrecision);
    EXPECT_EQ(read.MetPrecision, d.MetPrecision);
    EXPECT_EQ(read.OutputDatum, d.OutputDatum);
    EXPECT_EQ(read.PosSouth, 0);
    EXPECT_EQ(read.StartNumber, 0);
}

TEST(PreferencesDamage, AShortFileGivesDefaultsForWhatItLacks) {
    UserSettings stored = UserSettings::defaults("/data");
    stored.InputDatum = 1;
    stored.OutputDatum = 0;
    stored.GeoPrecision = 2;  // at offset 68, beyond the cut
    stored.AutoStationName = "Peg 12";
    const auto full = encodePreferences(stored);
    // Cut inside the eighth integer: seven integers are whole.
    const std::vector<unsigned char> shortFile(full.begin(), full.begin() + 30);
    // Filled with defaults before decoding, since decodePreferences is given no data folder to
    // derive them from. The 30 bytes hold the integers at offsets 0 to 24 and only two of the four
    // bytes at offset 28.
    UserSettings read = UserSettings::defaults("/data");
    decodePreferences(shortFile, read);
    EXPECT_EQ(read.InputDatum, 1);
    EXPECT_EQ(read.OutputDatum, 0);
    EXPECT_EQ(read.PromptGridFile, 1);  // offset 28, cut: default
    // 7 is the default; the 2 that was stored lies past the cut.
    EXPECT_EQ(read.GeoPrecision, 7);
    EXPECT_EQ(read.AutoStationName, "First Order, Class A GPS");
}

// Members are initialised in declaration order, so xdg must stand before data, whose initialiser
// calls it. GoogleTest builds a new fixture object for each test, so no test sees another's xdg.
class PreferencesFile : public ::testing::Test {
protected:
    test::TempXdg xdg;
    std::string data = xdg.dataHome();
};

// The output and log give way to their defaults when they are gone; a grid
// that is gone (a drive not plugged in) is kept, for the start to report.
TEST_F(PreferencesFile, StoredFilesAreTakenOnlyWhileTheyExistAndTheGridAlways) {
    xdg.makeProgramFolder();
    const std::string grid = xdg.file("national.gsb");
    const std::string output = xdg.file("job.out");
    const std::string log = xdg.file("job.log");
    // One byte of content is enough: loading accepts these files because they exist, without
    // needing a real grid.
    for (const std::string& f : {grid, output, log}) write_file(f, "x");
    UserSettings stored = UserSettings::defaults(data);
    stored.DistortionGrid = grid;
    stored.InteractiveOutput = output;
    stored.LogFile = log;
    ASSERT_TRUE(saveToFile(data, stored));

    UserSettings read;
    ASSERT_TRUE(loadFromFile(data, read));
    EXPECT_EQ(read.DistortionGrid, grid);
    EXPECT_EQ(read.InteractiveOutput, output);
    EXPECT_EQ(read.LogFile, log);

    for (const std::string& f : {grid, output, log}) std::filesystem::remove(f);
    // The preferences file itself is unchanged and still names all three paths. read also holds
    // them from the first load, so the output and log defaults below must have been written over
    // the old values.
    ASSERT_TRUE(loadFromFile(data, read));
    EXPECT_EQ(read.DistortionGrid, grid);
    EXPECT_EQ(read.InteractiveOutput, defaultOutputFilePath(data));
    EXPECT_EQ(read.LogFile, defaultLogFilePath(data));
}

TEST_F(PreferencesFile, AnUnreadableFileGivesTheDefaults) {
    xdg.makeProgramFolder();
    // A folder where the file should be cannot be read as one.
    std::filesystem::create_directory(preferencesFilePath(data));
    UserSettings read;
    // A value that is not the default, planted to show that a failed read resets the caller's
    // settings instead of leaving them as they were.
    read.InputDMS = 99;
    loadFromFile(data, read);
    EXPECT_EQ(read, UserSettings::defaults(data));
}

TEST_F(PreferencesFile, SaveWritesExactly2004Bytes) {
    xdg.makeProgramFolder();
    UserSettings s = UserSettings::defaults(data);
    // HeaderInfo has 1000 bytes in the layout, so 4000 of these characters are dropped and the
    // file does not grow.
    s.HeaderInfo = std::string(5000, 'h');  // far beyond its field
    ASSERT_TRUE(saveToFile(data, s));
    EXPECT_EQ(read_file(preferencesFilePath(data)).size(), 2004u);
}

}  // namespace
}  // namespace brelka
