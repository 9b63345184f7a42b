/*
 * Passes texts to the library's writer and remembers, for each path, why its last write failed.
 * writeTextFile is the one function that changes this memory: a success erases the path's entry, a
 * failure stores the reason and shows a message box if none was shown since the last success.
 * writeFailure and reportWriteFailure only look entries up, so they know of no write made by
 * another route.
 */
#include "shell/written_files.h"

#include <QApplication>
#include <QWidget>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>

#include "meltro.h"
#include "shell/message_service.h"
#include "shell/path_helpers.h"

namespace brelka {

namespace {

struct FailureState {
    std::string reason;
    bool told = false;
};

// The paths whose last write failed. Written on the user-interface thread
// only: workers write their logs through the library itself.
std::map<std::string, FailureState>& failures() {
    static std::map<std::string, FailureState> paths;
    return paths;
}

QWidget* messageOwner() {
    // A modal dialog goes first, because it blocks the window behind it. The result is null when
    // no window of the application is active.
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    return QApplication::activeWindow();
}

}  // namespace

std::optional<std::string> makeFolderOf(const std::string& path) {
    const std::string folder = folderOf(path);
    if (folder.empty()) return std::nullopt;
    std::error_code error;
    const std::filesystem::path native(folder);
    if (std::filesystem::is_directory(native, error)) return std::nullopt;
    if (std::filesystem::exists(native, error))
        return "The folder " + folder + " could not be created: a file of that name is in the way.";
    std::filesystem::create_directories(native, error);
    if (!error && std::filesystem::is_directory(native, error)) return std::nullopt;
    // The calls reported no error, yet there is no folder. A code is filled in so that the message
    // does not quote the text for success.
    if (!error) error = std::make_error_code(std::errc::not_a_directory);
    return "The folder " + folder + " could not be created: " + error.message() + ".";
}

bool writeTextFile(const std::string& path, const char* mode, const std::string& text) {
    // No path at all: the settings could not name the data folder, which the
    // start-up has told the user already.
    if (path.empty()) return false;
    std::optional<std::string> reason = makeFolderOf(path);
    // Cleared so that a value left over from making the folder is not taken for the writer's.
    errno = 0;
    if (MELTRO_PrintLogFile(path.c_str(), mode, text.c_str()) == 1) {
        failures().erase(path);
        return true;
    }
    // A folder that could not be made is the earlier cause, so its reason is kept and errno is not
    // consulted.
    if (!reason) {
        const int error = errno;
        reason = error != 0 ? std::string(std::strerror(error)) + "." : std::string("The file could not be opened.");
    }
    // A new path gets an entry with told false. Later failures refresh the reason but stay silent.
    FailureState& failure = failures()[path];
    failure.reason = *reason;
    if (!failure.told) {
        failure.told = true;
        MessageService::show(messageOwner(), writeFailureMessage(path, failure.reason), "Brelka",
                             MessageIcon::Exclamation);
    }
    return false;
}

std::optional<std::string> writeFailure(const std::string& path) {
    const auto found = failures().find(path);
    if (found == failures().end()) return std::nullopt;
    return found->second.reason;
}

std::string writeFailureMessage(const std::string& path, const std::string& reason) {
    return "Brelka could not write to the following file:\n" + path + "\n\n" + reason +
           "\n\nWhat is written to it is lost until the file can be written again. This message is not "
           "repeated for each point.";
}

bool reportWriteFailure(QWidget* owner, const std::string& path) {
    const std::optional<std::string> reason = writeFailure(path);
    if (!reason) return false;
    // Shown whatever told says, and told is left unchanged.
    MessageService::show(owner, writeFailureMessage(path, *reason), "Brelka", MessageIcon::Exclamation);
    return true;
}

}  // namespace brelka
