/*
 * Refuses a path for the interactive output or the log when it would land on another file of the
 * session, giving back the message to show, or nothing when the path may be used. sameFile makes
 * those checks, so two spellings of one path count as one file; an existing output file is also
 * judged by how it begins.
 */
#include "shell/output_file_choice.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "shell/output_file_header.h"
#include "shell/path_helpers.h"

namespace brelka {

namespace fs = std::filesystem;

bool isInteractiveOutputFile(const std::string& path) {
    const std::string header = outputFileHeader();
    // Up to the line that carries the date.
    const std::string start = header.substr(0, header.find("Created:"));
    // A missing file reads 0 bytes and a shorter one fewer than asked for, so the count test gives
    // false for both.
    std::ifstream file(path, std::ios::binary);
    std::string head(start.size(), '\0');
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    return file.gcount() == static_cast<std::streamsize>(start.size()) && head == start;
}

std::optional<std::string> outputFileProblem(const std::string& candidate, const std::string& logFile,
                                             const std::string& gridFile) {
    if (sameFile(candidate, logFile))
        return candidate + "\nis the log file. Choose another file for the interactive output.";
    if (sameFile(candidate, gridFile))
        return candidate + "\nis the distortion grid. Choose another file for the interactive output.";
    std::error_code error;
    // A missing or empty file passes without being read. file_size returns the largest value when
    // it fails, which is above 0, so error is tested after it.
    if (fs::is_regular_file(candidate, error) && fs::file_size(candidate, error) > 0 && !error &&
        !isInteractiveOutputFile(candidate))
        return candidate +
               "\nis not a Brelka output file, and it would be replaced. Choose another file for the "
               "interactive output.";
    return std::nullopt;
}

std::optional<std::string> logFileProblem(const std::string& candidate, const std::string& outputFile,
                                          const std::string& gridFile) {
    if (sameFile(candidate, outputFile))
        return candidate + "\nis the interactive output file. Choose another file for the log.";
    if (sameFile(candidate, gridFile)) return candidate + "\nis the distortion grid. Choose another file for the log.";
    return std::nullopt;
}

}  // namespace brelka
