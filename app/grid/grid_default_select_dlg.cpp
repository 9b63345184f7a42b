/*
 * Asks a yes-or-no question with a check box and returns both answers in a plain struct, so the
 * caller does not handle the dialog. Either button closes it through done(), where the box is
 * copied into doNotRemind_.
 */
#include "grid/grid_default_select_dlg.h"

#include <QCheckBox>
#include <QStyle>

#include "resources/string_table.h"
#include "shell/message_service.h"
#include "ui_grid_default_select_dlg.h"

namespace brelka {

CGridDefaultSelectDlg::CGridDefaultSelectDlg(QWidget* parent)
    : QDialog(parent), ui_(new Ui::GridDefaultSelectDlgLayout) {
    ui_->setupUi(this);
    ui_->questionIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    ui_->doNotRemindCheck->setToolTip(loadString(id::DoNotRemind));
    connect(ui_->yesButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->noButton, &QPushButton::clicked, this, &QDialog::reject);
}

CGridDefaultSelectDlg::~CGridDefaultSelectDlg() { delete ui_; }

void CGridDefaultSelectDlg::setDoNotRemind(int value) {
    doNotRemind_ = value;
    ui_->doNotRemindCheck->setChecked(value != 0);
}

// QDialog routes accept, reject and the Escape key through done(), so this one override catches
// each way of answering.
void CGridDefaultSelectDlg::done(int result) {
    // "Yes" and "No" both take the check box.
    doNotRemind_ = ui_->doNotRemindCheck->isChecked() ? 1 : 0;
    QDialog::done(result);
}

GridReminderAnswer askForDefaultGrid(QWidget* owner) {
    CGridDefaultSelectDlg reminder(owner);
    GridReminderAnswer answer;
    // The dialog has to run first: until done() has been called, doNotRemind() still gives the
    // value from before the user's answer.
    answer.yes = MessageService::runDialog(reminder) == QDialog::Accepted;
    answer.doNotRemind = reminder.doNotRemind() != 0;
    return answer;
}

}  // namespace brelka
