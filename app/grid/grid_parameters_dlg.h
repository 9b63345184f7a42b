// CGridParametersDlg, "Select Distortion Grid": the default distortion grid
// with its limits, and the 7-parameter set used outside it.
#pragma once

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

private:
    void browse();
    void computeLimits();
    void clearLimits(const QString& text);

    Ui::GridParametersDlgLayout* ui_;
    int indexResult_;
    std::string gridPath_;
    std::string setName_;
};

}  // namespace brelka
