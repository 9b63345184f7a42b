// CGridPropertiesDlg, "Distortion Grid Properties": the header of the default
// distortion grid and the limits of the sub-grid chosen from its list. It
// only displays.
#pragma once

#include <memory>
#include <string>

#include "meltro.h"
#include "shell/helpful_dialog.h"

namespace Ui { class GridPropertiesDlgLayout; }

namespace brelka {

class CGridPropertiesDlg : public HelpfulDialog {
    Q_OBJECT
public:
    // Reads the grid's properties at once; a grid that cannot be read, or
    // one without a top-level sub-grid, is reported in a message box.
    explicit CGridPropertiesDlg(const std::string& gridPath, QWidget* parent = nullptr);
    ~CGridPropertiesDlg() override;

    // The sub-grid whose limits are shown; -1 for none.
    int shownSubGrid() const { return shown_; }

private:
    void showSubGrid(int index);

    Ui::GridPropertiesDlgLayout* ui_;
    std::string gridPath_;
    int shown_ = -1;
    // The library's record of the grid; its sub-grid array belongs to the
    // library and stays valid while the dialog is shown, since nothing else
    // opens a grid meanwhile.
    std::unique_ptr<GridFileRecord> record_;
};

}  // namespace brelka
