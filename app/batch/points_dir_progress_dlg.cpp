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
    ui_->id1136->setRange(0, 100);
    ui_->id1136->setValue(0);
    connect(ui_->id2, &QPushButton::clicked, this, &CPointsDirProgressDlg::reject);
}

CPointsDirProgressDlg::~CPointsDirProgressDlg() { delete ui_; }

QLabel* CPointsDirProgressDlg::currentFile() const { return ui_->id1011; }
QLabel* CPointsDirProgressDlg::source() const { return ui_->id1135; }
QProgressBar* CPointsDirProgressDlg::bar() const { return ui_->id1136; }

void CPointsDirProgressDlg::showOverOwner() {
    adjustSize();
    if (QWidget* owner = parentWidget()) {
        const QRect over = owner->frameGeometry();
        move(over.center() - rect().center());
    }
    show();
    raise();
    repaint();
}

void CPointsDirProgressDlg::reject() {
    // The file running ends at the run's next poll, and the run with it;
    // this window goes with the run.
    workerState().cancel_requested.store(1);
    showCancelling();
}

void CPointsDirProgressDlg::showCancelling() {
    ui_->id2->setText(QStringLiteral("Cancelling..."));
    ui_->id2->setEnabled(false);
}

}  // namespace brelka
