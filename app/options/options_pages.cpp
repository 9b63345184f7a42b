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

void setToolTips(QWidget* page, std::initializer_list<int> controls) {
    for (int id : controls)
        if (auto* w = control<QWidget>(page, id)) w->setToolTip(loadString(id));
}

std::string text(const QLineEdit* field) { return field->text().toStdString(); }

}  // namespace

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
    ui_->id1092->setSpinRange(0, options_limit::GeoPrecisionMax);
    ui_->id1048->setSpinRange(0, options_limit::MetPrecisionMax);

    filling_ = true;
    ui_->id1077->setChecked(values_.pointNumbering != 0);
    ui_->id1002->setChecked(values_.autoIncrement != 0);
    ui_->id1078->setEditText(QString::fromStdString(values_.startAt));
    ui_->id1080->setChecked(values_.posSouth != 0);
    ui_->id1079->setChecked(values_.prefix != 0);
    ui_->id1007->setChecked(values_.symbols != 0);
    ui_->id1092->setValue(values_.geoPrecision);
    ui_->id1048->setValue(values_.metPrecision);
    filling_ = false;
    applyEnables();

    for (QCheckBox* box : {ui_->id1077, ui_->id1002, ui_->id1080, ui_->id1079, ui_->id1007})
        connect(box, &QCheckBox::clicked, this, &CPage1::markChanged);
    connect(ui_->id1077, &QCheckBox::clicked, this, &CPage1::applyEnables);
    connect(ui_->id1002, &QCheckBox::clicked, this, &CPage1::applyEnables);
    connect(ui_->id1078, &QComboBox::editTextChanged, this, &CPage1::markChanged);
    connect(ui_->id1078, &QComboBox::activated, this, &CPage1::markChanged);
    for (PrecisionSpinBox* field : {ui_->id1092, ui_->id1048})
        connect(field, &QSpinBox::textChanged, this, &CPage1::markChanged);
}

CPage1::~CPage1() { delete ui_; }

void CPage1::applyEnables() {
    const ViewEnables e = viewEnables(ui_->id1077->isChecked(), ui_->id1002->isChecked());
    ui_->id1002->setEnabled(e.autoIncrement);
    ui_->id1111->setEnabled(e.startAt);
    ui_->id1078->setEnabled(e.startAt);
}

std::optional<FieldProblem> CPage1::takeControls() {
    ViewPageFields fields;
    fields.pointNumbering = ui_->id1077->isChecked();
    fields.autoIncrement = ui_->id1002->isChecked();
    fields.startAt = ui_->id1078->currentText().toStdString();
    fields.posSouth = ui_->id1080->isChecked();
    fields.prefix = ui_->id1079->isChecked();
    fields.symbols = ui_->id1007->isChecked();
    fields.geoPrecision = ui_->id1092->text().toStdString();
    fields.metPrecision = ui_->id1048->text().toStdString();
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
    ui_->id1064->setText(QString::fromStdString(values_.outputFile));
    ui_->id1005->setChecked(values_.newFileAtStartUp != 0);
    ui_->id1001->setChecked(values_.addStationNames != 0);
    (values_.naming == 0 ? ui_->id1090 : ui_->id1003)->setChecked(true);
    ui_->id1006->setText(QString::fromStdString(values_.defaultStationName));
    filling_ = false;
    applyEnables();

    for (QAbstractButton* button :
         std::initializer_list<QAbstractButton*>{ui_->id1005, ui_->id1001, ui_->id1090, ui_->id1003})
        connect(button, &QAbstractButton::clicked, this, &CPage2::markChanged);
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{ui_->id1001, ui_->id1090, ui_->id1003})
        connect(button, &QAbstractButton::clicked, this, &CPage2::applyEnables);
    for (QLineEdit* field : {ui_->id1064, ui_->id1006})
        connect(field, &QLineEdit::textEdited, this, &CPage2::markChanged);
    connect(ui_->id1062, &QPushButton::clicked, this, &CPage2::change);
}

CPage2::~CPage2() { delete ui_; }

void CPage2::applyEnables() {
    const OutputEnables e = outputEnables(ui_->id1001->isChecked(), ui_->id1090->isChecked());
    ui_->id1090->setEnabled(e.naming);
    ui_->id1003->setEnabled(e.naming);
    ui_->id1109->setEnabled(e.defaultName);
    ui_->id1006->setEnabled(e.defaultName);
}

void CPage2::change() {
    FileChooserState chooser;
    const std::string chosen = chooseFile(this, chooser, outputFileRequest(text(ui_->id1064)));
    if (chosen.empty()) return;
    ui_->id1064->setText(QString::fromStdString(chosen));
    markChanged();
}

std::optional<FieldProblem> CPage2::takeControls() {
    OutputPageValues taken;
    taken.outputFile = text(ui_->id1064);
    taken.newFileAtStartUp = ui_->id1005->isChecked() ? 1 : 0;
    taken.addStationNames = ui_->id1001->isChecked() ? 1 : 0;
    taken.naming = ui_->id1090->isChecked() ? 0 : 1;
    taken.defaultStationName = text(ui_->id1006);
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
    ui_->id1043->setText(QString::fromStdString(values_.logFile));
    ui_->id1015->setPlainText(QString::fromStdString(values_.header));
    filling_ = false;

    // A path set by "Change..." counts as an edit, as a typed one does.
    connect(ui_->id1043, &QLineEdit::textChanged, this, &CPage3::edited);
    connect(ui_->id1015, &QPlainTextEdit::textChanged, this, &CPage3::markChanged);
    connect(ui_->id1042, &QPushButton::clicked, this, &CPage3::change);
    connect(ui_->id1044, &QPushButton::clicked, this, &CPage3::view);
}

CPage3::~CPage3() { delete ui_; }

void CPage3::edited() {
    markChanged();
    ui_->id1044->setEnabled(logViewEnabled(text(ui_->id1043), values_.logFile));
}

void CPage3::change() {
    FileChooserState chooser;
    const std::string chosen = chooseFile(this, chooser, logFileRequest(text(ui_->id1043)));
    if (!chosen.empty()) ui_->id1043->setText(QString::fromStdString(chosen));
}

void CPage3::view() {
    const std::string path = text(ui_->id1043);
    if (!fileExists(path)) writeTextFile(path, "w", ui_->id1015->toPlainText().toStdString());
    // Asked for by name: a log that could not be made is never a silent no.
    if (!fileExists(path) && reportWriteFailure(this, path)) return;
    // A viewer that cannot start is named as what failed, as from the menu.
    viewTextFile(this, path);
}

std::optional<FieldProblem> CPage3::takeControls() {
    const LogPageValues taken{text(ui_->id1043), ui_->id1015->toPlainText().toStdString()};
    if (auto problem = checkLogPage(taken)) return problem;
    values_ = taken;
    ui_->id1044->setEnabled(true);
    return std::nullopt;
}

}  // namespace brelka
