#include "shell/session_lock.h"

#include <QLockFile>
#include <QString>

#include <filesystem>
#include <system_error>

namespace brelka {

namespace {

// Far beyond any way of working; past it a copy takes the next number
// without a lock.
constexpr int kMostCopies = 99;

QString lockPath(const std::string& folder, int copy) {
    const std::string name = copy == 1 ? "Brelka.lock" : "Brelka-" + std::to_string(copy) + ".lock";
    return QString::fromStdString((std::filesystem::path(folder) / name).string());
}

}  // namespace

SessionLock::SessionLock(const std::string& folder) {
    if (folder.empty()) return;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (int copy = 1; copy <= kMostCopies; ++copy) {
        auto lock = std::make_unique<QLockFile>(lockPath(folder, copy));
        if (lock->tryLock(0)) {
            lock_ = std::move(lock);
            copy_ = copy;
            return;
        }
        // A folder that cannot hold a lock at all says nothing of other copies.
        if (lock->error() != QLockFile::LockFailedError) return;
    }
    copy_ = kMostCopies + 1;
}

SessionLock::~SessionLock() = default;

std::string fileOfCopy(const std::string& path, int copy) {
    if (copy <= 1 || path.empty()) return path;
    const std::filesystem::path file(path);
    return (file.parent_path() / (file.stem().string() + "-" + std::to_string(copy) + file.extension().string()))
        .string();
}

}  // namespace brelka
