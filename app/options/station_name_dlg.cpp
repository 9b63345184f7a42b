#include "options/station_name_dlg.h"

#include <QEvent>
#include <QLineEdit>
#include <QTimer>

#include "options/options_form.h"
#include "resources/string_table.h"
#include "shell/message_service.h"
#include "ui_station_name_dlg.h"

namespace brelka {

CStationNameDlg::CStationNameDlg(QWidget* parent)
    : HelpfulDialog(parent, QStringLiteral("brelka.chm::/html/IO_station_naming.htm")),
      ui_(new Ui::StationNameDlgLayout) {
    ui_->setupUi(this);
    ui_->id1096->setToolTip(loadString(id::StationNameEdit));
    ui_->id1096->installEventFilter(this);
    connect(ui_->id1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->id2, &QPushButton::clicked, this, &QDialog::reject);
}

CStationNameDlg::~CStationNameDlg() { delete ui_; }

bool CStationNameDlg::eventFilter(QObject* watched, QEvent* event) {
    // The whole name is selected when the field gets the focus, so typing
    // replaces it.
    if (watched == ui_->id1096 && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, ui_->id1096, &QLineEdit::selectAll);
    return HelpfulDialog::eventFilter(watched, event);
}

void CStationNameDlg::accept() {
    const QString typed = ui_->id1096->text();
    if (const auto problem = stationNameProblem(typed.toStdString())) {
        MessageService::show(this, *problem, "Brelka", MessageIcon::Exclamation);
        ui_->id1096->setFocus();
        ui_->id1096->selectAll();
        return;
    }
    stationName_ = typed;
    HelpfulDialog::accept();
}

}  // namespace brelka
