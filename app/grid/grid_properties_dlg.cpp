/*
 * Reads a grid's header once, in the constructor, and spreads the texts over the dialog's fields.
 * After that, control comes back through the sub-grid list, whose index change makes showSubGrid
 * refill the four limit fields from the same record. That record must therefore be filled before
 * showSubGrid runs and kept as long as the dialog.
 */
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
    connect(ui_->okButton, &QPushButton::clicked, this, &QDialog::accept);
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->fileNameEdit, ui_->fileTypeEdit, ui_->versionEdit,
                                                      ui_->subGridCountEdit, ui_->subGridCombo, ui_->subGridNorthEdit,
                                                      ui_->subGridSouthEdit, ui_->subGridWestEdit, ui_->subGridEastEdit,
                                                      ui_->systemFromEdit, ui_->systemToEdit})
        w->setToolTip(loadString(controlIdOf(w)));
    ui_->fileNameEdit->setText(QString::fromStdString(gridPath_));

    const int status = reportGridProperties(gridPath_, extensionOf(gridPath_), *record_);
    // Negative statuses pass: the obsolete layout is still shown, and its status goes on to word
    // the type text. A positive one ends here with just the file name and tool tips set, the list
    // unconnected and shown_ still -1.
    if (status > 0) {
        MessageService::show(this, statusMessage(status), "Grid Properties", MessageIcon::Exclamation);
        return;
    }
    const GridPropertiesView view = gridPropertiesView(gridPath_, status, *record_);
    ui_->fileTypeEdit->setText(QString::fromStdString(view.typeText));
    ui_->subGridCountEdit->setText(QString::fromStdString(view.subGridCount));
    ui_->versionEdit->setText(QString::fromStdString(view.version));
    ui_->systemFromEdit->setText(QString::fromStdString(view.systemFrom));
    ui_->systemToEdit->setText(QString::fromStdString(view.systemTo));
    ui_->subGridCombo->clear();
    for (const std::string& name : view.subGridNames) ui_->subGridCombo->addItem(QString::fromStdString(name));
    if (view.shown < 0) {
        // QComboBox makes the first item added to an empty list current by itself; -1 undoes that,
        // so no name stands beside limits that were not filled.
        ui_->subGridCombo->setCurrentIndex(-1);
        MessageService::show(this, "Brelka found an error in the default grid file.\n", "Grid Properties",
                             MessageIcon::Exclamation);
    } else {
        ui_->subGridCombo->setCurrentIndex(view.shown);
        showSubGrid(view.shown);
    }
    // Connected last, because filling the list changes its index and would call showSubGrid too
    // early; hence the direct call above.
    connect(ui_->subGridCombo, &QComboBox::currentIndexChanged, this, &CGridPropertiesDlg::showSubGrid);
}

CGridPropertiesDlg::~CGridPropertiesDlg() { delete ui_; }

void CGridPropertiesDlg::showSubGrid(int index) {
    // The combo box reports -1 when nothing is selected. With three sub-grids, 0 to 2 pass;
    // otherwise the limits already shown stay.
    if (index < 0 || index >= record_->NUM_FILE || record_->sub_grids == nullptr) return;
    shown_ = index;
    const GridLimitTexts limits = subGridLimitTexts(record_->sub_grids[index]);
    ui_->subGridNorthEdit->setText(limits.north);
    ui_->subGridSouthEdit->setText(limits.south);
    ui_->subGridWestEdit->setText(limits.west);
    ui_->subGridEastEdit->setText(limits.east);
}

}  // namespace brelka
