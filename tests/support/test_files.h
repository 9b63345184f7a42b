// Helpers shared by the tests: temporary folders, whole-file reads and the
// real national grids.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace meltro::test {

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // A path inside the folder, as a string (the library takes C strings).
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::string& contents);

// The lines of a text, without their line ends.
std::vector<std::string> lines_of(const std::string& text);

// The path of a real grid in the shared grids folder. Fails the calling test
// (and throws) when the file is missing, so that such a test never passes
// silently without its data.
std::string shared_grid(const std::string& name);

// A hand-made file under tests/fixtures.
std::string fixture(const std::string& relative);

}  // namespace meltro::test
