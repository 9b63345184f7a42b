// CPointsDirCreateDlg: asks whether a missing output folder is created.
// Its result is the answer: 1 Yes, 2 Yes All, 3 No, 4 No All, 5 Cancel (also
// Esc and the close button).
#pragma once

#include <QString>

#include <functional>

#include "shell/helpful_dialog.h"

namespace Ui { class PointsDirCreateDlgLayout; }

namespace brelka {

class CPointsDirCreateDlg : public HelpfulDialog {
    Q_OBJECT
public:
    // `folderDialogWidth`: the width of the folder dialog, which sets how
    // wide a word of the message may be before it is broken.
    CPointsDirCreateDlg(const QString& path, int folderDialogWidth, QWidget* parent = nullptr);
    ~CPointsDirCreateDlg() override;

    QString message() const;
    void reject() override;

private:
    Ui::PointsDirCreateDlgLayout* ui_;
};

// The message with a break opportunity (a zero-width space, so the path
// reads unchanged) in every word wider than `widthLimit`, so that a long path
// without spaces wraps instead of running out of the window.
QString breakLongWords(const QString& message, int widthLimit, const std::function<int(const QString&)>& widthOf);

}  // namespace brelka
