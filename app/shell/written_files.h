// The log and the interactive output file are written one text at a time
// through the library's writer, which says only whether the text was
// written. Here the folder of such a file is made when it is missing, so a
// fresh installation whose settings name a folder nobody has made yet still
// records its points; and a file that still cannot be written is reported to
// the user once, with its path and the reason, rather than at every point.
#pragma once

#include <optional>
#include <string>

class QWidget;

namespace brelka {

// Makes the folder that holds `path` (and the folders above it) when it is
// missing. Nothing when the folder exists afterwards, else the reason.
std::optional<std::string> makeFolderOf(const std::string& path);

// Writes `text` to `path` in mode "w" (replace) or "a" (append) with the
// library's writer, making the file's folder first. A failure is told to the
// user the first time it happens to a path; the same path is told again
// only after it has been written once more. True when the text was written.
bool writeTextFile(const std::string& path, const char* mode, const std::string& text);

// Why the last write to `path` failed; nothing when it did not fail.
std::optional<std::string> writeFailure(const std::string& path);

// The message that reports a file that could not be written.
std::string writeFailureMessage(const std::string& path, const std::string& reason);

// Reports the last write failure of `path` again, at the user's request (a
// "View..." command for a file that does not exist); false when there is
// none.
bool reportWriteFailure(QWidget* owner, const std::string& path);

}  // namespace brelka
