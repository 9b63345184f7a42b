// What a run of the points file or folder dialog came to, file by file, and
// the summary the main window asks "another?" with. A file counts as
// transformed only when every record it held was: its records are counted
// against the points transformed as the command-line tool counts them
// (file_outcome.h), so that a file of three good and two malformed records
// is a file with errors, not "successfully transformed". Failures and a
// cancelled run are told as such, with the warning icon for failures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "file_outcome.h"
#include "shell/message_service.h"

namespace brelka {

// One file handed to the engine.
struct FileReport {
    enum class End {
        Transformed,  // the engine read the input to its end; `counts` say how many records failed
        Failed,       // the file could not be transformed at all; `failure` says why
        Cancelled,    // Cancel ended it before the engine was done; no output was written
    };
    std::string name;  // the input file's name
    End end = End::Transformed;
    meltro::common::FileOutcome counts;
    std::string failure;
    // Cancelled: a file of the output's name was there before and is left
    // as it was.
    bool earlierOutput = false;
    // Records written with a station name or description cut to fit.
    std::int64_t textsCut = 0;

    // Transformed, every record of it, and at least one.
    bool fullyTransformed() const { return end == End::Transformed && counts.fully_transformed(); }
};

class RunTally {
public:
    // A new run that is to transform `files` files.
    void start(int files);
    void add(FileReport report);
    // A folder whose output folder was not created: its `files` files are
    // not transformed.
    void skipFolder(const std::string& outputFolder, int files, bool declined);
    // Cancel came while no file was running.
    void cancelBetweenFiles() { cancelled_ = true; }
    // The log could not take every report of a file.
    void setLogIncomplete() { logIncomplete_ = true; }

    int filesInRun() const { return filesInRun_; }
    int filesProcessed() const { return static_cast<int>(files_.size()); }
    int filesTransformed() const;
    int filesWithErrors() const;
    int filesNotStarted() const;
    int filesSkipped() const { return filesSkipped_; }
    std::int64_t recordsRead() const;
    std::int64_t recordsTransformed() const;
    std::int64_t textsCut() const;
    bool cancelled() const;
    bool logIncomplete() const { return logIncomplete_; }
    const std::vector<FileReport>& files() const { return files_; }
    // The folders skipped, with why.
    struct SkippedFolder {
        std::string path;
        bool declined;  // the user said No; else it could not be created
    };
    const std::vector<SkippedFolder>& skippedFolders() const { return skippedFolders_; }
    // The file that Cancel ended, if one did.
    const FileReport* cancelledFile() const;
    // The first file that could not be transformed at all, and how many could not.
    const FileReport* firstFailure() const;
    int filesFailed() const;
    // Nothing went wrong and nothing was cancelled or skipped.
    bool clean() const;

private:
    int filesInRun_ = 0;
    std::vector<FileReport> files_;
    std::vector<SkippedFolder> skippedFolders_;
    int filesSkipped_ = 0;
    bool cancelled_ = false;
    bool logIncomplete_ = false;
};

// The question after a run of the points file dialog: one file (the last
// report of the tally), or several.
Message pointsFileSummary(bool multipleFiles, const RunTally& tally);
// The question after a folder run.
Message folderSummary(const RunTally& tally);

}  // namespace brelka
