#include "grid/grid_properties_dlg.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "grid/grid_engine.h"
#include "grid/grid_properties_form.h"
#include "resources/string_table.h"
#include "shell/message_service.h"
#include "shell/path_helpers.h"
#include "shell/status_messages.h"
#include "ui_grid_properties_dlg.h"

namespace brelka {

CGridPropertiesDlg::CGridPropertiesDlg(const std::string& gridPath, QWidget* parent)
    : HelpfulDialog(parent, QStringLiteral("brelka.chm::/html/NTV2_view_grid_prop.htm")),
      ui_(new Ui::GridPropertiesDlgLayout),
      gridPath_(gridPath),
      record_(std::make_unique<GridFileRecord>()) {
    ui_->setupUi(this);
    connectHelpButton();
    connect(ui_->id1, &QPushButton::clicked, this, &QDialog::accept);
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->id1011, ui_->id1012, ui_->id1104, ui_->id1053,
                                                      ui_->id1097, ui_->id1052, ui_->id1095, ui_->id1106,
                                                      ui_->id1010, ui_->id1098, ui_->id1099})
        w->setToolTip(loadString(controlIdOf(w)));
    ui_->id1011->setText(QString::fromStdString(gridPath_));

    const int status = reportGridProperties(gridPath_, extensionOf(gridPath_), *record_);
    if (status > 0) {
        MessageService::show(this, statusMessage(status), "Grid Properties", MessageIcon::Exclamation);
        return;
    }
    const GridPropertiesView view = gridPropertiesView(gridPath_, status, *record_);
    ui_->id1012->setText(QString::fromStdString(view.typeText));
    ui_->id1053->setText(QString::fromStdString(view.subGridCount));
    ui_->id1104->setText(QString::fromStdString(view.version));
    ui_->id1098->setText(QString::fromStdString(view.systemFrom));
    ui_->id1099->setText(QString::fromStdString(view.systemTo));
    ui_->id1097->clear();
    for (const std::string& name : view.subGridNames) ui_->id1097->addItem(QString::fromStdString(name));
    if (view.shown < 0) {
        ui_->id1097->setCurrentIndex(-1);
        MessageService::show(this, "Brelka found an error in the default grid file.\n", "Grid Properties",
                             MessageIcon::Exclamation);
    } else {
        ui_->id1097->setCurrentIndex(view.shown);
        showSubGrid(view.shown);
    }
    connect(ui_->id1097, &QComboBox::currentIndexChanged, this, &CGridPropertiesDlg::showSubGrid);
}

CGridPropertiesDlg::~CGridPropertiesDlg() { delete ui_; }

void CGridPropertiesDlg::showSubGrid(int index) {
    if (index < 0 || index >= record_->NUM_FILE || record_->sub_grids == nullptr) return;
    shown_ = index;
    const GridLimitTexts limits = subGridLimitTexts(record_->sub_grids[index]);
    ui_->id1052->setText(limits.north);
    ui_->id1095->setText(limits.south);
    ui_->id1106->setText(limits.west);
    ui_->id1010->setText(limits.east);
}

}  // namespace brelka
