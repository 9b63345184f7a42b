/*
 * Finds the user's data folder from the environment and builds the paths of the program's own
 * files beneath it. Callers first ask applicationDataFolder, then pass its result to the path
 * builders, which put strings together without touching the disk. Paths travel as UTF-8 strings;
 * the environment's local encoding is converted once, on the way in.
 */
#include "shell/application_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <cstdlib>

namespace brelka {

namespace {

// Decodes UTF-8 despite its name; the values from getenv go through fromLocal8Bit instead.
QString fromLocal(const std::string& path) { return QString::fromStdString(path); }

// An empty folder gives an empty path, not one that starts at the root, such as
// /Halvik/Brelka/2.1.
std::string join(const std::string& folder, const char* rest) {
    if (folder.empty()) return {};
    std::string path = folder;
    path += pathSeparator();
    path += rest;
    return path;
}

std::string nativeRelative(const char* relative) {
    return QDir::toNativeSeparators(QString::fromLatin1(relative)).toStdString();
}

}  // namespace

char pathSeparator() { return QDir::separator().toLatin1(); }

std::optional<std::string> applicationDataFolder() {
    // An XDG base folder must be absolute; a relative value is ignored.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // An unset, empty or relative value falls through to HOME. cleanPath drops a trailing slash
    // that join would otherwise double: /srv/data/ becomes /srv/data.
    if (dataHome != nullptr && dataHome[0] != '\0' && QDir::isAbsolutePath(QString::fromLocal8Bit(dataHome)))
        return QDir::toNativeSeparators(QDir::cleanPath(QString::fromLocal8Bit(dataHome))).toStdString();
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0' && QDir::isAbsolutePath(QString::fromLocal8Bit(home)))
        return QDir::toNativeSeparators(QDir::cleanPath(QString::fromLocal8Bit(home) + "/.local/share"))
            .toStdString();
    return std::nullopt;
}

std::string programFolder(const std::string& data) {
    return join(data, nativeRelative("Halvik/Brelka/2.1").c_str());
}

std::string preferencesFilePath(const std::string& data) {
    return join(data, nativeRelative("Halvik/Brelka/2.1/Preferences.dat").c_str());
}

std::string defaultOutputFilePath(const std::string& data) {
    return join(data, nativeRelative("Halvik/Brelka/2.1/Brelka.out").c_str());
}

std::string defaultLogFilePath(const std::string& data) {
    return join(data, nativeRelative("Halvik/Brelka/2.1/Brelka.log").c_str());
}

bool fileExists(const std::string& path) {
    return !path.empty() && QFileInfo::exists(fromLocal(path));
}

bool folderExists(const std::string& path) {
    return !path.empty() && QFileInfo(fromLocal(path)).isDir();
}

bool createFolder(const std::string& path) {
    // fileExists matches plain files too, so a file of that name also stops the call before mkdir.
    if (path.empty() || fileExists(path)) return false;
    return QDir().mkdir(fromLocal(path));
}

}  // namespace brelka
