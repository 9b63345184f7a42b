/*
 * Fills the widgets from a private copy of the settings and writes them back to that copy only
 * when a valid choice is accepted. List rows, combo indexes and button ids are the stored codes
 * themselves, so values pass between widgets and settings without a lookup. A change of datum
 * rebuilds the matching type list, and a change of type then decides which format controls are
 * enabled.
 */
#include "interactive/coordinate_system_dlg.h"

#include <QButtonGroup>

#include "resources/string_table.h"
#include "shell/message_service.h"
#include "ui_coordinate_system_dlg.h"

namespace brelka {

CCoordinateSystemDlg::CCoordinateSystemDlg(const UserSettings& settings, QWidget* parent)
    : HelpfulDialog(parent, QStringLiteral("brelka.chm::/html/TC_choose_coord_sys.htm")),
      ui_(new Ui::CoordinateSystemDlgLayout),
      settings_(settings) {
    ui_->setupUi(this);
    connectHelpButton();

    for (QRadioButton* r : {ui_->inputDmsRadio, ui_->outputDmsRadio}) r->setToolTip(loadString(id::FormatDms));
    for (QRadioButton* r : {ui_->inputDecimalMinutesRadio, ui_->outputDecimalMinutesRadio})
        r->setToolTip(loadString(id::FormatDmin));
    for (QRadioButton* r : {ui_->inputDecimalDegreesRadio, ui_->outputDecimalDegreesRadio})
        r->setToolTip(loadString(id::FormatDegrees));
    ui_->inputDatumCombo->setToolTip(loadString(id::InputDatumList));
    ui_->inputTypeList->setToolTip(loadString(id::InputTypeList));
    ui_->outputDatumCombo->setToolTip(loadString(id::OutputDatumList));
    ui_->outputTypeList->setToolTip(loadString(id::OutputTypeList));

    // The index in these combos is used directly as the datum code, so the order of datumNames()
    // matters.
    for (QComboBox* datums : {ui_->inputDatumCombo, ui_->outputDatumCombo}) datums->addItems(datumNames());
    // The ids match the InputDMS and OutputDMS codes: 0 for DMS, 1 for decimal minutes, 2 for
    // decimal degrees.
    auto* inputFormats = new QButtonGroup(this);
    inputFormats->addButton(ui_->inputDmsRadio, 0);
    inputFormats->addButton(ui_->inputDecimalMinutesRadio, 1);
    inputFormats->addButton(ui_->inputDecimalDegreesRadio, 2);
    auto* outputFormats = new QButtonGroup(this);
    outputFormats->addButton(ui_->outputDmsRadio, 0);
    outputFormats->addButton(ui_->outputDecimalMinutesRadio, 1);
    outputFormats->addButton(ui_->outputDecimalDegreesRadio, 2);

    ui_->inputDatumCombo->setCurrentIndex(settings_.InputDatum);
    ui_->outputDatumCombo->setCurrentIndex(settings_.OutputDatum);
    // Row 0 is geographic and row 1 the map grid, matching the values of InputProj and OutputProj.
    ui_->inputTypeList->addItems({QStringLiteral("Geographic "), mapGridName(settings_.InputDatum)});
    ui_->outputTypeList->addItems({QStringLiteral("Geographic "), mapGridName(settings_.OutputDatum)});
    ui_->inputTypeList->setCurrentRow(settings_.InputProj);
    ui_->outputTypeList->setCurrentRow(settings_.OutputProj);
    // button() gives null for a code outside 0 to 2, and the radios are then left as they are.
    if (auto* b = inputFormats->button(settings_.InputDMS)) b->setChecked(true);
    if (auto* b = outputFormats->button(settings_.OutputDMS)) b->setChecked(true);
    ui_->promptOutputZoneCheck->setChecked(settings_.PromptOutputZone != 0);
    // The signals are not connected yet, so the enabled states are set here by hand.
    inputTypeChanged();
    outputTypeChanged();

    connect(ui_->inputDatumCombo, &QComboBox::currentIndexChanged, this, [this] {
        refillTypeList(true);
        inputTypeChanged();
    });
    connect(ui_->outputDatumCombo, &QComboBox::currentIndexChanged, this, [this] {
        refillTypeList(false);
        outputTypeChanged();
    });
    connect(ui_->inputTypeList, &QListWidget::currentRowChanged, this, &CCoordinateSystemDlg::inputTypeChanged);
    connect(ui_->outputTypeList, &QListWidget::currentRowChanged, this, &CCoordinateSystemDlg::outputTypeChanged);
    // accept is virtual, so this connection still reaches the override below with its check of the
    // choice.
    connect(ui_->okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Frees only the layout's struct of pointers; the widgets are children of the dialog and go with
// it.
CCoordinateSystemDlg::~CCoordinateSystemDlg() { delete ui_; }

void CCoordinateSystemDlg::refillTypeList(bool input) {
    QListWidget* list = input ? ui_->inputTypeList : ui_->outputTypeList;
    const int datum = (input ? ui_->inputDatumCombo : ui_->outputDatumCombo)->currentIndex();
    // Read before clear(), which drops the current row; the same type is selected again under the
    // new datum's grid name.
    const int selected = list->currentRow();
    // Without the blocker, clearing and refilling would run the type-changed slot with no row
    // selected. The datum handlers call that slot themselves once the list is whole.
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems({QStringLiteral("Geographic "), mapGridName(datum)});
    list->setCurrentRow(selected);
}

// Disabling the radios does not uncheck them, so the angle format survives a spell on the map grid
// and is still read by readChoice.
void CCoordinateSystemDlg::inputTypeChanged() {
    const bool geographic = ui_->inputTypeList->currentRow() == 0;
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->inputDecimalDegreesRadio, ui_->inputDecimalMinutesRadio,
                                                      ui_->inputDmsRadio, ui_->inputFormatGroup})
        w->setEnabled(geographic);
}

void CCoordinateSystemDlg::outputTypeChanged() {
    const bool geographic = ui_->outputTypeList->currentRow() == 0;
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->outputDecimalDegreesRadio, ui_->outputDecimalMinutesRadio,
                                                      ui_->outputDmsRadio, ui_->outputFormatGroup})
        w->setEnabled(geographic);
    // Works the opposite way to the format controls, since a zone belongs to grid output only.
    ui_->promptOutputZoneCheck->setEnabled(!geographic);
}

CoordinateSystemChoice CCoordinateSystemDlg::readChoice() const {
    CoordinateSystemChoice c;
    c.inputDatum = ui_->inputDatumCombo->currentIndex();
    c.inputProj = ui_->inputTypeList->currentRow();
    // If neither of the first two radios is checked, the format reads as 2.
    c.inputDMS = ui_->inputDmsRadio->isChecked() ? 0 : ui_->inputDecimalMinutesRadio->isChecked() ? 1 : 2;
    c.outputDatum = ui_->outputDatumCombo->currentIndex();
    c.outputProj = ui_->outputTypeList->currentRow();
    c.outputDMS = ui_->outputDmsRadio->isChecked() ? 0 : ui_->outputDecimalMinutesRadio->isChecked() ? 1 : 2;
    c.promptOutputZone = ui_->promptOutputZoneCheck->isChecked();
    return c;
}

void CCoordinateSystemDlg::accept() {
    const CoordinateSystemChoice choice = readChoice();
    // A refused choice leaves the dialog open and settings_ untouched.
    if (const auto problem = choiceProblem(choice)) {
        MessageService::show(this, *problem, "Error", MessageIcon::Exclamation);
        return;
    }
    // Stored before the dialog closes, so that settings() already holds the new choice when the
    // caller sees it accepted. Cancel skips this and leaves the copy as it was.
    storeChoice(choice, settings_);
    HelpfulDialog::accept();
}

}  // namespace brelka
