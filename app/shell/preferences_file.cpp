/*
 * Turns the settings record into the fixed bytes of Preferences.dat and back, and keeps that file
 * on disk. Two tables of member pointers drive both directions, so encoding and decoding share one
 * layout. Loading goes from a base record through the stored bytes and repairSettings to a check
 * that the output and log files exist. Saving writes the whole record but makes no folders, so on
 * a new account createSettingsFile has to come first.
 */
#include "shell/preferences_file.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "shell/application_folder.h"
#include "shell/path_helpers.h"
#include "shell/settings_repair.h"

namespace brelka {

namespace {

// The integers in file order.
constexpr int32_t UserSettings::*kIntegers[] = {
    &UserSettings::InputDatum,       &UserSettings::InputProj,
    &UserSettings::InputDMS,         &UserSettings::InputHP,
    &UserSettings::OutputDatum,      &UserSettings::OutputProj,
    &UserSettings::PromptOutputZone, &UserSettings::PromptGridFile,
    &UserSettings::OutputDMS,        &UserSettings::OutputHP,
    &UserSettings::PosSouth,         &UserSettings::AddPFileHeader,
    &UserSettings::AddPrefix,        &UserSettings::AddStationName,
    &UserSettings::AutoNameAllStations, &UserSettings::AddSymbols,
    &UserSettings::AutoIncrement,    &UserSettings::GeoPrecision,
    &UserSettings::MetPrecision,     &UserSettings::OnStartOutput,
    &UserSettings::ShowPtNum,        &UserSettings::StartNumber,
};
constexpr std::size_t kIntegerCount = std::size(kIntegers);
// The first text field starts at byte 88 = 22 * 4, so one more integer would run into it.
static_assert(kIntegerCount == 22);

struct TextField {
    std::string UserSettings::*member;
    std::size_t offset;
    std::size_t width;
};
constexpr TextField kTexts[] = {
    {&UserSettings::AutoStationName, 88, field_width::AutoStationName},
    {&UserSettings::GridType, 188, field_width::GridType},
    {&UserSettings::DistortionGrid, 192, field_width::Path},
    {&UserSettings::InteractiveOutput, 452, field_width::Path},
    {&UserSettings::LogFile, 712, field_width::Path},
    {&UserSettings::HeaderInfo, 972, field_width::HeaderInfo},
    {&UserSettings::Current, 1972, field_width::Current},
};
// The last field starts at 1972 and must end at 2004, which holds its width to 32 bytes.
static_assert(kTexts[6].offset + kTexts[6].width == kPreferencesFileSize);

}  // namespace

std::array<unsigned char, kPreferencesFileSize> encodePreferences(const UserSettings& settings) {
    // Zeroed, because the copies below leave the rest of each text field untouched and the reader
    // ends a text at the first zero.
    std::array<unsigned char, kPreferencesFileSize> bytes{};
    for (std::size_t i = 0; i < kIntegerCount; ++i) {
        // Unsigned, so the shifts act on the plain bit pattern: 258 is stored as 02 01 00 00 and
        // -1 as FF FF FF FF.
        const auto value = static_cast<uint32_t>(settings.*kIntegers[i]);
        for (std::size_t b = 0; b < 4; ++b)
            bytes[i * 4 + b] = static_cast<unsigned char>((value >> (8 * b)) & 0xFFu);
    }
    for (const TextField& field : kTexts) {
        const std::string& text = settings.*field.member;
        // A longer text is cut at the field's width; one that fills the field has no zero after
        // it, which decodePreferences allows for.
        std::memcpy(bytes.data() + field.offset, text.data(), std::min(text.size(), field.width));
    }
    return bytes;
}

void decodePreferences(const std::vector<unsigned char>& bytes, UserSettings& settings) {
    UserSettings read = settings;
    // Only whole integers count: 10 bytes give the first two, and the last 2 bytes are ignored.
    for (std::size_t i = 0; i < kIntegerCount && (i + 1) * 4 <= bytes.size(); ++i) {
        uint32_t value = 0;
        for (std::size_t b = 0; b < 4; ++b) value |= static_cast<uint32_t>(bytes[i * 4 + b]) << (8 * b);
        read.*kIntegers[i] = static_cast<int32_t>(value);
    }
    for (const TextField& field : kTexts) {
        // The fields stand in rising order of offset, so once one does not fit, the later ones
        // cannot either.
        if (field.offset + field.width > bytes.size()) break;
        const auto* begin = reinterpret_cast<const char*>(bytes.data() + field.offset);
        const auto* end = static_cast<const char*>(std::memchr(begin, '\0', field.width));
        read.*field.member = std::string(begin, end != nullptr ? end : begin + field.width);
    }
    settings = read;
}

std::optional<std::vector<std::string>> loadFromFile(const std::string& dataFolder, UserSettings& settings) {
    return loadFromFile(dataFolder, settings, UserSettings::defaults(dataFolder));
}

std::optional<std::vector<std::string>> loadFromFile(const std::string& dataFolder, UserSettings& settings,
                                                     const UserSettings& base) {
    const UserSettings start = base;
    // Done before the file is opened, so a caller that gets nullopt still has the base record.
    settings = start;
    std::ifstream file(preferencesFilePath(dataFolder), std::ios::binary);
    if (!file) return std::nullopt;
    std::vector<unsigned char> bytes(kPreferencesFileSize);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A short file sets eof and fail but not bad, so it goes on to be decoded.
    if (file.bad()) return std::nullopt;
    // Cut to what was read; otherwise the fields a short file lacks would decode as zeros and
    // empty texts instead of keeping the base. The empty file that createSettingsFile leaves thus
    // takes nothing from disk.
    bytes.resize(static_cast<std::size_t>(file.gcount()));

    UserSettings stored = settings;
    decodePreferences(bytes, stored);
    // A value the program cannot use keeps what the start held.
    const std::vector<std::string> repaired = repairSettings(stored, start);
    const std::string output = stored.InteractiveOutput;
    const std::string log = stored.LogFile;
    settings = stored;
    // A stored output or log that no longer exists gives way to its default.
    settings.InteractiveOutput = fileExists(output) ? output : defaultOutputFilePath(dataFolder);
    // Both defaults come from the data folder, not from the base, and the change is not named in
    // the returned list.
    settings.LogFile = fileExists(log) ? log : defaultLogFilePath(dataFolder);
    return repaired;
}

bool createSettingsFile(const std::string& dataFolder) {
    if (dataFolder.empty()) return false;
    // A new account may have no data folder at all yet: every parent is made.
    const std::string version = programFolder(dataFolder);
    if (!folderExists(version)) {
        std::error_code error;
        // The error is not looked at here: a folder that could not be made shows as a failed open
        // below.
        std::filesystem::create_directories(version, error);
    }
    std::ofstream file(preferencesFilePath(dataFolder), std::ios::binary | std::ios::trunc);
    return static_cast<bool>(file);
}

void setDefaults(const std::string& dataFolder, UserSettings& settings) {
    settings = UserSettings::defaults(dataFolder);
    if (!dataFolder.empty()) saveToFile(dataFolder, settings);
}

bool saveToFile(const std::string& dataFolder, const UserSettings& settings) {
    if (dataFolder.empty()) return false;
    std::ofstream file(preferencesFilePath(dataFolder), std::ios::binary | std::ios::trunc);
    if (!file) return false;
    const auto bytes = encodePreferences(settings);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Flushed here so that a write failing only when the buffer goes out, as on a full disk, still
    // gives false; the destructor could not report it.
    return static_cast<bool>(file.flush());
}

}  // namespace brelka
