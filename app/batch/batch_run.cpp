/*
 * Carries a batch run from preparation to clean-up on behalf of the dialog that owns it. The order
 * is prepare, openProgressWindow if one is wanted, start, the files through worker(), then finish;
 * worker() may be used only between start and finish. Cancel does not stop the file directly: it
 * raises the shared cancel_requested flag, which the file worker reads at its next poll.
 */
#include "batch/batch_run.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>

#include "batch/batch_status_bar.h"
#include "batch/file_tran_worker.h"
#include "batch/points_dir_progress_dlg.h"
#include "batch/points_file_form.h"
#include "shell/message_service.h"
#include "shell/text_format.h"
#include "shell/user_settings.h"
#include "shell/worker_state.h"

namespace brelka {

BatchRun::BatchRun(QDialog* dialog, const QStringList& indicators, QWidget* cancelButton,
                   std::function<void(bool enabled)> setControlsEnabled)
    : dialog_(dialog),
      cancelButton_(cancelButton),
      setControlsEnabled_(std::move(setControlsEnabled)),
      zone_(dialog) {
    statusBar_ = new BatchStatusBar(indicators, dialog);
    dialog->layout()->addWidget(statusBar_);
}

// Defined here because the unique_ptr needs the complete FileTranWorker type, which the header
// only declares.
BatchRun::~BatchRun() = default;

CPointsDirProgressDlg* BatchRun::progressWindow() const { return progress_; }

void BatchRun::prepare() {
    workerState().cancel_requested.store(0);
    cancelling_ = false;
}

CPointsDirProgressDlg& BatchRun::openProgressWindow(const QString& title, const QString& source, int maximum) {
    progress_ = new CPointsDirProgressDlg(dialog_);
    if (!title.isEmpty()) progress_->setWindowTitle(title);
    progress_->source()->setText(source);
    progress_->bar()->setRange(0, maximum);
    progress_->showOverOwner();
    statusBar_->setMessage(QStringLiteral("Transforming..."));
    return *progress_;
}

void BatchRun::start(int files, int32_t outputDatum) {
    tally_.start(files);
    // The "for all files" answer lasts one run, while the zone dialog lives on with its last zone.
    zoneForAll_ = false;
    zone_.setPrompt(QString::fromStdString(zonePromptText(outputDatum)));
    running_ = true;
    setControlsEnabled_(false);
    // No process runs yet; the worker starts it when the first file is handed to its run().
    worker_ = std::make_unique<FileTranWorker>();
}

void BatchRun::finish(const UserSettings& settings) {
    if (worker_) worker_->close();
    worker_.reset();
    running_ = false;
    cancelling_ = false;
    setControlsEnabled_(true);
    // From here on cancelRequested() answers false, so a caller that needs to know whether the run
    // was cancelled must ask before calling finish.
    workerState().cancel_requested.store(0);
    statusBar_->showIdle(settings, QStringLiteral("Ready"));
    restoreCursor();
    // The QPointer is null when no window was opened or it is already gone, and deleting null does
    // nothing.
    delete progress_;
}

void BatchRun::cancel() {
    if (!running_ || cancelling_) return;
    cancelling_ = true;
    workerState().cancel_requested.store(1);
    statusBar_->setMessage(QStringLiteral("Cancelling..."));
    cancelButton_->setEnabled(false);
    if (progress_) progress_->showCancelling();
    showWaitCursor();
}

bool BatchRun::cancelRequested() const { return workerState().cancel_requested.load() != 0; }

void BatchRun::chooseOutputZone(FileTranRecord& record, bool moreFiles,
                                const std::function<bool(bool zoneChosenForAll)>& asks) {
    // When nothing is asked the record keeps the zone it has, which is how a zone taken for all
    // files reaches the later ones.
    if (!asks(zoneForAll_)) return;
    if (MessageService::runDialog(zone_) != QDialog::Accepted) {
        record.output_zone = 1;
        return;
    }
    record.output_zone = zone_.zone();
    zone_.setZoneText(QString::number(zone_.zone()));
    if (moreFiles &&
        MessageService::show(dialog_, format("Use Zone %d for all remaining output files?\n", zone_.zone()),
                             "Output Zone", MessageIcon::Question, MessageButtons::YesNo) == MessageAnswer::Yes)
        zoneForAll_ = true;
}

void BatchRun::showWaitCursor() {
    if (QApplication::overrideCursor() == nullptr) QApplication::setOverrideCursor(Qt::WaitCursor);
}

// Qt stacks override cursors, so a single restore would only uncover the one below. The loop
// empties the stack, including cursors set elsewhere in the program.
void BatchRun::restoreCursor() {
    while (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
}

}  // namespace brelka
