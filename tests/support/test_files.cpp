/*
 * Supplies tests with scratch folders, whole-file reads and writes, data paths and line splitting.
 * The roots of the grids and fixtures are macros that the build must define. Only the grid lookup
 * checks that its file exists.
 */
#include "support/test_files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace meltro::test {

TempDir::TempDir() {
    // The counter separates folders within one process, the process id those of parallel runs.
    static std::atomic<unsigned> counter{0};
    std::random_device random;
    const auto base = std::filesystem::temp_directory_path();
    for (;;) {
        path_ = base / ("meltro-test-" + std::to_string(::getpid()) + "-" +
                        std::to_string(counter++) + "-" + std::to_string(random()));
        // False means the folder already exists, so another name is tried; other errors throw and
        // end the loop.
        if (std::filesystem::create_directory(path_)) break;
    }
}

TempDir::~TempDir() {
    // With an error code the removal reports failure without a filesystem exception, which must
    // not leave a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string read_file(const std::filesystem::path& path) {
    // Binary mode keeps line ends as stored; a file that cannot be opened reads as empty.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

void write_file(const std::filesystem::path& path, const std::string& contents) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << contents;
}

std::string shared_grid(const std::string& name) {
    const std::filesystem::path path = std::filesystem::path(MELTRO_SHARED_GRIDS_DIR) / name;
    if (!std::filesystem::exists(path)) {
        ADD_FAILURE() << "The real grid " << path
                      << " is missing: the shared grids folder must sit beside the project.";
        throw std::runtime_error("missing real grid " + path.string());
    }
    return path.string();
}

std::string fixture(const std::string& relative) {
    return (std::filesystem::path(MELTRO_FIXTURES_DIR) / relative).string();
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        // Splits at the newline alone: a carriage return before it stays in the line. "a\n\nb"
        // gives three lines, "a\n" just one.
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace meltro::test
