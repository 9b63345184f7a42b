// The rules of the folder transformation, without widgets: the type lists,
// the enable rules, the output path of each file, the create-folder prompt's
// message, the progress of a run by bytes, and the texts of the log.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/message_service.h"
#include "shell/user_settings.h"

namespace brelka {

inline constexpr const char* kFolderCaption = "Folder Transformation";

// The input list 1118: "dat", "txt", "prn", "csv", "kif", "man", "res".
const std::vector<std::string>& folderInputTypes();
// The type at an index of the input list; empty outside it.
std::string folderInputType(int index);

// The output list 1119 for an input index, and the entry it selects.
struct FolderOutputTypes {
    std::vector<std::string> types;
    int selected = 0;
};
FolderOutputTypes folderOutputTypes(int inputIndex);

struct FolderEnables {
    bool inputFormat = false;   // 1125, 1034, 1032
    bool outputFormat = false;  // 1127, 1068, 1066
    bool header = false;        // 1065
};
FolderEnables folderEnables(const UserSettings& settings, int inputIndex, const std::string& outputType);

// The output file for `fileName` of the folder `relative` (empty for the
// input folder itself, else beginning with a separator): in the same
// relative folder under the output folder, with the output type's
// extension, and with "_" in front when the output folder is the input
// folder.
std::string folderOutputPath(const std::string& outputFolder, const std::string& relative,
                             const std::string& fileName, bool sameFolder, bool subfolders,
                             const std::string& outputType);

// True when both paths name one existing folder (the same device and
// inode): "./in" and "in" are the same folder, and so are two names through
// a link.
bool sameFolder(const std::string& a, const std::string& b);

// The refusal of a log that is one of the files the run would transform (a
// file of the input type in the input folder, or below it when subfolders
// are searched): the run's reports would be written into the user's points,
// and read as points by a later run.  Nothing when the log is apart.
std::optional<std::string> logAmongInputsProblem(const std::string& log, const std::string& inputFolder,
                                                 const std::string& inputType, bool subfolders);

// The create-folder prompt's message for a missing folder.
std::string createFolderMessage(const std::string& path);

// The answers of the create-folder prompt, and the run's start value.
enum CreateAnswer { kCreateYes = 1, kCreateYesAll = 2, kCreateNo = 3, kCreateNoAll = 4, kCreateCancel = 5 };

// The bar of a folder run: 0 to 100 over the bytes of every file counted,
// in 64-bit arithmetic, never running backwards. The library's byte offset
// is 32-bit and stops at its largest value in a file over 2 GiB; the bar
// then waits at that point until the file ends.
class FolderProgress {
public:
    explicit FolderProgress(int64_t bytesFound = 0) : bytesFound_(bytesFound) {}
    // The position while a file of `fileSize` bytes runs, `offset` bytes in.
    int during(int64_t fileSize, int32_t offset);
    // The position once that file is done.
    int fileDone(int64_t fileSize);
    int position() const { return shown_; }

private:
    int positionAt(int64_t bytes);
    int64_t bytesFound_;
    int64_t bytesDone_ = 0;
    int shown_ = 0;
};

// The log texts of a folder run.
std::string folderBeginningLogText(const std::string& inputFolder);
std::string subFolderLogText(const std::string& relative);
std::string folderFileLogText(const std::string& fileName);
std::string folderFileSummaryLogText(int32_t transformed, int32_t transformedWithGrid);
std::string folderTotalsLogText(int filesTransformed, int filesWithErrors);
// A file that Cancel ended before the engine was done.
std::string folderFileCancelledLogText();
// A folder whose files are not transformed: its output folder was not
// created (`declined`) or could not be.
std::string skippedFolderLogText(const std::string& outputFolder, bool declined);

}  // namespace brelka
