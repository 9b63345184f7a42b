/*
 * Shows the progress of a longer run in a modeless window and turns each way of closing it into a
 * request to cancel, which the run picks up through the shared worker state.
 */
#include "batch/points_dir_progress_dlg.h"

#include <QCloseEvent>

#include "shell/worker_state.h"
#include "ui_points_dir_progress_dlg.h"

namespace brelka {

CPointsDirProgressDlg::CPointsDirProgressDlg(QWidget* owner)
    : HelpfulDialog(owner, QStringLiteral("brelka.chm::/html/TF_overview.htm")),
      ui_(new Ui::PointsDirProgressDlgLayout) {
    ui_->setupUi(this);
    setModal(false);
    ui_->progressBar->setRange(0, 100);
    ui_->progressBar->setValue(0);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &CPointsDirProgressDlg::reject);
}

CPointsDirProgressDlg::~CPointsDirProgressDlg() { delete ui_; }

QLabel* CPointsDirProgressDlg::currentFile() const { return ui_->currentFileLabel; }
QLabel* CPointsDirProgressDlg::source() const { return ui_->sourceLabel; }
QProgressBar* CPointsDirProgressDlg::bar() const { return ui_->progressBar; }

void CPointsDirProgressDlg::showOverOwner() {
    // The size must be settled first, because the centring below uses this window's own rectangle.
    adjustSize();
    if (QWidget* owner = parentWidget()) {
        const QRect over = owner->frameGeometry();
        move(over.center() - rect().center());
    }
    show();
    raise();
    // Paints at once instead of waiting for the event loop, which the starting run may not reach
    // for a while.
    repaint();
}

void CPointsDirProgressDlg::reject() {
    // The file running ends at the run's next poll, and the run with it;
    // this window goes with the run.
    workerState().cancel_requested.store(1);
    // The base reject() is not called, so the window stays visible while the run winds down.
    showCancelling();
}

void CPointsDirProgressDlg::showCancelling() {
    ui_->cancelButton->setText(QStringLiteral("Cancelling..."));
    ui_->cancelButton->setEnabled(false);
}

}  // namespace brelka
