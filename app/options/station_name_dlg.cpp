/*
 * Prompts for a station name and closes with OK only once the name passes stationNameProblem(). A
 * refused name shows its message and stays selected in the field for retyping. The accepted text
 * is kept apart from the edit field, so callers see nothing of a refused or cancelled entry.
 */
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
    ui_->stationNameEdit->setToolTip(loadString(id::StationNameEdit));
    ui_->stationNameEdit->installEventFilter(this);
    // accept is virtual, so the click reaches the override below and its check.
    connect(ui_->okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

CStationNameDlg::~CStationNameDlg() { delete ui_; }

// The filter sees FocusIn before the field does, and a click that brings the focus goes on to
// place the caret, which would undo a selection made at once. The zero timer selects after that.
bool CStationNameDlg::eventFilter(QObject* watched, QEvent* event) {
    // The whole name is selected when the field gets the focus, so typing
    // replaces it.
    if (watched == ui_->stationNameEdit && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, ui_->stationNameEdit, &QLineEdit::selectAll);
    // The event is passed on, so the field still handles its own focus change.
    return HelpfulDialog::eventFilter(watched, event);
}

void CStationNameDlg::accept() {
    const QString typed = ui_->stationNameEdit->text();
    // The check receives UTF-8, in which a letter such as é takes two bytes.
    if (const auto problem = stationNameProblem(typed.toStdString())) {
        MessageService::show(this, *problem, "Brelka", MessageIcon::Exclamation);
        ui_->stationNameEdit->setFocus();
        ui_->stationNameEdit->selectAll();
        return;
    }
    stationName_ = typed;
    HelpfulDialog::accept();
}

}  // namespace brelka
