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
    QString stationName() const { return stationName_; }  // at most 25 characters

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Ui::StationNameDlgLayout* ui_;
    QString stationName_;
};

}  // namespace brelka
