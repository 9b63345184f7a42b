// One running copy of the program per output and log file. A second copy
// started while the first runs would replace the first's output file and
// then write into it with clashing point numbers: it is told that another
// copy runs, and keeps its results in files of its own.
#pragma once

#include <memory>
#include <string>

class QLockFile;

namespace brelka {

class SessionLock {
public:
    // Claims the first free copy number (1, 2, ...) in `folder`, the
    // program's data folder. A lock left by a copy that ended abnormally
    // does not count. Copy 1 when the folder cannot hold a lock: nothing
    // is known of other copies then.
    explicit SessionLock(const std::string& folder);
    ~SessionLock();
    SessionLock(const SessionLock&) = delete;
    SessionLock& operator=(const SessionLock&) = delete;

    int copy() const { return copy_; }

private:
    std::unique_ptr<QLockFile> lock_;
    int copy_ = 1;
};

// The file a copy other than the first uses instead of `path`:
// "Brelka.out" becomes "Brelka-2.out" for copy 2.
std::string fileOfCopy(const std::string& path, int copy);

}  // namespace brelka
