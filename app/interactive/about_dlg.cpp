/*
 * Builds the About box; setupUi must run first, because the icon, the picture and the OK
 * connection use the widgets it creates.
 */
#include "interactive/about_dlg.h"

#include "resources/artwork.h"
#include "ui_about_dlg.h"

namespace brelka {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent), ui_(new Ui::AboutDlgLayout) {
    ui_->setupUi(this);
    ui_->programIcon->setPixmap(brelkaIcon().pixmap(32, 32));
    ui_->surveyMarkPicture->setPixmap(brelkaBitmap(155));
    connect(ui_->okButton, &QPushButton::clicked, this, &QDialog::accept);
}

CAboutDlg::~CAboutDlg() { delete ui_; }

}  // namespace brelka
