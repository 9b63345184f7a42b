// CStationNameDlg: asks for the name of the point just computed.
#pragma once

#include <QString>

#include "shell/helpful_dialog.h"

namespace Ui { class StationNameDlgLayout; }

namespace brelka {

class CStationNameDlg : public HelpfulDialog {
    Q_OBJECT
public:
    explicit CStationNameDlg(QWidget* parent = nullptr);
    ~CStationNameDlg() override;
    // The name given at OK; a longer name than the output file's column is
    // refused there and the prompt stays open.
    QString stationName() const { return stationName_; }

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Ui::StationNameDlgLayout* ui_;
    QString stationName_;
};

}  // namespace brelka
