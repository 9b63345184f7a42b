// Which files may serve as the interactive output file and as the log. Both
// are written over at the start of a session, so neither may be the other,
// the distortion grid, or a file of someone else's (a points file chosen by
// a slip of the mouse would be replaced by an empty output file).
#pragma once

#include <optional>
#include <string>

namespace brelka {

// Whether an existing file starts as the interactive output file does.
bool isInteractiveOutputFile(const std::string& path);

// The refusal of `candidate` as the interactive output file; none when it
// may be used (a new file, or an output file of ours).
std::optional<std::string> outputFileProblem(const std::string& candidate, const std::string& logFile,
                                             const std::string& gridFile);
// The refusal of `candidate` as the log.
std::optional<std::string> logFileProblem(const std::string& candidate, const std::string& outputFile,
                                          const std::string& gridFile);

}  // namespace brelka
