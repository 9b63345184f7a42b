/*
 * Cuts paths at the last separator or dot and compares extensions and files; apart from sameFile,
 * the functions work on the text alone and do not look at the disk.
 */
#include "shell/path_helpers.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "same_file.h"
#include "shell/application_folder.h"

namespace brelka {

std::string folderOf(const std::string& path) {
    const std::size_t separator = path.rfind(pathSeparator());
    return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

std::string extensionOf(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

std::string fileNameOf(const std::string& path) {
    const std::size_t separator = path.rfind(pathSeparator());
    return separator == std::string::npos ? std::string() : path.substr(separator + 1);
}

// The dot is sought in the file name only, so one in a folder's name does not count, and the last
// one is used: with "kif", "/d/a.b.csv" gives "a.b.kif" and "/d/points" gives "points.kif".
std::string fileNameOf(const std::string& path, const std::string& newExtension) {
    std::string name = fileNameOf(path);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot + 1);
    else name += '.';
    return name + newExtension;
}

bool equalsIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // tolower is defined only for unsigned char values and EOF, and a plain char above 127 may
        // be negative.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// Expects the extension without its dot, as extensionOf gives it: "CSV" gives 2, but ".csv" gives
// 1.
int fileTypeCodeOf(const std::string& extension) {
    if (equalsIgnoringCase(extension, "csv")) return kCsv;
    if (equalsIgnoringCase(extension, "kif")) return kKif;
    if (equalsIgnoringCase(extension, "man")) return kMan;
    if (equalsIgnoringCase(extension, "res")) return kRes;
    return kFormattedText;
}

bool sameFile(const std::string& a, const std::string& b) { return meltro::common::same_file(a, b); }

}  // namespace brelka
