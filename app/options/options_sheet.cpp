/*
 * Runs a tabbed dialog over three pages, where only the page in front can hold edits not yet taken
 * into its values. Leaving that page, Apply and OK each take its controls over first, and a
 * refusal shows the message and returns the user to the field. The tab widget reports a switch
 * after making it, so front_ remembers the page being left. Apply then checks all pages together
 * and passes the values on; OK is an Apply that closes.
 */
#include "options/options_sheet.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>

#include "options/options_pages.h"
#include "resources/string_table.h"
#include "shell/message_service.h"
#include "ui_options_sheet.h"

namespace brelka {

namespace {

// Puts the caret in a refused field with its text selected, so typing
// replaces it.
void focusAndSelect(QWidget* page, int controlId) {
    QWidget* field = control<QWidget>(page, controlId);
    if (field == nullptr) return;
    field->setFocus();
    // A combo box without a line edit matches no branch and gets the focus alone.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(field)) spin->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->lineEdit()) combo->lineEdit()->selectAll();
    else if (auto* edit = qobject_cast<QLineEdit*>(field)) edit->selectAll();
    else if (auto* text = qobject_cast<QPlainTextEdit*>(field)) text->selectAll();
}

}  // namespace

COptions::COptions(const OptionsValues& values, int startPage, QWidget* parent)
    : HelpfulDialog(parent, QString::fromStdString(optionsHelpTopic(ViewPage))), ui_(new Ui::OptionsSheetLayout) {
    ui_->setupUi(this);
    connectHelpButton();
    view_ = new CPage1(values.view, this);
    output_ = new CPage2(values.output, this);
    log_ = new CPage3(values.log, this);
    ui_->pages->addTab(view_, QStringLiteral("View"));
    ui_->pages->addTab(output_, QStringLiteral("Interactive Output"));
    ui_->pages->addTab(log_, QStringLiteral("Log File"));
    // page() gives null outside 0 to 2, and its callers use the result unchecked, so front_ must
    // stay a valid index: a startPage of -1 or 3 opens the View page.
    front_ = startPage >= 0 && startPage < ui_->pages->count() ? startPage : ViewPage;
    ui_->pages->setCurrentIndex(front_);
    setHelpTopic(QString::fromStdString(optionsHelpTopic(front_)));
    lastPage_ = ViewPage;

    for (OptionsPage* p : std::initializer_list<OptionsPage*>{view_, output_, log_})
        connect(p, &OptionsPage::modified, this, &COptions::updateApply);
    // Connected after the tabs are added and the opening page is set, so that neither counts as
    // the user leaving a page.
    connect(ui_->pages, &QTabWidget::currentChanged, this, &COptions::pageSwitched);
    connect(ui_->okButton, &QPushButton::clicked, this, &COptions::accept);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &COptions::reject);
    connect(ui_->applyButton, &QPushButton::clicked, this, &COptions::apply);
    updateApply();
}

// Frees only the layout's struct of pointers; the widgets and pages are children of the dialog and
// go with it.
COptions::~COptions() { delete ui_; }

QTabWidget* COptions::tabs() const { return ui_->pages; }

OptionsPage* COptions::page(int index) const {
    switch (index) {
        case ViewPage: return view_;
        case InteractiveOutputPage: return output_;
        case LogFilePage: return log_;
        default: return nullptr;
    }
}

// Gives the values as last taken from the controls; text typed since then is missing until
// takeControls() succeeds.
OptionsValues COptions::values() const { return OptionsValues{view_->values(), output_->values(), log_->values()}; }

void COptions::refuse(OptionsPage* refused, const FieldProblem& problem) {
    MessageService::show(this, problem.text, "Brelka", MessageIcon::Exclamation);
    focusAndSelect(refused, problem.control);
}

void COptions::pageSwitched(int index) {
    OptionsPage* left = page(front_);
    if (auto problem = left->takeControls()) {
        // The page stays in front until its fields are put right.
        const QSignalBlocker blocker(ui_->pages);
        // By now the new tab is showing, so this goes back; without the blocker it would call
        // pageSwitched() again and check the same page twice.
        ui_->pages->setCurrentIndex(front_);
        refuse(left, *problem);
        return;
    }
    lastPage_ = front_;
    front_ = index;
    setHelpTopic(QString::fromStdString(optionsHelpTopic(front_)));
}

bool COptions::takeFrontPage() {
    OptionsPage* front = page(front_);
    if (auto problem = front->takeControls()) {
        refuse(front, *problem);
        return false;
    }
    return true;
}

bool COptions::apply() {
    if (!takeFrontPage()) return false;
    if (fileCheck_) {
        if (const auto fault = fileCheck_(values())) {
            const QSignalBlocker blocker(ui_->pages);
            ui_->pages->setCurrentIndex(fault->page);
            front_ = fault->page;
            refuse(page(fault->page), fault->problem);
            return false;
        }
    }
    // Noted before the flags are cleared, since the applier needs to know which pages had changed.
    const ChangedPages changed{view_->changed(), output_->changed(), log_->changed()};
    // Applied values are the main window's now: a second Apply, or OK, does
    // not apply them again.
    for (OptionsPage* p : std::initializer_list<OptionsPage*>{view_, output_, log_}) p->clearChanged();
    updateApply();
    if (changed.any() && applier_) applier_(values(), changed);
    return true;
}

void COptions::accept() {
    // A page that refuses its fields ends OK here, before lastPage_ is touched.
    if (!takeFrontPage()) return;
    lastPage_ = front_;
    if (!apply()) return;
    HelpfulDialog::accept();
}

void COptions::updateApply() {
    ui_->applyButton->setEnabled(view_->changed() || output_->changed() || log_->changed());
}

}  // namespace brelka
