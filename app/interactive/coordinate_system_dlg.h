// CCoordinateSystemDlg: the datum, coordinate type and angle format of the
// input and of the output, and whether to prompt for the output zone. It
// edits a copy of the settings.
#pragma once

#include "interactive/coordinate_system_form.h"
#include "shell/helpful_dialog.h"
#include "shell/user_settings.h"

namespace Ui { class CoordinateSystemDlgLayout; }

namespace brelka {

class CCoordinateSystemDlg : public HelpfulDialog {
    Q_OBJECT
public:
    CCoordinateSystemDlg(const UserSettings& settings, QWidget* parent = nullptr);
    ~CCoordinateSystemDlg() override;
    const UserSettings& settings() const { return settings_; }

    void accept() override;

private:
    void refillTypeList(bool input);
    void inputTypeChanged();
    void outputTypeChanged();
    CoordinateSystemChoice readChoice() const;

    Ui::CoordinateSystemDlgLayout* ui_;
    UserSettings settings_;
};

}  // namespace brelka
