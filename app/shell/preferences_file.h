// The file store of the settings: Preferences.dat in the program's data
// folder, exactly 2004 bytes - 22 little-endian 32-bit integers, then seven
// zero-padded text fields of fixed width. The layout has no signature or
// version; other installations read the same bytes, so it never changes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/user_settings.h"

namespace brelka {

inline constexpr std::size_t kPreferencesFileSize = 2004;

std::array<unsigned char, kPreferencesFileSize> encodePreferences(const UserSettings& settings);

// Takes every field that lies wholly inside `bytes`; a field beyond the end
// of a short file keeps the value `settings` holds already.
void decodePreferences(const std::vector<unsigned char>& bytes, UserSettings& settings);

// Reads <data>/Halvik/Brelka/2.1/Preferences.dat. The record starts from the
// defaults, so whatever the file lacks comes out as a first run has it; the
// stored output and log paths are taken only when they still exist, the grid
// always (a grid on a drive not plugged in is reported at start, not
// forgotten). The stored names of the values put back to their defaults;
// none when the file cannot be read.
std::optional<std::vector<std::string>> loadFromFile(const std::string& dataFolder, UserSettings& settings);
// The same from `base` instead of the defaults (the machine-wide key's values).
std::optional<std::vector<std::string>> loadFromFile(const std::string& dataFolder, UserSettings& settings,
                                                     const UserSettings& base);
// Creates the missing folders and an empty Preferences.dat.
bool createSettingsFile(const std::string& dataFolder);
// The defaults, written to the file when the folder can be named.
void setDefaults(const std::string& dataFolder, UserSettings& settings);
bool saveToFile(const std::string& dataFolder, const UserSettings& settings);

}  // namespace brelka
