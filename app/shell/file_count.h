// Counting the files of one type in a folder (the folder transformation
// sizes its progress by them).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace brelka {

struct FileCountRecord {
    int count = 0;
    int64_t total_size = 0;
    std::vector<std::string> names;  // file names, without the folder
};

// Adds the files of `folder` whose names match "*.<extension>" to `record`;
// folders whose names match are skipped. Returns the new count.
int countFiles(const std::string& folder, const std::string& extension, FileCountRecord& record);

}  // namespace brelka
