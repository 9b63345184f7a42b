// CPointsDirProgressDlg: the modeless progress window of a run over several
// files or a folder. Its Cancel asks the run to stop: the file in progress
// ends at once, no other file starts, and the window says it is cancelling
// until the run is over.
#pragma once

#include "shell/helpful_dialog.h"

class QLabel;
class QProgressBar;

namespace Ui { class PointsDirProgressDlgLayout; }

namespace brelka {

class CPointsDirProgressDlg : public HelpfulDialog {
    Q_OBJECT
public:
    explicit CPointsDirProgressDlg(QWidget* owner);
    ~CPointsDirProgressDlg() override;

    QLabel* currentFile() const;  // 1011
    QLabel* source() const;       // 1135
    QProgressBar* bar() const;    // 1136
    // Shows the window centred over its owner.
    void showOverOwner();

    // Cancel, Esc and the close button.
    void reject() override;
    // Shows that the run is being cancelled: Cancel reads "Cancelling..."
    // and takes no more clicks.
    void showCancelling();

private:
    Ui::PointsDirProgressDlgLayout* ui_;
};

}  // namespace brelka
