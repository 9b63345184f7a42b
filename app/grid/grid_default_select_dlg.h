// CGridDefaultSelectDlg: the start-up reminder that offers to choose a
// distortion grid while none is chosen.
#pragma once

#include "shell/helpful_dialog.h"

namespace Ui { class GridDefaultSelectDlgLayout; }

namespace brelka {

class CGridDefaultSelectDlg : public QDialog {
    Q_OBJECT
public:
    explicit CGridDefaultSelectDlg(QWidget* parent = nullptr);
    ~CGridDefaultSelectDlg() override;
    // The "Do not remind me again." box; Accepted means "Yes".
    int doNotRemind() const { return doNotRemind_; }
    void setDoNotRemind(int value);

    void done(int result) override;

private:
    Ui::GridDefaultSelectDlgLayout* ui_;
    int doNotRemind_ = 0;
};

struct GridReminderAnswer {
    bool yes = false;
    bool doNotRemind = false;
};

// Shows the reminder through the message service.
GridReminderAnswer askForDefaultGrid(QWidget* owner);

}  // namespace brelka
