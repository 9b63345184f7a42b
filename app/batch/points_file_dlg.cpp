#include "batch/points_file_dlg.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>

#include <algorithm>

#include "batch/batch_status_bar.h"
#include "batch/file_tran_job.h"
#include "batch/job_runner.h"
#include "batch/points_dir_progress_dlg.h"
#include "batch/worker_state.h"
#include "grid/parameter_sets.h"
#include "meltro.h"
#include "resources/string_table.h"
#include "shell/message_service.h"
#include "shell/path_helpers.h"
#include "shell/status_messages.h"
#include "shell/text_format.h"
#include "shell/text_viewer.h"
#include "ui_points_file_dlg.h"

namespace brelka {

namespace {

void writeLog(const UserSettings& s, const std::string& text) {
    MELTRO_PrintLogFile(s.LogFile.c_str(), "a", text.c_str());
}

}  // namespace

CPointsFileDlg::CPointsFileDlg(QWidget* parent)
    : HelpfulDialog(parent, QStringLiteral("brelka.chm::/html/TF_point_file.htm")),
      ui_(new Ui::PointsFileDlgLayout),
      zone_(this) {
    ui_->setupUi(this);
    connectHelpButton();
    for (int control : {id::InputFileEdit, id::InputBrowse, id::OutputFileEdit, id::OutputSaveAs,
                        id::InputSeparatedFields, id::InputHpNotation, id::OutputSeparatedFields,
                        id::OutputHpNotation, id::WriteHeader}) {
        if (auto* w = findChild<QWidget*>(controlName(control))) w->setToolTip(loadString(control));
    }
    statusBar_ = new BatchStatusBar({QStringLiteral(" Ready"), QStringLiteral(" "), QStringLiteral("AMG"),
                                     QStringLiteral("MGA")},
                                    this);
    layout()->addWidget(statusBar_);
    connect(ui_->id1, &QPushButton::clicked, this, &CPointsFileDlg::accept);
    connect(ui_->id2, &QPushButton::clicked, this, &CPointsFileDlg::reject);
    connect(ui_->id1029, &QPushButton::clicked, this, &CPointsFileDlg::browse);
    connect(ui_->id1060, &QPushButton::clicked, this, &CPointsFileDlg::saveAs);
}

CPointsFileDlg::~CPointsFileDlg() { delete ui_; }

CPointsDirProgressDlg* CPointsFileDlg::progressWindow() const { return progress_; }

void CPointsFileDlg::showEvent(QShowEvent* event) {
    (settings_.InputHP == 1 ? ui_->id1032 : ui_->id1034)->setChecked(true);
    (settings_.OutputHP == 1 ? ui_->id1066 : ui_->id1068)->setChecked(true);
    ui_->id1065->setChecked(settings_.AddPFileHeader != 0);
    statusBar_->showIdle(settings_, QStringLiteral("Ready"));
    ui_->id1063->setText(QString::fromStdString(output_));
    ui_->id1031->setText(QString::fromStdString(input_));
    applyEnables();
    HelpfulDialog::showEvent(event);
}

void CPointsFileDlg::applyEnables() {
    const PointsFileEnables e = pointsFileEnables(settings_, inputType_, outputType_, multipleFiles_);
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->id1016, ui_->id1034, ui_->id1032})
        w->setEnabled(e.inputFormat);
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->id1018, ui_->id1068, ui_->id1066})
        w->setEnabled(e.outputFormat);
    ui_->id1060->setEnabled(e.saveAs);
    ui_->id1031->setReadOnly(!e.saveAs);
    ui_->id1063->setReadOnly(!e.saveAs);
    ui_->id1065->setEnabled(e.header);
}

void CPointsFileDlg::browse() {
    const ChooseFileRequest request = browseRequest(ui_->id1031->text().toStdString(), multipleFiles_);
    FileChooserState chosen;
    if (chooseFile(this, chosen, request).empty()) return;
    const BrowseOutcome outcome = browseOutcome(chosen.files, multipleFiles_);
    if (outcome.problem) {
        MessageService::show(this, outcome.problem->text, kPointsFileCaption, outcome.problem->icon);
        return;
    }
    chooser_ = chosen;
    multipleFiles_ = outcome.multipleFiles;
    if (outcome.outputField) ui_->id1063->setText(QString::fromStdString(*outcome.outputField));
    ui_->id1031->setText(QString::fromStdString(outcome.inputField));
    inputType_ = extensionOf(outcome.inputField);
    applyEnables();
}

void CPointsFileDlg::saveAs() {
    FileChooserState chosen;
    const std::string path =
        chooseFile(this, chosen, saveAsRequest(ui_->id1031->text().toStdString(), ui_->id1063->text().toStdString()));
    if (path.empty()) return;
    ui_->id1063->setText(QString::fromStdString(path));
    outputType_ = extensionOf(path);
    applyEnables();
}

void CPointsFileDlg::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* viewLog = menu.addAction(QStringLiteral("View Log File"));
    viewLog->setObjectName(controlName(id::ViewLogFile));
    connect(viewLog, &QAction::triggered, this, [this] { viewTextFile(this, settings_.LogFile); });
    MessageService::popupMenu(menu, event->globalPos());
}

void CPointsFileDlg::reject() {
    // A run ends on its own; the dialog closes with it.
    if (running_) return;
    HelpfulDialog::reject();
}

void CPointsFileDlg::accept() {
    if (running_) return;
    input_ = ui_->id1031->text().toStdString();
    output_ = ui_->id1063->text().toStdString();
    settings_.InputHP = ui_->id1032->isChecked() ? 1 : 0;
    settings_.OutputHP = ui_->id1066->isChecked() ? 1 : 0;
    if (auto problem = checkPointsFileRequest({input_, output_, settings_.InputHP, settings_.OutputHP}, settings_)) {
        if (problem->text.empty()) return;
        MessageService::show(this, problem->text, kPointsFileCaption, problem->icon);
        if (auto* field = control<QLineEdit>(this, problem->focusControl)) {
            field->setFocus();
            field->selectAll();
        }
        return;
    }
    inputType_ = extensionOf(input_);
    outputType_ = extensionOf(output_);
    run();
}

void CPointsFileDlg::setControlsEnabled(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->id1029, ui_->id1060, ui_->id1, ui_->id2})
        w->setEnabled(enabled);
    if (enabled) applyEnables();
}

void CPointsFileDlg::run() {
    WorkerState& state = workerState();
    filesTransformed_ = 0;
    logIncomplete_ = false;
    textsCut_ = 0;
    state.cancel_requested.store(0);

    FileTranRecord record{};
    const DatumParameters parameters = lookUpParameterSet(this, settings_.Current);
    if (!fillFixedFields(record, settings_, inputType_, outputType_, parameters)) {
        MessageService::show(this, pathTooLongText(settings_.LogFile), kPointsFileCaption, MessageIcon::Exclamation);
        return;
    }
    settings_.AddPFileHeader = ui_->id1065->isChecked() ? 1 : 0;
    MELTRO_SetFileTranHeader(settings_.AddPFileHeader);
    zone_.setPrompt(QString::fromStdString(zonePromptText(settings_.OutputDatum)));

    std::vector<std::pair<std::string, std::string>> files;
    if (multipleFiles_) {
        for (const std::string& file : chooser_.files) files.emplace_back(file, multipleFilesOutputPath(file, outputType_));
        progress_ = new CPointsDirProgressDlg(this);
        progress_->setWindowTitle(QStringLiteral("Transforming multiple files..."));
        progress_->source()->setText(QString::fromStdString(format("From '%s'", folderOf(input_).c_str())));
        progress_->bar()->setRange(0, 100 * static_cast<int>(std::min<std::size_t>(files.size(), 20000000)));
        progress_->showOverOwner();
        statusBar_->setMessage(QStringLiteral("Transforming..."));
    } else {
        files.emplace_back(input_, output_);
        statusBar_->showRunningOneFile(settings_);
    }
    running_ = true;
    setControlsEnabled(false);

    bool zoneForAll = false;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (state.cancel_requested.load() != 0) {
            writeLog(settings_, "Transformation of multiple files cancelled.\n\n");
            break;
        }
        transformOne(record, i, files.size(), files[i].first, files[i].second, zoneForAll);
    }

    running_ = false;
    setControlsEnabled(true);
    state.cancel_requested.store(0);
    statusBar_->showIdle(settings_, QStringLiteral("Ready"));
    while (QApplication::overrideCursor() != nullptr) QApplication::restoreOverrideCursor();
    delete progress_;
    if (logIncomplete_ && multipleFiles_) MessageService::show(this, incompleteLogWarning(record.log_file));
    HelpfulDialog::accept();
}

void CPointsFileDlg::transformOne(FileTranRecord& record, std::size_t index, std::size_t count,
                                  const std::string& input, const std::string& output, bool& zoneForAll) {
    WorkerState& state = workerState();
    const QString name = QString::fromStdString(fileNameOf(input));
    if (progress_) progress_->currentFile()->setText(name);
    else statusBar_->setMessage(name);

    if (!setFilePaths(record, input, output)) {
        const std::string text = pathTooLongText(input.size() >= sizeof record.input_file ? input : output);
        writeLog(settings_, text);
        if (!multipleFiles_) MessageService::show(this, text, "File Transformation Error...", MessageIcon::Exclamation);
        counts_ = {};
        return;
    }
    // The KIF branch keeps each record's zone in this field; every file
    // starts from the settings again.
    record.input_coordinate_type = settings_.InputProj;

    if (asksForOutputZone(outputType_, settings_, zoneForAll)) {
        if (MessageService::runDialog(zone_) == QDialog::Accepted) {
            record.output_zone = zone_.zone();
            zone_.setZoneText(QString::number(zone_.zone()));
            if (count - index > 1 &&
                MessageService::show(this, format("Use Zone %d for all remaining output files?\n", zone_.zone()),
                                     "Output Zone", MessageIcon::Question,
                                     MessageButtons::YesNo) == MessageAnswer::Yes)
                zoneForAll = true;
        } else {
            record.output_zone = 1;
        }
    }
    writeLog(settings_, fileBeginningLogText(record.input_file, record.output_file));
    const std::uintmax_t logBefore = logLengthBeforeRun(record.log_file);

    const FileTranArguments arguments{runGridPath(settings_), settings_.GridType, &record};
    int32_t result = 0;
    if (multipleFiles_) {
        const int base = 100 * static_cast<int>(index);
        result = runJob([&arguments] { return runFileTran(arguments); }, WaitMode::Dispatch, [&] {
            if (progress_) progress_->bar()->setValue(base + std::clamp(MELTRO_ReturnFileProgress(), 0, 100));
            if (state.cancel_requested.load() != 0 && QApplication::overrideCursor() == nullptr)
                QApplication::setOverrideCursor(Qt::WaitCursor);
        });
        if (progress_) progress_->bar()->setValue(base + 100);
    } else {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        result = runJob([&arguments] { return runFileTran(arguments); }, WaitMode::RepaintOnly, [this] {
            QProgressBar* bar = statusBar_->progressBar();
            const int percent = std::clamp(MELTRO_ReturnFileProgress(), 0, 100);
            // The engine sets its progress back to 0 at the end: the bar
            // only moves forward.
            if (bar != nullptr && percent > bar->value()) bar->setValue(percent);
            repaint();
        });
        statusBar_->showIdle(settings_, QStringLiteral("Ready"));
        QApplication::restoreOverrideCursor();
    }

    counts_.transformed = record.points_transformed;
    counts_.notTransformed = record.points_read - record.points_transformed;
    counts_.transformedWithGrid = record.points_transformed_grid;
    textsCut_ += textsCutSince(record.log_file, logBefore);
    counts_.textsCut = textsCut_;
    // The file was transformed and written all the same; its log lacks
    // reports, which the user is told of.
    if (record.status == ST_LOG_NOT_WRITTEN) logIncomplete_ = true;
    if (result != 0) {
        ++filesTransformed_;
    } else if (!multipleFiles_) {
        StatusMessageRecord message;
        message.grid_path = settings_.DistortionGrid;
        const bool aboutOutput = record.status == ST_OUTPUT_NOT_CREATED || record.status == ST_OUTPUT_TYPE;
        message.file_path = record.status == ST_LOG_NOT_WRITTEN ? record.log_file : aboutOutput ? output : input;
        composeStatusMessage(message, record.status);
        MessageService::show(this, message.message, "File Transformation Error...", MessageIcon::Exclamation);
    }
    writeLog(settings_, fileEndLogText(counts_.transformed, counts_.transformedWithGrid));
}

}  // namespace brelka
