// CPointsFileZoneDlg: the output zone prompt, accepting zones 47 to 58.
#pragma once

#include <QString>

#include "shell/helpful_dialog.h"

namespace Ui { class PointsFileZoneDlgLayout; }

namespace brelka {

class CPointsFileZoneDlg : public HelpfulDialog {
    Q_OBJECT
public:
    explicit CPointsFileZoneDlg(QWidget* parent = nullptr);
    ~CPointsFileZoneDlg() override;

    void setPrompt(const QString& prompt);
    // The zone text shown when the dialog opens (the last one given).
    void setZoneText(const QString& text);
    int zone() const { return zone_; }

    void accept() override;

private:
    Ui::PointsFileZoneDlgLayout* ui_;
    int zone_ = 0;
};

// The zone as the dialog reads it: the text's whole number (blanks around
// it aside), 0 when the text is anything else.
int zoneFromText(const QString& text);

}  // namespace brelka
