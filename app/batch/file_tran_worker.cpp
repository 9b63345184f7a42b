#include "batch/file_tran_worker.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <cstdlib>

#include "shell/worker_state.h"
#include "partial_output.h"
#include "shell/text_format.h"

namespace brelka {

namespace {

constexpr const char* kFileWorkerProgram = "brelka-file-worker";
// How long a process ended with SIGKILL may take to be gone; it is gone
// at once unless the system is in trouble.
constexpr int kEndMilliseconds = 1000;

bool isProgram(const QString& path) {
    const QFileInfo file(path);
    return file.isFile() && file.isExecutable();
}

}  // namespace

std::optional<std::string> locateFileWorker(const std::string& programFolder) {
    const char* named = std::getenv("BRELKA_FILE_WORKER");
    if (named != nullptr && named[0] != '\0') {
        if (isProgram(QString::fromLocal8Bit(named))) return std::string(named);
        return std::nullopt;
    }
    if (programFolder.empty()) return std::nullopt;
    const QDir folder(QString::fromStdString(programFolder));
    for (const QString& relative :
         {QString::fromUtf8(kFileWorkerProgram),
          QStringLiteral(BRELKA_HELPERS_FROM_PROGRAMS "/") + QString::fromUtf8(kFileWorkerProgram)}) {
        const QString path = QDir::cleanPath(folder.filePath(relative));
        if (isProgram(path)) return path.toStdString();
    }
    return std::nullopt;
}

std::optional<std::string> locateFileWorker() {
    return locateFileWorker(QCoreApplication::applicationDirPath().toStdString());
}

std::string fileWorkerMissingText() {
    return format("Brelka cannot transform points files: its file transformation program, %s, is not installed "
                  "beside it.\n\nPlease install Brelka again.\n",
                  kFileWorkerProgram);
}

FileTranWorker::FileTranWorker(QObject* parent) : QObject(parent) {}

FileTranWorker::~FileTranWorker() { close(); }

bool FileTranWorker::start(std::string& failure) {
    if (process_ && process_->state() == QProcess::Running) return true;
    process_.reset();
    reader_ = worker::FrameReader();
    const std::optional<std::string> program = locateFileWorker();
    if (!program) {
        failure = fileWorkerMissingText();
        return false;
    }
    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(process_.get(), &QProcess::readyReadStandardOutput, this, &FileTranWorker::readFrames);
    connect(process_.get(), &QProcess::finished, this, [this] {
        readFrames();
        if (!outcome_ && loop_ != nullptr)
            end(End::Failed, format("The transformation of this file ended unexpectedly: Brelka's file "
                                    "transformation program stopped before the file was done.\n"));
    });
    process_->start(QString::fromStdString(*program), {});
    if (!process_->waitForStarted()) {
        failure = format("Brelka could not start its file transformation program:\n%s\n", program->c_str());
        process_.reset();
        return false;
    }
    // Kept: once the process has ended it has no number to ask for.
    pid_ = static_cast<long>(process_->processId());
    return true;
}

void FileTranWorker::readFrames() {
    if (!process_) return;
    const QByteArray bytes = process_->readAllStandardOutput();
    reader_.add(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    while (std::optional<worker::Frame> frame = reader_.next()) {
        if (frame->tag == worker::Tag::Progress) {
            if (const auto progress = worker::decodeProgress(frame->payload)) progress_ = *progress;
            continue;
        }
        if (frame->tag == worker::Tag::Result) {
            if ((result_ = worker::decodeResult(frame->payload))) {
                if (!outcome_) end(End::Finished);
                continue;
            }
        }
        // Bytes that are no answer of the worker: nothing it says can be trusted.
        if (!outcome_) {
            stop();
            end(End::Failed, "Brelka's file transformation program gave an answer Brelka cannot read.\n");
        }
        return;
    }
}

void FileTranWorker::end(End end, std::string failure) {
    Outcome outcome;
    outcome.end = end;
    outcome.failure = std::move(failure);
    if (end == End::Finished && result_) outcome.result = result_->result;
    outcome_ = outcome;
    if (loop_ != nullptr) loop_->quit();
}

void FileTranWorker::stop() {
    if (!process_) return;
    // No more signals from it: its end is this one.
    process_->disconnect(this);
    if (process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished(kEndMilliseconds);
    }
    // What it wrote before it ended: the file may have ended meanwhile.
    const QByteArray rest = process_->readAllStandardOutput();
    reader_.add(std::string_view(rest.constData(), static_cast<std::size_t>(rest.size())));
    while (std::optional<worker::Frame> frame = reader_.next()) {
        if (frame->tag == worker::Tag::Result) result_ = worker::decodeResult(frame->payload);
    }
    if (pid_ > 0 && !output_.empty()) meltro::common::remove_partial_outputs(output_, pid_);
    // Not deleted here: this may run in a slot of its own signals.
    process_.release()->deleteLater();
}

FileTranWorker::Outcome FileTranWorker::run(const FileTranArguments& arguments, int32_t headerMode,
                                            const std::function<void()>& poll) {
    outcome_.reset();
    result_.reset();
    progress_ = {};
    output_ = arguments.record->output_file;
    // Cancel came before the file could start (while a prompt was open).
    if (workerState().cancel_requested.load() != 0) return Outcome{End::Cancelled, 0, {}};
    std::string failure;
    if (!start(failure)) return Outcome{End::Failed, 0, failure};

    worker::Request request;
    request.headerMode = headerMode;
    request.gridFile = arguments.gridFile;
    request.gridType = arguments.gridType;
    request.record = *arguments.record;
    process_->write(QByteArray::fromStdString(worker::encode(request)));

    QEventLoop loop;
    loop_ = &loop;
    QTimer timer;
    timer.setInterval(kJobPollInterval);
    connect(&timer, &QTimer::timeout, &loop, [this, &poll] {
        if (outcome_) return;
        if (workerState().cancel_requested.load() != 0) {
            stop();
            // The engine may have returned while Cancel was on its way.
            end(result_ ? End::Finished : End::Cancelled);
            return;
        }
        if (poll) poll();
    });
    timer.start();
    if (!outcome_) loop.exec();
    timer.stop();
    loop_ = nullptr;

    Outcome outcome = outcome_.value_or(Outcome{});
    if (outcome.end == End::Finished && result_) {
        *arguments.record = result_->record;
        outcome.result = result_->result;
    } else if (outcome.end == End::Failed) {
        // Whatever the process left beside the output goes with it.
        stop();
    }
    return outcome;
}

void FileTranWorker::close() {
    if (!process_) return;
    process_->disconnect(this);
    process_->closeWriteChannel();
    // Between files the worker only waits for its next request: it ends
    // as soon as its input closes.
    if (!process_->waitForFinished(kEndMilliseconds)) {
        process_->kill();
        process_->waitForFinished(kEndMilliseconds);
    }
    process_.reset();
}

}  // namespace brelka
