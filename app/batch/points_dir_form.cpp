/*
 * Holds the decisions of a folder run as functions that take plain values and return plain values,
 * so they can be used without a window. An index into the input type list leads to the output
 * types on offer and to the controls that may be used; a file name and its relative folder lead to
 * the output path. FolderProgress is the one part with state: during() previews a position inside
 * the current file, while fileDone() moves the byte total on for the next one. The remaining
 * functions check the log's location before a run and word its prompts and log entries.
 */
#include "batch/points_dir_form.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "batch/points_file_form.h"
#include "file_types.h"
#include "shell/application_folder.h"
#include "shell/path_helpers.h"
#include "shell/text_format.h"

namespace brelka {

// The order matters: folderEnables() tests positions 4 to 6, which are "kif", "man" and "res"
// here, so a type inserted earlier would shift that rule onto the wrong entries.
const std::vector<std::string>& folderInputTypes() {
    static const std::vector<std::string> types{"dat", "txt", "prn", "csv", "kif", "man", "res"};
    return types;
}

// Index -1, a list box's value for no selection, gives an empty string like any other index
// outside the list.
std::string folderInputType(int index) {
    const auto& types = folderInputTypes();
    return index >= 0 && index < static_cast<int>(types.size()) ? types[static_cast<std::size_t>(index)]
                                                                 : std::string();
}

FolderOutputTypes folderOutputTypes(int inputIndex) {
    // The tool's list; the input's own type is the one proposed.
    const std::string input = folderInputType(inputIndex);
    FolderOutputTypes list{meltro::common::output_types_for(input), 0};
    const auto own = std::find(list.types.begin(), list.types.end(), input);
    // When the input type is not among the output types, the selection stays at 0, the first
    // entry.
    if (own != list.types.end()) list.selected = static_cast<int>(own - list.types.begin());
    return list;
}

FolderEnables folderEnables(const UserSettings& s, int inputIndex, const std::string& outputType) {
    const bool sourceOutput = outputType == "kif" || outputType == "man" || outputType == "res";
    FolderEnables e;
    // Indexes 4 to 6 have no input format to choose: "csv" at 3 can enable it, "kif" at 4 cannot.
    // The projection and DMS settings must allow it as well.
    e.inputFormat = s.InputProj == 0 && s.InputDMS != 2 && (inputIndex < 4 || inputIndex > 6);
    e.outputFormat = s.OutputProj == 0 && s.OutputDMS != 2 && !sourceOutput;
    e.header = !sourceOutput;
    return e;
}

std::string folderOutputPath(const std::string& outputFolder, const std::string& relative,
                             const std::string& fileName, bool same, bool subfolders,
                             const std::string& outputType) {
    std::string name = fileName;
    // Only the last extension is replaced: "a.b.dat" becomes "a.b.csv" for "csv". A name whose
    // extension already matches apart from case keeps its spelling, so "A.DAT" stays "A.DAT" for
    // "dat".
    if (!equalsIgnoringCase(extensionOf(name), outputType)) {
        const std::size_t dot = name.rfind('.');
        name = (dot == std::string::npos ? name : name.substr(0, dot)) + "." + outputType;
    }
    const char separator = pathSeparator();
    // `relative` brings its own leading separator, so it is appended directly: "/out" and "/north"
    // give "/out/north".
    const std::string folder = subfolders ? outputFolder + relative : outputFolder;
    // Without the "_", a file that keeps its type would be written over its own input: "/in/a.dat"
    // goes to "/in/_a.dat" instead.
    return same ? format("%s%c_%s", folder.c_str(), separator, name.c_str())
                : format("%s%c%s", folder.c_str(), separator, name.c_str());
}

bool sameFolder(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    // stat follows links, so a link and its target compare equal. If either path cannot be read,
    // as with an output folder not yet created, the answer is false.
    if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return false;
    return S_ISDIR(first.st_mode) && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::optional<std::string> logAmongInputsProblem(const std::string& log, const std::string& inputFolder,
                                                 const std::string& inputType, bool subfolders) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (log.empty() || !fs::is_regular_file(log, error)) return std::nullopt;
    if (!equalsIgnoringCase(extensionOf(log), inputType)) return std::nullopt;
    // The log's own folder, links resolved, against the input folder and,
    // with subfolders, every folder above it.
    fs::path folder = fs::canonical(log, error).parent_path();
    // canonical() reports failure through `error`, so the folder derived from its result is used
    // only after this test.
    if (error) return std::nullopt;
    for (;;) {
        if (sameFolder(folder.string(), inputFolder))
            return format("The transformation log is one of the files to transform:\n%s\n\n"
                          "Choose another log file in the Options before transforming this folder.",
                          log.c_str());
        // The root is its own parent, which ends the climb. With subfolders, a log in /d/in/a is
        // compared at /d/in/a, then matches the input folder /d/in; without them only the log's
        // own folder is tried.
        if (!subfolders || folder == folder.parent_path()) return std::nullopt;
        folder = folder.parent_path();
    }
}

std::string createFolderMessage(const std::string& path) {
    return "The folder  \"" + path + "\"  could not be found.\n\nWould you like to create it?";
}

int FolderProgress::positionAt(int64_t bytes) {
    // Nothing counted (every file empty): the bar keeps its position.
    if (bytesFound_ <= 0) return shown_;
    // Multiplying before dividing keeps the fraction: 300 of 1200 bytes gives 30000 / 1200 = 25.
    // The clamp holds the result within 100 even if files grew after they were counted.
    const int64_t percent = std::clamp<int64_t>(bytes, 0, bytesFound_) * 100 / bytesFound_;
    shown_ = std::max(shown_, static_cast<int>(percent));
    return shown_;
}

// Leaves bytesDone_ alone, so it can be called repeatedly for one file. With 1000 bytes found, 400
// done and an offset of 100 in a 200-byte file, the position is 50.
int FolderProgress::during(int64_t fileSize, int32_t offset) {
    const int64_t inFile = std::clamp<int64_t>(offset, 0, std::max<int64_t>(fileSize, 0));
    return positionAt(bytesDone_ + inFile);
}

// Call once for each file. The whole size is added whatever offset was last reported, so the next
// file starts from the right total.
int FolderProgress::fileDone(int64_t fileSize) {
    bytesDone_ += std::max<int64_t>(fileSize, 0);
    return positionAt(bytesDone_);
}

std::string folderBeginningLogText(const std::string& inputFolder) {
    return format("Beginning folder transformation...\nInput folder:   %s\n", inputFolder.c_str());
}

std::string subFolderLogText(const std::string& relative) {
    return "\nSub folder:     .." + relative + "\n";
}

std::string folderFileLogText(const std::string& fileName) {
    // Padding "File:" to 16 columns lines the name up with the values after "Input folder:" and
    // "Sub folder:".
    return format("\n%-16s..%c%s\n", "File:", pathSeparator(), fileName.c_str());
}

std::string folderFileSummaryLogText(int32_t transformed, int32_t transformedWithGrid) {
    const std::string total = format(">>  %d points were transformed in total. \n", transformed);
    // The grid line appears only when the counts differ; with equal counts, a blank line takes its
    // place.
    return transformedWithGrid == transformed
               ? format("%s\n", total.c_str())
               : format("%s>>  %d points were transformed using the distortion grid.\n", total.c_str(),
                        transformedWithGrid);
}

std::string folderTotalsLogText(int filesTransformed, int filesWithErrors) {
    return format("Total number of files successfully transformed: %d.   %d file(s) had errors.\n\n",
                  filesTransformed, filesWithErrors);
}

std::string folderFileCancelledLogText() { return ">>  Transformation cancelled: the output file was not written.\n\n"; }

std::string skippedFolderLogText(const std::string& outputFolder, bool declined) {
    return format(">>  Skipped: the output folder %s was %s.\n", outputFolder.c_str(),
                  declined ? "not created" : "could not be created");
}

}  // namespace brelka
