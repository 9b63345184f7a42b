/*
 * Starts the session's log and output file without losing the previous ones. Each start reads the
 * head of the old file, asks a test whether anything follows the opening lines, and renames the
 * file to a dated name if so. Only then is the new heading written, because writing first would
 * destroy what the test looks for. When the rename fails, the heading is appended to the old file.
 */
#include "interactive/session_files.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "shell/output_file_header.h"
#include "shell/written_files.h"

namespace brelka {

namespace fs = std::filesystem;

namespace {

// The start of a file: enough for the output's heading and the log's start
// lines (a header of 500 characters and the grid's description), without
// reading a long log whole.
constexpr std::size_t kHeadBytes = 8192;

std::string headOf(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::string head(kHeadBytes, '\0');
    // A file shorter than the buffer ends the read early, and gcount then gives the true length. A
    // file that cannot be opened yields an empty head, which both tests below count as results if
    // its size is above 0.
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(file.gcount()));
    return head;
}

std::time_t lastWritten(const fs::path& path) {
    std::error_code error;
    const auto written = fs::last_write_time(path, error);
    if (error) return std::time(nullptr);
    return std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(std::chrono::file_clock::to_sys(written)));
}

}  // namespace

std::string setAsideName(const std::string& path, std::time_t when) {
    const fs::path original(path);
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string stem = original.stem().string() + "-" + stamp;
    const std::string extension = original.extension().string();
    fs::path candidate = original.parent_path() / (stem + extension);
    // The name must be free, because a rename on POSIX systems silently replaces an existing file.
    for (int n = 2; fs::exists(candidate); ++n)
        candidate = original.parent_path() / (stem + "-" + std::to_string(n) + extension);
    return candidate.string();
}

bool outputHoldsResults(const std::string& head, std::uintmax_t size) {
    const std::string rule = std::string(142, '_') + "\n";
    const std::size_t at = head.find(rule);
    if (at == std::string::npos) return size > 0;
    // With the rule at offset 600, the heading ends at 600 + 143 = 743: a file of 743 bytes holds
    // no record, one of 744 does.
    return size > at + rule.size();
}

bool logHoldsResults(const std::string& head, std::uintmax_t size) {
    // The start's own lines end with the 7-parameter set's and a blank line.
    const std::string last = "Transformation Parameters:";
    const std::size_t at = head.find(last);
    if (at == std::string::npos) return size > 0;
    // The search starts at the parameter line, so blank lines inside the user's header are not
    // taken for the end of the start's own lines.
    const std::size_t end = head.find("\n\n", at);
    if (end == std::string::npos) return size > 0;
    return size > end + 2;
}

SetAside setAsidePreviousSession(const std::string& path,
                                 bool (*holdsResults)(const std::string& head, std::uintmax_t size)) {
    SetAside result;
    std::error_code error;
    const fs::path file(path);
    if (path.empty() || !fs::is_regular_file(file, error)) return result;
    const std::uintmax_t size = fs::file_size(file, error);
    if (error || !holdsResults(headOf(file), size)) return result;
    const std::string aside = setAsideName(path, lastWritten(file));
    fs::rename(file, aside, error);
    if (error) {
        result.failed = true;
        return result;
    }
    result.keptAs = aside;
    return result;
}

std::string logHeading(const std::string& headerInfo) {
    return headerInfo.size() < 498 ? headerInfo + "\n\n" : headerInfo;
}

void beginSessionLog(const UserSettings& settings) {
    const SetAside previous = setAsidePreviousSession(settings.LogFile, logHoldsResults);
    // A log that could not be moved still holds results, so it is opened for appending; otherwise
    // "w" starts it afresh.
    writeTextFile(settings.LogFile, previous.failed ? "a" : "w", logHeading(settings.HeaderInfo));
}

void beginSessionOutput(const std::string& outputPath) {
    const SetAside previous = setAsidePreviousSession(outputPath, outputHoldsResults);
    if (previous.failed) writeTextFile(outputPath, "a", outputColumnHeading());
    else writeOutputHeader(outputPath);
}

}  // namespace brelka
