/*
 * Moves values between the Options sheet's tab pages and their widgets. Each constructor fills the
 * widgets from values_ and connects the signals only afterwards; from then on user edits reach
 * markChanged, which sets changed_ and emits modified. takeControls goes the other way: it reads
 * the widgets into a temporary, has the rules in options_form check it, and replaces values_ only
 * if nothing is wrong. After a refusal values_ therefore still holds the last accepted page.
 */
#include "options/options_pages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "options/precision_spin_box.h"
#include "resources/string_table.h"
#include "shell/application_folder.h"
#include "shell/file_chooser.h"
#include "shell/message_service.h"
#include "shell/text_viewer.h"
#include "shell/written_files.h"
#include "ui_options_log_page.h"
#include "ui_options_output_page.h"
#include "ui_options_view_page.h"

namespace brelka {

namespace {

// A control's id doubles as the id of its tool tip string. An id with no matching widget on the
// page is skipped.
void setToolTips(QWidget* page, std::initializer_list<int> controls) {
    for (int id : controls)
        if (auto* w = control<QWidget>(page, id)) w->setToolTip(loadString(id));
}

std::string text(const QLineEdit* field) { return field->text().toStdString(); }

}  // namespace

// filling_ keeps the page's own loading of its widgets from counting as an edit by the user.
void OptionsPage::markChanged() {
    if (filling_) return;
    changed_ = true;
    emit modified();
}

// ---------------------------------------------------------------- View

CPage1::CPage1(const ViewPageValues& values, QWidget* parent)
    : OptionsPage(parent), ui_(new Ui::OptionsViewPageLayout), values_(values) {
    ui_->setupUi(this);
    setToolTips(this, {id::ShowPointNumbering, id::AutoIncrementBox, id::StartAt, id::PositiveSouth,
                       id::HemispherePrefix, id::DegreeSymbols, id::GeoPrecisionField, id::MetPrecisionField});
    ui_->geographicPrecisionSpin->setSpinRange(0, options_limit::GeoPrecisionMax);
    ui_->projectionPrecisionSpin->setSpinRange(0, options_limit::MetPrecisionMax);

    filling_ = true;
    ui_->showPointNumberingCheck->setChecked(values_.pointNumbering != 0);
    ui_->autoIncrementCheck->setChecked(values_.autoIncrement != 0);
    ui_->startAtCombo->setEditText(QString::fromStdString(values_.startAt));
    ui_->positiveSouthCheck->setChecked(values_.posSouth != 0);
    ui_->hemispherePrefixCheck->setChecked(values_.prefix != 0);
    ui_->degreeSymbolsCheck->setChecked(values_.symbols != 0);
    ui_->geographicPrecisionSpin->setValue(values_.geoPrecision);
    ui_->projectionPrecisionSpin->setValue(values_.metPrecision);
    filling_ = false;
    // Needed here because applyEnables is otherwise run by clicked, which setChecked does not
    // emit; without this call the enabled states would not match the values just loaded.
    applyEnables();

    for (QCheckBox* box : {ui_->showPointNumberingCheck, ui_->autoIncrementCheck, ui_->positiveSouthCheck,
                           ui_->hemispherePrefixCheck, ui_->degreeSymbolsCheck})
        connect(box, &QCheckBox::clicked, this, &CPage1::markChanged);
    connect(ui_->showPointNumberingCheck, &QCheckBox::clicked, this, &CPage1::applyEnables);
    connect(ui_->autoIncrementCheck, &QCheckBox::clicked, this, &CPage1::applyEnables);
    connect(ui_->startAtCombo, &QComboBox::editTextChanged, this, &CPage1::markChanged);
    connect(ui_->startAtCombo, &QComboBox::activated, this, &CPage1::markChanged);
    for (PrecisionSpinBox* field : {ui_->geographicPrecisionSpin, ui_->projectionPrecisionSpin})
        connect(field, &QSpinBox::textChanged, this, &CPage1::markChanged);
}

// ui_ holds only pointers to the widgets; the widgets themselves are children of the page and Qt
// deletes them with it.
CPage1::~CPage1() { delete ui_; }

void CPage1::applyEnables() {
    const ViewEnables e = viewEnables(ui_->showPointNumberingCheck->isChecked(), ui_->autoIncrementCheck->isChecked());
    ui_->autoIncrementCheck->setEnabled(e.autoIncrement);
    ui_->startAtLabel->setEnabled(e.startAt);
    ui_->startAtCombo->setEnabled(e.startAt);
}

std::optional<FieldProblem> CPage1::takeControls() {
    ViewPageFields fields;
    fields.pointNumbering = ui_->showPointNumberingCheck->isChecked();
    fields.autoIncrement = ui_->autoIncrementCheck->isChecked();
    // A disabled combo is still read, so the start text survives while numbering is off.
    fields.startAt = ui_->startAtCombo->currentText().toStdString();
    fields.posSouth = ui_->positiveSouthCheck->isChecked();
    fields.prefix = ui_->hemispherePrefixCheck->isChecked();
    fields.symbols = ui_->degreeSymbolsCheck->isChecked();
    // The text is read, not value(), so that readViewPage judges what the field shows and can name
    // the fault in its message.
    fields.geoPrecision = ui_->geographicPrecisionSpin->text().toStdString();
    fields.metPrecision = ui_->projectionPrecisionSpin->text().toStdString();
    const ViewPageReading reading = readViewPage(fields);
    if (reading.problem) return reading.problem;
    values_ = reading.values;
    return std::nullopt;
}

// ---------------------------------------------------------------- Interactive Output

CPage2::CPage2(const OutputPageValues& values, QWidget* parent)
    : OptionsPage(parent), ui_(new Ui::OptionsOutputPageLayout), values_(values) {
    ui_->setupUi(this);
    setToolTips(this, {id::OutputFileField, id::OutputFileChange, id::NewOutputAtStartUp, id::AddStationNames,
                       id::PromptStationName, id::AutoNaming, id::DefaultStationName});

    filling_ = true;
    ui_->outputFileEdit->setText(QString::fromStdString(values_.outputFile));
    ui_->newOutputAtStartUpCheck->setChecked(values_.newFileAtStartUp != 0);
    ui_->addStationNamesCheck->setChecked(values_.addStationNames != 0);
    (values_.naming == 0 ? ui_->promptStationNameRadio : ui_->autoNamingRadio)->setChecked(true);
    ui_->defaultStationNameEdit->setText(QString::fromStdString(values_.defaultStationName));
    filling_ = false;
    applyEnables();

    // The list names QAbstractButton* outright because check boxes and radio buttons are different
    // types, from which a braced list could not deduce one.
    for (QAbstractButton* button :
         std::initializer_list<QAbstractButton*>{ui_->newOutputAtStartUpCheck, ui_->addStationNamesCheck,
                                                 ui_->promptStationNameRadio, ui_->autoNamingRadio})
        connect(button, &QAbstractButton::clicked, this, &CPage2::markChanged);
    // newOutputAtStartUpCheck is left out here, since outputEnables does not depend on it.
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
             ui_->addStationNamesCheck, ui_->promptStationNameRadio, ui_->autoNamingRadio})
        connect(button, &QAbstractButton::clicked, this, &CPage2::applyEnables);
    // textEdited fires for typing but not for setText, which is why change() has to call
    // markChanged itself.
    for (QLineEdit* field : {ui_->outputFileEdit, ui_->defaultStationNameEdit})
        connect(field, &QLineEdit::textEdited, this, &CPage2::markChanged);
    connect(ui_->changeOutputFileButton, &QPushButton::clicked, this, &CPage2::change);
}

CPage2::~CPage2() { delete ui_; }

void CPage2::applyEnables() {
    const OutputEnables e =
        outputEnables(ui_->addStationNamesCheck->isChecked(), ui_->promptStationNameRadio->isChecked());
    ui_->promptStationNameRadio->setEnabled(e.naming);
    ui_->autoNamingRadio->setEnabled(e.naming);
    ui_->defaultStationNameLabel->setEnabled(e.defaultName);
    ui_->defaultStationNameEdit->setEnabled(e.defaultName);
}

void CPage2::change() {
    FileChooserState chooser;
    const std::string chosen = chooseFile(this, chooser, outputFileRequest(text(ui_->outputFileEdit)));
    if (chosen.empty()) return;
    ui_->outputFileEdit->setText(QString::fromStdString(chosen));
    // Choosing the current default file again marks the page too, but optionsChanges compares the
    // names and then reports no new output file.
    markChanged();
}

std::optional<FieldProblem> CPage2::takeControls() {
    OutputPageValues taken;
    taken.outputFile = text(ui_->outputFileEdit);
    taken.newFileAtStartUp = ui_->newOutputAtStartUpCheck->isChecked() ? 1 : 0;
    taken.addStationNames = ui_->addStationNamesCheck->isChecked() ? 1 : 0;
    // Two radio buttons carry one value, so only one is read: prompt selected is 0, otherwise 1,
    // the same coding the constructor reads.
    taken.naming = ui_->promptStationNameRadio->isChecked() ? 0 : 1;
    taken.defaultStationName = text(ui_->defaultStationNameEdit);
    if (auto problem = checkOutputPage(taken)) return problem;
    values_ = taken;
    return std::nullopt;
}

// ---------------------------------------------------------------- Log File

CPage3::CPage3(const LogPageValues& values, QWidget* parent)
    : OptionsPage(parent), ui_(new Ui::OptionsLogPageLayout), values_(values) {
    ui_->setupUi(this);
    setToolTips(this, {id::LogFileField, id::LogFileChange, id::LogFileView, id::LogHeader});

    filling_ = true;
    ui_->logFileEdit->setText(QString::fromStdString(values_.logFile));
    ui_->logHeaderEdit->setPlainText(QString::fromStdString(values_.header));
    filling_ = false;

    // A path set by "Change..." counts as an edit, as a typed one does.
    connect(ui_->logFileEdit, &QLineEdit::textChanged, this, &CPage3::edited);
    connect(ui_->logHeaderEdit, &QPlainTextEdit::textChanged, this, &CPage3::markChanged);
    connect(ui_->changeLogFileButton, &QPushButton::clicked, this, &CPage3::change);
    connect(ui_->viewLogFileButton, &QPushButton::clicked, this, &CPage3::view);
}

CPage3::~CPage3() { delete ui_; }

// Compares with the path last accepted: after "a.log" was taken, typing "a.logx" disables View,
// and deleting the x enables it again. The page stays marked as changed all the same, since
// markChanged never compares values.
void CPage3::edited() {
    markChanged();
    ui_->viewLogFileButton->setEnabled(logViewEnabled(text(ui_->logFileEdit), values_.logFile));
}

void CPage3::change() {
    FileChooserState chooser;
    const std::string chosen = chooseFile(this, chooser, logFileRequest(text(ui_->logFileEdit)));
    // setText emits textChanged when the path differs, so edited() marks the page and updates
    // View; no separate markChanged is needed as on the output page.
    if (!chosen.empty()) ui_->logFileEdit->setText(QString::fromStdString(chosen));
}

void CPage3::view() {
    const std::string path = text(ui_->logFileEdit);
    // A log that does not exist yet is started with the header as it stands on the page, even if
    // not yet accepted. An existing log is not rewritten, so an edited header does not reach it
    // here.
    if (!fileExists(path)) writeTextFile(path, "w", ui_->logHeaderEdit->toPlainText().toStdString());
    // Asked for by name: a log that could not be made is never a silent no.
    if (!fileExists(path) && reportWriteFailure(this, path)) return;
    // A viewer that cannot start is named as what failed, as from the menu.
    viewTextFile(this, path);
}

std::optional<FieldProblem> CPage3::takeControls() {
    const LogPageValues taken{text(ui_->logFileEdit), ui_->logHeaderEdit->toPlainText().toStdString()};
    if (auto problem = checkLogPage(taken)) return problem;
    values_ = taken;
    // values_.logFile now equals the field, which is the condition logViewEnabled tests. Accepting
    // the page emits no textChanged, so edited() would not run and the button is set here.
    ui_->viewLogFileButton->setEnabled(true);
    return std::nullopt;
}

}  // namespace brelka
