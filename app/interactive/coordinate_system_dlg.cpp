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

    for (QRadioButton* r : {ui_->id1024, ui_->id1057}) r->setToolTip(loadString(id::FormatDms));
    for (QRadioButton* r : {ui_->id1022, ui_->id1056}) r->setToolTip(loadString(id::FormatDmin));
    for (QRadioButton* r : {ui_->id1020, ui_->id1055}) r->setToolTip(loadString(id::FormatDegrees));
    ui_->id1030->setToolTip(loadString(id::InputDatumList));
    ui_->id1033->setToolTip(loadString(id::InputTypeList));
    ui_->id1061->setToolTip(loadString(id::OutputDatumList));
    ui_->id1067->setToolTip(loadString(id::OutputTypeList));

    for (QComboBox* datums : {ui_->id1030, ui_->id1061}) datums->addItems(datumNames());
    auto* inputFormats = new QButtonGroup(this);
    inputFormats->addButton(ui_->id1024, 0);
    inputFormats->addButton(ui_->id1022, 1);
    inputFormats->addButton(ui_->id1020, 2);
    auto* outputFormats = new QButtonGroup(this);
    outputFormats->addButton(ui_->id1057, 0);
    outputFormats->addButton(ui_->id1056, 1);
    outputFormats->addButton(ui_->id1055, 2);

    ui_->id1030->setCurrentIndex(settings_.InputDatum);
    ui_->id1061->setCurrentIndex(settings_.OutputDatum);
    ui_->id1033->addItems({QStringLiteral("Geographic "), mapGridName(settings_.InputDatum)});
    ui_->id1067->addItems({QStringLiteral("Geographic "), mapGridName(settings_.OutputDatum)});
    ui_->id1033->setCurrentRow(settings_.InputProj);
    ui_->id1067->setCurrentRow(settings_.OutputProj);
    if (auto* b = inputFormats->button(settings_.InputDMS)) b->setChecked(true);
    if (auto* b = outputFormats->button(settings_.OutputDMS)) b->setChecked(true);
    ui_->id1142->setChecked(settings_.PromptOutputZone != 0);
    inputTypeChanged();
    outputTypeChanged();

    connect(ui_->id1030, &QComboBox::currentIndexChanged, this, [this] {
        refillTypeList(true);
        inputTypeChanged();
    });
    connect(ui_->id1061, &QComboBox::currentIndexChanged, this, [this] {
        refillTypeList(false);
        outputTypeChanged();
    });
    connect(ui_->id1033, &QListWidget::currentRowChanged, this, &CCoordinateSystemDlg::inputTypeChanged);
    connect(ui_->id1067, &QListWidget::currentRowChanged, this, &CCoordinateSystemDlg::outputTypeChanged);
    connect(ui_->id1, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->id2, &QPushButton::clicked, this, &QDialog::reject);
}

CCoordinateSystemDlg::~CCoordinateSystemDlg() { delete ui_; }

void CCoordinateSystemDlg::refillTypeList(bool input) {
    QListWidget* list = input ? ui_->id1033 : ui_->id1067;
    const int datum = (input ? ui_->id1030 : ui_->id1061)->currentIndex();
    const int selected = list->currentRow();
    const QSignalBlocker quiet(list);
    list->clear();
    list->addItems({QStringLiteral("Geographic "), mapGridName(datum)});
    list->setCurrentRow(selected);
}

void CCoordinateSystemDlg::inputTypeChanged() {
    const bool geographic = ui_->id1033->currentRow() == 0;
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->id1020, ui_->id1022, ui_->id1024, ui_->id1026})
        w->setEnabled(geographic);
}

void CCoordinateSystemDlg::outputTypeChanged() {
    const bool geographic = ui_->id1067->currentRow() == 0;
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->id1055, ui_->id1056, ui_->id1057, ui_->id1058})
        w->setEnabled(geographic);
    ui_->id1142->setEnabled(!geographic);
}

CoordinateSystemChoice CCoordinateSystemDlg::readChoice() const {
    CoordinateSystemChoice c;
    c.inputDatum = ui_->id1030->currentIndex();
    c.inputProj = ui_->id1033->currentRow();
    c.inputDMS = ui_->id1024->isChecked() ? 0 : ui_->id1022->isChecked() ? 1 : 2;
    c.outputDatum = ui_->id1061->currentIndex();
    c.outputProj = ui_->id1067->currentRow();
    c.outputDMS = ui_->id1057->isChecked() ? 0 : ui_->id1056->isChecked() ? 1 : 2;
    c.promptOutputZone = ui_->id1142->isChecked();
    return c;
}

void CCoordinateSystemDlg::accept() {
    const CoordinateSystemChoice choice = readChoice();
    if (const auto problem = choiceProblem(choice)) {
        MessageService::show(this, *problem, "Error", MessageIcon::Exclamation);
        return;
    }
    storeChoice(choice, settings_);
    HelpfulDialog::accept();
}

}  // namespace brelka
