#include "batch/points_file_zone_dlg.h"

#include <QLineEdit>

#include "meltro_zone.h"
#include "resources/string_table.h"
#include "shell/message_service.h"
#include "ui_points_file_zone_dlg.h"

namespace brelka {

int zoneFromText(const QString& text) {
    // A zone is a whole number: "55.5" is no zone 55, nor is "55a".
    const QString trimmed = text.trimmed();
    int zone = 0;
    for (const QChar c : trimmed) {
        if (!c.isDigit() || zone > 1000000) return 0;
        zone = zone * 10 + c.digitValue();
    }
    return zone;
}

CPointsFileZoneDlg::CPointsFileZoneDlg(QWidget* parent)
    : HelpfulDialog(parent, QStringLiteral("brelka.chm::/html/TF_zone.htm")),
      ui_(new Ui::PointsFileZoneDlgLayout) {
    ui_->setupUi(this);
    ui_->zoneEdit->setToolTip(loadString(id::ZoneEdit));
    // The field keeps whatever was typed or pasted, so that "55.5" is seen
    // and refused at OK rather than cut silently to the "55" it is not.
    connect(ui_->okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

CPointsFileZoneDlg::~CPointsFileZoneDlg() { delete ui_; }

void CPointsFileZoneDlg::setPrompt(const QString& prompt) { ui_->promptLabel->setText(prompt); }
void CPointsFileZoneDlg::setZoneText(const QString& text) { ui_->zoneEdit->setText(text); }

void CPointsFileZoneDlg::accept() {
    zone_ = zoneFromText(ui_->zoneEdit->text());
    if (!meltro_is_output_zone(zone_)) {
        MessageService::show(this, "Specify a zone between 47 and 58", "Invalid zone", MessageIcon::Exclamation);
        ui_->zoneEdit->setFocus();
        return;
    }
    HelpfulDialog::accept();
}

}  // namespace brelka
