// The application-data folder and the files the program keeps in it. On this
// platform the data folder is the user's writable data location
// ($XDG_DATA_HOME, else ~/.local/share); paths use the native separator.
#pragma once

#include <optional>
#include <string>

namespace brelka {

// The data folder, or nothing when the platform cannot name it.
std::optional<std::string> applicationDataFolder();

// <data>/Halvik/Brelka/2.1 and the files in it; empty when `data` is empty.
std::string programFolder(const std::string& data);
std::string preferencesFilePath(const std::string& data);
std::string defaultOutputFilePath(const std::string& data);
std::string defaultLogFilePath(const std::string& data);

// The native separator between a folder and what it holds.
char pathSeparator();

bool fileExists(const std::string& path);    // a file or a folder of that name
bool folderExists(const std::string& path);
// Fails when the folder exists already or its parent does not.
bool createFolder(const std::string& path);

}  // namespace brelka
