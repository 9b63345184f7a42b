/*
 * Collects what became of the files of a run and words the closing question from it. A run begins
 * with start, which wipes the tally; add and skipFolder then record files and folders as they are
 * dealt with. Apart from the run's size and the skipped files, counts are worked out from the
 * stored reports when asked for, so they can't drift from them. pointsFileSummary and
 * folderSummary read the finished tally, share problemsText for runs that were not clean, and
 * return a Yes/No message.
 */
#include "batch/run_tally.h"

#include <algorithm>

#include "batch/points_file_form.h"
#include "shell/text_format.h"

namespace brelka {

namespace {

constexpr const char* kSeeTheLog = "See the log file for details.\n\n";

// The phrases carry their verb where needed: 1 with "file had" and "files had" gives "1 file had",
// while 0 and 2 take the plural.
std::string plural(long long count, const char* one, const char* many) {
    return format("%lld %s", count, count == 1 ? one : many);
}

// "3 of 5 records were", "1 of 3 files was": the verb agrees with the
// count done (with the total when none was).
std::string countOf(long long done, long long total, const char* one, const char* many) {
    // The noun follows the total and the verb the count done, so 1 of 3 gives "1 of 3 files was",
    // 0 of 1 "0 of 1 file was" and 0 of 3 "0 of 3 files were".
    const bool singular = done == 1 || (done == 0 && total == 1);
    return format("%lld of %lld %s %s", done, total, total == 1 ? one : many, singular ? "was" : "were");
}

// The message of a file that could not be transformed, without the blank
// lines it ends in.
std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// `failed` changes the icon and nothing else. No is the default button, so another run has to be
// chosen deliberately.
Message question(std::string text, const std::string& caption, bool failed) {
    Message m;
    m.text = std::move(text);
    m.caption = caption;
    m.icon = failed ? MessageIcon::Exclamation : MessageIcon::Question;
    m.buttons = MessageButtons::YesNo;
    m.defaultNo = true;
    return m;
}

// What went wrong in a run over several files or a folder, line by line:
// the records, the first file that could not be transformed, the folders
// skipped and the file Cancel ended. Empty for a clean run.
std::string problemsText(const RunTally& tally) {
    std::string text;
    // Left out when no records were read, for instance when every file failed, as "0 of 0 records"
    // would tell the user nothing.
    if (tally.filesWithErrors() > 0 && tally.recordsRead() > 0)
        text += countOf(tally.recordsTransformed(), tally.recordsRead(), "record", "records") + " transformed.\n";
    // Quotes the first failure in full and just counts the rest: three failed files add "(and 2
    // more files; see the log file)".
    if (const FileReport* failed = tally.firstFailure()) {
        text += format("\n%s could not be transformed:\n%s\n", failed->name.c_str(), trimmed(failed->failure).c_str());
        if (tally.filesFailed() > 1)
            text += format("(and %d more %s; see the log file)\n", tally.filesFailed() - 1,
                           tally.filesFailed() == 2 ? "file" : "files");
    }
    for (const RunTally::SkippedFolder& folder : tally.skippedFolders())
        text += format("\nThe output folder %s was %s: the files for it were not transformed.\n", folder.path.c_str(),
                       folder.declined ? "not created" : "could not be created");
    if (tally.cancelled()) {
        // A run can also be cancelled with no file under way; there is then no name or earlier
        // output to mention.
        if (const FileReport* cancelled = tally.cancelledFile())
            text += format("\nThe run was cancelled during %s: its output file was not written%s.\n",
                           cancelled->name.c_str(),
                           cancelled->earlierOutput ? " (the earlier file of that name is left as it was)" : "");
        else
            text += "\nThe run was cancelled.\n";
        if (tally.filesNotStarted() > 0)
            text += format("%s not started.\n", plural(tally.filesNotStarted(), "file was", "files were").c_str());
    }
    return text;
}

}  // namespace

// Assigning a fresh tally drops the reports, skipped folders and cancellation of the previous run.
// The size is set afterwards because the assignment would reset it.
void RunTally::start(int files) { *this = RunTally(); filesInRun_ = files; }

// The order of adding matters: firstFailure and cancelledFile take the earliest match, and the
// single-file summary reads the last report.
void RunTally::add(FileReport report) { files_.push_back(std::move(report)); }

void RunTally::skipFolder(const std::string& outputFolder, int files, bool declined) {
    skippedFolders_.push_back({outputFolder, declined});
    // Counted apart from the reports, so that filesNotStarted does not take these files for ones
    // the run never reached.
    filesSkipped_ += files;
}

int RunTally::filesTransformed() const {
    return static_cast<int>(std::count_if(files_.begin(), files_.end(),
                                          [](const FileReport& f) { return f.fullyTransformed(); }));
}

int RunTally::filesWithErrors() const {
    return static_cast<int>(std::count_if(files_.begin(), files_.end(), [](const FileReport& f) {
        // Wider than filesFailed: a file that was transformed but falls short of
        // fullyTransformed() counts too. Cancelled files are left out, as the summaries report
        // them separately.
        return f.end != FileReport::End::Cancelled && !f.fullyTransformed();
    }));
}

int RunTally::filesNotStarted() const {
    // With 10 files in the run, 6 processed and 3 skipped, 1 was not started. The floor of 0 keeps
    // a run that handled more files than announced from giving a negative count.
    return std::max(0, filesInRun_ - filesProcessed() - filesSkipped_);
}

// Uses the same filter as recordsTransformed, so that the two can stand together as "3 of 5
// records".
std::int64_t RunTally::recordsRead() const {
    std::int64_t records = 0;
    for (const FileReport& f : files_)
        if (f.end == FileReport::End::Transformed) records += f.counts.records_read();
    return records;
}

std::int64_t RunTally::recordsTransformed() const {
    std::int64_t records = 0;
    for (const FileReport& f : files_)
        if (f.end == FileReport::End::Transformed) records += f.counts.points_transformed;
    return records;
}

std::int64_t RunTally::textsCut() const {
    std::int64_t cut = 0;
    // Unlike the record counts, this takes in every report, however its file ended.
    for (const FileReport& f : files_) cut += f.textsCut;
    return cut;
}

bool RunTally::cancelled() const { return cancelled_ || cancelledFile() != nullptr; }

const FileReport* RunTally::cancelledFile() const {
    for (const FileReport& f : files_)
        if (f.end == FileReport::End::Cancelled) return &f;
    return nullptr;
}

const FileReport* RunTally::firstFailure() const {
    for (const FileReport& f : files_)
        if (f.end == FileReport::End::Failed) return &f;
    return nullptr;
}

int RunTally::filesFailed() const {
    return static_cast<int>(std::count_if(files_.begin(), files_.end(),
                                          [](const FileReport& f) { return f.end == FileReport::End::Failed; }));
}

// Texts cut to fit do not make a run unclean; the summaries mention them in a sentence of their
// own.
bool RunTally::clean() const { return filesWithErrors() == 0 && !cancelled() && skippedFolders_.empty(); }

Message pointsFileSummary(bool multipleFiles, const RunTally& tally) {
    const std::string another = "Do you wish to transform another points file?";
    const std::string anotherCaption = "Transform another points file?";
    if (multipleFiles) {
        const int done = tally.filesTransformed();
        if (tally.clean())
            return question(format("%d", done) +
                                (done == 1 ? " file was successfully transformed. "
                                           : " files were successfully transformed. ") +
                                "\n" + kSeeTheLog + textsCutText(tally.textsCut()) + another,
                            anotherCaption, false);
        // For example "3 of 5 files were successfully transformed. 1 file had errors." The details
        // follow from problemsText.
        std::string text = countOf(done, tally.filesInRun(), "file", "files") + " successfully transformed.";
        if (tally.filesWithErrors() > 0)
            text += format(" %s errors.", plural(tally.filesWithErrors(), "file had", "files had").c_str());
        text += '\n';
        text += problemsText(tally);
        text += '\n';
        text += kSeeTheLog + textsCutText(tally.textsCut()) + another;
        // A run that was merely cancelled, or that only skipped folders, keeps the question icon
        // here; folderSummary treats skipped folders as a failure.
        return question(text, anotherCaption, tally.filesWithErrors() > 0);
    }

    // A single-file run is described by its last report. With no report the counts are defaults,
    // and the branches that name the file test the pointer first.
    const FileReport* file = tally.files().empty() ? nullptr : &tally.files().back();
    const meltro::common::FileOutcome counts = file != nullptr ? file->counts : meltro::common::FileOutcome{};
    const int32_t t = counts.points_transformed;
    const int32_t g = counts.points_transformed_grid;
    std::string text;
    // Assumed until one of the two branches for a normal result clears it.
    bool failed = true;
    if (file != nullptr && file->end == FileReport::End::Cancelled) {
        text = format("The transformation of %s was cancelled before it was done.\n", file->name.c_str()) +
               (file->earlierOutput ? "Its output file was not written: the earlier file of that name is left as it "
                                      "was.\n\n"
                                    : "No output file was written.\n\n");
        // Returns before the counts are looked at, since no output was written for them to
        // describe.
        return question(text + another, anotherCaption, false);
    }
    // Tested ahead of the grid and total branches, which would otherwise report a partly
    // transformed file as a success.
    if (file != nullptr && file->end == FileReport::End::Transformed && counts.records_failed > 0) {
        text = countOf(t, counts.records_read(), "record", "records") + " transformed. " +
               plural(counts.records_failed, "record was", "records were") + " not transformed.\n" + kSeeTheLog;
    } else if (file != nullptr && counts.held_no_records()) {
        text = format("%s holds no records: no points were transformed.\n\n", file->name.c_str());
    } else if (g != t) {
        // With t 10 and g 7 both counts are shown; when they are equal the plain total further
        // down is enough.
        text = format("%d points were transformed. %d points were transformed  \nusing the distortion grid. "
                      "See the log file for details.\n\n",
                      t, g);
        failed = false;
    } else if (t < 1) {
        text = format("%d points were transformed. \n", t) + kSeeTheLog;
    } else {
        text = format("%d points were transformed.\n\n", t);
        failed = false;
    }
    text += textsCutText(tally.textsCut());
    // The wording depends on whether any point got through, not on `failed`: a file with some
    // failed records still leads to "another" file, one with no points to a "different" one.
    if (t >= 1) return question(text + another, anotherCaption, failed);
    return question(text + "Do you wish to try a different points file?", "Try a different points file?", failed);
}

Message folderSummary(const RunTally& tally) {
    const int done = tally.filesTransformed();
    std::string text;
    if (tally.clean()) {
        text = format("%d file", done) + (done == 1 ? " was" : "s were") + " transformed. \n" + kSeeTheLog;
    } else {
        text = countOf(done, tally.filesInRun(), "file", "files") + " transformed.";
        if (tally.filesWithErrors() > 0)
            text += format(" %s errors.", plural(tally.filesWithErrors(), "file had", "files had").c_str());
        text += '\n';
        text += problemsText(tally);
        text += '\n';
        text += kSeeTheLog;
    }
    text += textsCutText(tally.textsCut()) + "Do you wish to transform another folder?    ";
    // Cancelling alone does not raise the warning icon, though the text does mention it.
    const bool failed = tally.filesWithErrors() > 0 || !tally.skippedFolders().empty();
    return question(text, "Transform another folder?", failed);
}

}  // namespace brelka
