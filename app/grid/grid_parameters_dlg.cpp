/*
 * Lets the user choose a distortion grid and the parameter set that goes with it, and shows the
 * grid's limits. A chosen file is read at once: one that can be used becomes gridPath_, fills the
 * limits, enables OK and selects its datum's national set, while any other is reported and
 * disables OK. The path and set the dialog was opened with are kept beside the current ones, so
 * that accept() can tell whether anything changed.
 */
#include "grid/grid_parameters_dlg.h"

#include <QEvent>
#include <QLineEdit>

#include <memory>

#include "grid/default_grid.h"
#include "grid/grid_engine.h"
#include "grid/grid_limits.h"
#include "grid/parameter_sets.h"
#include "resources/string_table.h"
#include "shell/file_chooser.h"
#include "shell/message_service.h"
#include "shell/path_helpers.h"
#include "shell/status_messages.h"
#include "shell/text_format.h"
#include "shell/user_settings.h"
#include "ui_grid_parameters_dlg.h"

namespace brelka {

CGridParametersDlg::CGridParametersDlg(int indexResult, const std::string& gridPath,
                                       const std::string& setName, QWidget* parent)
    : HelpfulDialog(parent, QStringLiteral("brelka.chm::/html/TC_choose_grid.htm")),
      ui_(new Ui::GridParametersDlgLayout),
      indexResult_(indexResult),
      gridPath_(gridPath),
      setName_(setName),
      openedGridPath_(gridPath),
      openedSetName_(setName) {
    ui_->setupUi(this);
    connectHelpButton();
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->parameterSetCombo, ui_->browseButton, ui_->gridFileNameEdit})
        w->setToolTip(loadString(controlIdOf(w)));
    for (const PublishedParameterSet& set : publishedParameterSets())
        ui_->parameterSetCombo->addItem(QString::fromUtf8(set.name.data(), static_cast<qsizetype>(set.name.size())));
    // findText gives -1 for a name that is not in the list, which leaves the combo box with no set
    // selected.
    ui_->parameterSetCombo->setCurrentIndex(ui_->parameterSetCombo->findText(QString::fromStdString(setName_)));

    // The path is shortened to the field's width, so the dialog watches the field for resizes and
    // shortens it again.
    ui_->gridFileNameEdit->installEventFilter(this);
    connect(ui_->browseButton, &QPushButton::clicked, this, &CGridParametersDlg::browse);
    connect(ui_->okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // With no grid there is nothing to read, so the limits and the OK button stay as the layout
    // has them.
    if (gridPath_ == kNoGridSpecified) return;
    computeLimits();
    showPath(QString::fromStdString(gridPath_));
}

void CGridParametersDlg::showPath(const QString& path) {
    // The full path is kept here because the field may hold a shortened text; that text must not
    // be read back as a path.
    shownPath_ = path;
    QLineEdit* field = ui_->gridFileNameEdit;
    const QMargins margins = field->textMargins();
    // The frame and the field's own inner margins take a few pixels.
    const int room = field->width() - margins.left() - margins.right() - 12;
    const QString shown = field->fontMetrics().elidedText(path, Qt::ElideMiddle, room);
    field->setText(shown);
    field->setCursorPosition(0);
    // A shortened path can be read in full in the tooltip; one that fits leaves room for the usual
    // help text.
    field->setToolTip(shown == path ? loadString(id::GridFileName) : path);
}

bool CGridParametersDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->gridFileNameEdit && event->type() == QEvent::Resize && !shownPath_.isEmpty())
        showPath(shownPath_);
    // The event is passed on in any case, so the field still handles its own resize.
    return HelpfulDialog::eventFilter(watched, event);
}

CGridParametersDlg::~CGridParametersDlg() { delete ui_; }

void CGridParametersDlg::clearLimits(const QString& text) {
    for (QLabel* limit : {ui_->northLimit, ui_->southLimit, ui_->westLimit, ui_->eastLimit}) limit->setText(text);
}

// Reads the record of gridPath_, so that member must be set before the call. It also fills
// gridFrom_, the datum that the choice of the national set and the warning in accept() depend on.
void CGridParametersDlg::computeLimits() {
    auto record = std::make_unique<GridFileRecord>();
    const int status = reportGridProperties(gridPath_, extensionOf(gridPath_), *record);
    // Only positive statuses are failures here; the obsolete layout is negative and goes on to
    // show its limits.
    if (status > 0) return;
    gridFrom_ = record->SYSTEM_F;
    if (const auto limits = gridLimits(*record)) {
        const GridLimitTexts texts = gridLimitTexts(*limits);
        ui_->northLimit->setText(texts.north);
        ui_->southLimit->setText(texts.south);
        ui_->eastLimit->setText(texts.east);
        ui_->westLimit->setText(texts.west);
    }
    ui_->okButton->setEnabled(true);
}

void CGridParametersDlg::browse() {
    FileChooserState chooser;
    ChooseFileRequest request;
    request.title = "Select the NTv2 distortion grid file...";
    request.filter = "NTv2 Binary Grid File (*.gsb)|*.gsb|NTv2 ASCII Grid File (*.asc)|*.asc||";
    const std::string chosen = chooseFile(this, chooser, request);
    if (chosen.empty()) return;
    // A path the settings cannot keep would be lost at the next start.
    if (chosen.size() > setting_limit::PathBytes) {
        MessageService::show(this,
                             format("The grid's path is longer than %zu characters, more than the settings can "
                                    "keep:\n%s\n\nMove the grid to a shorter path and choose it there.",
                                    setting_limit::PathBytes, chosen.c_str()),
                             "Select Distortion Grid", MessageIcon::Exclamation);
        return;
    }

    // The path is shown before the file is read, so a refused file's name stays in the field while
    // its message is up.
    showPath(QString::fromStdString(chosen));
    auto record = std::make_unique<GridFileRecord>();
    const int status = reportGridProperties(chosen, extensionOf(chosen), *record);
    indexResult_ = status;
    if (status == ST_OBSOLETE_GRID)
        MessageService::show(this, obsoleteGridMessage(), "Obsolete File Format", MessageIcon::Exclamation);
    // An obsolete grid has had its message by now and is then taken like any other usable one.
    if (status <= 0) {
        // The order matters: computeLimits reads gridPath_ and sets gridFrom_, which
        // nationalSetFor needs. Run earlier, the lookup would use the previous grid's datum.
        gridPath_ = chosen;
        computeLimits();
        // A new grid brings the national set of its own datum, in sight in
        // the list, where the user may still choose another.
        if (const auto national = nationalSetFor(gridFrom_))
            ui_->parameterSetCombo->setCurrentIndex(
                ui_->parameterSetCombo->findText(QString::fromStdString(*national)));
        return;
    }
    StatusMessageRecord message;
    message.grid_path = chosen;
    composeStatusMessage(message, status, NewGridMarker{});
    MessageService::show(this, message.message, "Select Distortion Grid", MessageIcon::Exclamation);
    // gridPath_ still holds the earlier grid, so OK is disabled to keep that grid from being
    // confirmed while the refused path is on show. The next usable file enables it again through
    // computeLimits.
    ui_->okButton->setEnabled(false);
    clearLimits(QStringLiteral(" "));
}

void CGridParametersDlg::accept() {
    setName_ = ui_->parameterSetCombo->currentText().toStdString();
    // Compared with the values from the constructor, so confirming the dialog untouched does not
    // repeat the warning. Choosing another grid and then going back to the first also counts as
    // unchanged.
    const bool changed = gridPath_ != openedGridPath_ || setName_ != openedSetName_;
    if (changed) {
        if (const auto warning = setDatumWarning(setName_, gridFrom_, fileNameOf(gridPath_)))
            MessageService::show(this, *warning, "Select Distortion Grid", MessageIcon::Exclamation);
    }
    // The warning only informs: the dialog closes as accepted with or without it.
    HelpfulDialog::accept();
}

}  // namespace brelka
