// The file engine's process of a run. Each file of a points file or folder
// run goes to the file worker program (brelka-file-worker), one process for
// the whole run, while the user-interface thread waits in a local event
// loop that dispatches every event and polls as often as the job runner
// does (kJobPollInterval). Unlike the runner's thread, the process can be
// ended at once, and Cancel does so: the engine writes beside the output
// and moves the finished file into place, so the file that was running
// leaves an earlier output as it was, and what the engine had written
// beside it is removed. The next file of a run starts a new process.
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "batch/file_tran_job.h"
#include "batch/file_worker_protocol.h"
#include "shell/job_runner.h"

class QEventLoop;
class QProcess;

namespace brelka {


// The worker program: the one named by BRELKA_FILE_WORKER when it is set;
// else brelka-file-worker in `programFolder`, the folder of the running
// brelka (as the build tree has it), then in the installation's folder of
// helper programs beside it (<prefix>/libexec/brelka for <prefix>/bin).
// Nothing when there is none.
std::optional<std::string> locateFileWorker(const std::string& programFolder);
// The same for the running program.
std::optional<std::string> locateFileWorker();

// The refusal of a run without its worker program (a broken installation).
std::string fileWorkerMissingText();

class FileTranWorker : public QObject {
    Q_OBJECT
public:
    explicit FileTranWorker(QObject* parent = nullptr);
    // Ends the process, should one still run.
    ~FileTranWorker() override;

    enum class End {
        Finished,   // the engine returned; the record holds its counts
        Cancelled,  // ended by Cancel before the engine returned
        Failed,     // the worker could not start, or ended on its own
    };
    struct Outcome {
        End end = End::Failed;
        int32_t result = 0;   // MELTRO_FileTran's, when Finished
        std::string failure;  // what went wrong, when Failed
    };

    // Transforms one file: MELTRO_SetFileTranHeader(headerMode), then
    // MELTRO_FileTran on the arguments, in the worker. Waits, calling `poll`
    // every kJobPollInterval; the run's cancel_requested, set at any time,
    // ends the file at its next poll. When Finished, the arguments' record is the
    // record the engine left.
    Outcome run(const FileTranArguments& arguments, int32_t headerMode, const std::function<void()>& poll);

    // The progress of the file running (of the last one, after it ends).
    int32_t percent() const { return progress_.percent; }
    int32_t byteOffset() const { return progress_.byteOffset; }

    // Ends the process between files, at the end of a run.
    void close();

private:
    bool start(std::string& failure);
    void readFrames();
    void end(End end, std::string failure = {});
    // Ends the process at once, and removes the partial output it left.
    void stop();

    std::unique_ptr<QProcess> process_;
    long pid_ = 0;  // the process's number, while it runs and after
    worker::FrameReader reader_;
    worker::Progress progress_;
    std::optional<worker::Result> result_;
    std::optional<Outcome> outcome_;
    std::string output_;  // the output of the file running
    QEventLoop* loop_ = nullptr;
};

}  // namespace brelka
