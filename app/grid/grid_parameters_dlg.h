// CGridParametersDlg, "Select Distortion Grid": the default distortion grid
// with its limits, and the 7-parameter set used outside it.
#pragma once

#include <QString>

#include <string>

#include "shell/helpful_dialog.h"

namespace Ui { class GridParametersDlgLayout; }

namespace brelka {

class CGridParametersDlg : public HelpfulDialog {
    Q_OBJECT
public:
    // `indexResult`, `gridPath` and `setName` are the main window's
    // grid_status, DistortionGrid and Current.
    CGridParametersDlg(int indexResult, const std::string& gridPath, const std::string& setName,
                       QWidget* parent = nullptr);
    ~CGridParametersDlg() override;

    int indexResult() const { return indexResult_; }
    const std::string& gridPath() const { return gridPath_; }
    const std::string& setName() const { return setName_; }

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows a path in the file name field: shortened in its middle when it is
    // too long, so the file name stays in sight; the whole path is the tool tip.
    void showPath(const QString& path);
    void browse();
    void computeLimits();
    void clearLimits(const QString& text);

    Ui::GridParametersDlgLayout* ui_;
    int indexResult_;
    std::string gridPath_;
    std::string setName_;
    // As the dialog opened: a set that disagrees with the grid is warned of
    // once, when the OK makes it so, not at every OK after.
    std::string openedGridPath_;
    std::string openedSetName_;
    std::string gridFrom_;  // SYSTEM_F of the grid shown
    QString shownPath_;
};

}  // namespace brelka
