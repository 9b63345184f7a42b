/*
 * Runs the points file dialog, from choosing paths to transforming one file or a batch on the
 * worker. Browse and Save As fill the fields and types, accept() stores and checks them, and run()
 * builds the list of input and output pairs and passes each to transformOne(). One FileTranRecord
 * serves the whole run: its fixed fields are filled once, while paths and zone are set anew for
 * each file. Results gather in the BatchRun's tally, which also tells the loop when to stop.
 * Whether several files were picked decides where progress appears and whether errors open a
 * message box.
 */
#include "batch/points_file_dlg.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>

#include <algorithm>
#include <optional>

#include "batch/batch_run.h"
#include "batch/batch_status_bar.h"
#include "batch/file_tran_job.h"
#include "batch/file_tran_worker.h"
#include "batch/points_dir_progress_dlg.h"
#include "grid/parameter_sets.h"
#include "meltro.h"
#include "resources/string_table.h"
#include "shell/application_folder.h"
#include "shell/message_service.h"
#include "shell/path_helpers.h"
#include "shell/status_messages.h"
#include "shell/text_format.h"
#include "shell/text_viewer.h"
#include "ui_points_file_dlg.h"

namespace brelka {

namespace {

// Passes mode "a" so that each report is added after the earlier ones.
void writeLog(const UserSettings& s, const std::string& text) {
    MELTRO_PrintLogFile(s.LogFile.c_str(), "a", text.c_str());
}

}  // namespace

CPointsFileDlg::CPointsFileDlg(QWidget* parent)
    : HelpfulDialog(parent, QStringLiteral("brelka.chm::/html/TF_point_file.htm")),
      ui_(new Ui::PointsFileDlgLayout) {
    ui_->setupUi(this);
    connectHelpButton();
    // Each control's tooltip is the string stored under the control's own id, so a new entry here
    // needs a matching string.
    for (int controlId : {id::InputFileEdit, id::InputBrowse, id::OutputFileEdit, id::OutputSaveAs,
                          id::InputSeparatedFields, id::InputHpNotation, id::OutputSeparatedFields,
                          id::OutputHpNotation, id::WriteHeader}) {
        if (auto* w = control<QWidget>(this, controlId)) w->setToolTip(loadString(controlId));
    }
    // Built after setupUi() because it takes the Cancel button, and it needs to exist before the
    // accessors below, which dereference it unchecked. The callback lets the run lock and unlock
    // the dialog's controls.
    run_ = std::make_unique<BatchRun>(
        this, QStringList{QStringLiteral(" Ready"), QStringLiteral(" "), QStringLiteral("AMG"), QStringLiteral("MGA")},
        ui_->cancelButton, [this](bool enabled) { setControlsEnabled(enabled); });
    connect(ui_->transformButton, &QPushButton::clicked, this, &CPointsFileDlg::accept);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &CPointsFileDlg::reject);
    connect(ui_->browseButton, &QPushButton::clicked, this, &CPointsFileDlg::browse);
    connect(ui_->saveAsButton, &QPushButton::clicked, this, &CPointsFileDlg::saveAs);
}

CPointsFileDlg::~CPointsFileDlg() { delete ui_; }

const RunTally& CPointsFileDlg::tally() const { return run_->tally(); }
BatchStatusBar* CPointsFileDlg::statusBar() const { return run_->statusBar(); }
CPointsDirProgressDlg* CPointsFileDlg::progressWindow() const { return run_->progressWindow(); }
bool CPointsFileDlg::running() const { return run_->running(); }

// Reloads the controls from the settings and from the paths accept() last stored, since the same
// dialog object is shown again and again.
void CPointsFileDlg::showEvent(QShowEvent* event) {
    (settings_.InputHP == 1 ? ui_->inputHpNotationRadio : ui_->inputSeparatedFieldsRadio)->setChecked(true);
    (settings_.OutputHP == 1 ? ui_->outputHpNotationRadio : ui_->outputSeparatedFieldsRadio)->setChecked(true);
    ui_->writeHeaderCheck->setChecked(settings_.AddPFileHeader != 0);
    statusBar()->showIdle(settings_, QStringLiteral("Ready"));
    ui_->outputFileEdit->setText(QString::fromStdString(output_));
    ui_->inputFileEdit->setText(QString::fromStdString(input_));
    applyEnables();
    HelpfulDialog::showEvent(event);
}

void CPointsFileDlg::applyEnables() {
    const PointsFileEnables e = pointsFileEnables(settings_, inputType_, outputType_, multipleFiles_);
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->inputFormatLabel, ui_->inputSeparatedFieldsRadio,
                                                      ui_->inputHpNotationRadio})
        w->setEnabled(e.inputFormat);
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->outputFormatLabel, ui_->outputSeparatedFieldsRadio,
                                                      ui_->outputHpNotationRadio})
        w->setEnabled(e.outputFormat);
    ui_->saveAsButton->setEnabled(e.saveAs);
    // Whenever Save As is unavailable, neither path can be typed, so the fields then change only
    // through Browse.
    ui_->inputFileEdit->setReadOnly(!e.saveAs);
    ui_->outputFileEdit->setReadOnly(!e.saveAs);
    ui_->writeHeaderCheck->setEnabled(e.header);
}

void CPointsFileDlg::browse() {
    const ChooseFileRequest request = browseRequest(ui_->inputFileEdit->text().toStdString(), multipleFiles_);
    // The choice goes into a local state first. Closing the chooser or picking an unusable set of
    // files leaves the earlier selection, mode and fields as they were.
    FileChooserState chosen;
    if (chooseFile(this, chosen, request).empty()) return;
    const BrowseOutcome outcome = browseOutcome(chosen.files, multipleFiles_);
    if (outcome.problem) {
        MessageService::show(this, outcome.problem->text, kPointsFileCaption, outcome.problem->icon);
        return;
    }
    chooser_ = chosen;
    multipleFiles_ = outcome.multipleFiles;
    // An outcome without an output field leaves the current output text in place.
    if (outcome.outputField) ui_->outputFileEdit->setText(QString::fromStdString(*outcome.outputField));
    ui_->inputFileEdit->setText(QString::fromStdString(outcome.inputField));
    inputType_ = extensionOf(outcome.inputField);
    applyEnables();
}

void CPointsFileDlg::saveAs() {
    // A separate chooser state keeps this choice out of chooser_, whose files are the inputs of a
    // run over several files.
    FileChooserState chosen;
    const std::string path =
        chooseFile(this, chosen,
                   saveAsRequest(ui_->inputFileEdit->text().toStdString(), ui_->outputFileEdit->text().toStdString()));
    if (path.empty()) return;
    ui_->outputFileEdit->setText(QString::fromStdString(path));
    outputType_ = extensionOf(path);
    applyEnables();
}

void CPointsFileDlg::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* viewLog = menu.addAction(QStringLiteral("View Log File"));
    viewLog->setObjectName(QStringLiteral("viewLogFileAction"));
    setControlId(viewLog, id::ViewLogFile);
    // The log path is read when the action is triggered, from the settings held at that moment.
    connect(viewLog, &QAction::triggered, this, [this] { viewTextFile(this, settings_.LogFile); });
    MessageService::popupMenu(menu, event->globalPos());
}

// During a run this only asks for cancellation; the dialog stays open until run() has finished the
// current file and closes it.
void CPointsFileDlg::reject() {
    if (run_->running()) {
        run_->cancel();
        return;
    }
    HelpfulDialog::reject();
}

void CPointsFileDlg::accept() {
    // Events are handled while a run is in progress, as Cancel requires, so a second accept()
    // could otherwise start a run inside the first.
    if (run_->running()) return;
    input_ = ui_->inputFileEdit->text().toStdString();
    output_ = ui_->outputFileEdit->text().toStdString();
    settings_.InputHP = ui_->inputHpNotationRadio->isChecked() ? 1 : 0;
    settings_.OutputHP = ui_->outputHpNotationRadio->isChecked() ? 1 : 0;
    if (auto problem = checkPointsFileRequest({input_, output_, settings_.InputHP, settings_.OutputHP}, settings_)) {
        // A problem without text ends the attempt silently, leaving the dialog open.
        if (problem->text.empty()) return;
        MessageService::show(this, problem->text, kPointsFileCaption, problem->icon);
        // The control at fault need not be a line edit; the focus moves only when one is found.
        if (auto* field = control<QLineEdit>(this, problem->focusControl)) {
            field->setFocus();
            field->selectAll();
        }
        return;
    }
    // Paths may have been typed by hand, so the types are taken again from the final text instead
    // of relying on what Browse or Save As set.
    inputType_ = extensionOf(input_);
    outputType_ = extensionOf(output_);
    run();
}

void CPointsFileDlg::setControlsEnabled(bool enabled) {
    // Cancel stays: during a run it cancels the run.
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui_->inputGroup, ui_->outputGroup, ui_->transformButton, ui_->helpButton})
        w->setEnabled(enabled);
    ui_->cancelButton->setEnabled(true);
    // Enabling the groups is not enough on its own: the controls inside them still depend on the
    // settings and file types.
    if (enabled) applyEnables();
}

// Everything that can refuse the run comes before start(), and each refusal returns with the
// dialog still open so the user can correct it. Once the run has started, the function always goes
// on to finish() and closes the dialog, whether files succeeded, failed or were cancelled.
void CPointsFileDlg::run() {
    run_->prepare();
    if (!locateFileWorker()) {
        MessageService::show(this, fileWorkerMissingText(), kPointsFileCaption, MessageIcon::Exclamation);
        return;
    }

    FileTranRecord record{};
    const DatumParameters parameters = lookUpParameterSet(this, settings_.Current);
    // Fails when the log path does not fit the record, as the message shown here says.
    if (!fillFixedFields(record, settings_, inputType_, outputType_, parameters)) {
        MessageService::show(this, pathTooLongText(settings_.LogFile), kPointsFileCaption, MessageIcon::Exclamation);
        return;
    }
    settings_.AddPFileHeader = ui_->writeHeaderCheck->isChecked() ? 1 : 0;

    std::vector<std::pair<std::string, std::string>> files;
    if (multipleFiles_)
        for (const std::string& file : chooser_.files)
            files.emplace_back(file, multipleFilesOutputPath(file, outputType_));
    else
        files.emplace_back(input_, output_);
    // Checked before the first log entry is written, because a log that is also one of the files
    // would receive report text among its points.
    if (auto problem = logAmongFilesProblem(settings_.LogFile, files)) {
        MessageService::show(this, *problem, kPointsFileCaption, MessageIcon::Exclamation);
        return;
    }
    // The bar has 100 steps for each file. Capping the count at 20000000 keeps the range at
    // 2000000000, which still fits a 32-bit int.
    if (multipleFiles_)
        run_->openProgressWindow(QStringLiteral("Transforming multiple files..."),
                                 QString::fromStdString(format("From '%s'", folderOf(input_).c_str())),
                                 100 * static_cast<int>(std::min<std::size_t>(files.size(), 20000000)));
    else
        statusBar()->showRunningOneFile(settings_);
    run_->start(static_cast<int>(files.size()), settings_.OutputDatum);

    RunTally& tally = run_->tally();
    // Two checks stop the loop: the tally knows of a file that ended by cancellation, while
    // cancelRequested() catches a request that arrived between files, before another one starts.
    for (std::size_t i = 0; i < files.size() && !tally.cancelled(); ++i) {
        if (run_->cancelRequested()) {
            tally.cancelBetweenFiles();
            break;
        }
        transformOne(record, i, files.size(), files[i].first, files[i].second);
    }
    if (multipleFiles_ && tally.cancelled()) writeLog(settings_, "Transformation of multiple files cancelled.\n\n");
    run_->finish(settings_);
    // The flag can be set by any file of the batch, so the warning waits for the end and appears
    // once.
    if (tally.logIncomplete() && multipleFiles_) MessageService::show(this, incompleteLogWarning(record.log_file));
    HelpfulDialog::accept();
}

// Takes one file through the worker and adds one report to the tally on every path out, including
// failures and cancellation. The record is reused from file to file, so whatever a previous file
// may have changed in it has to be set again here before the worker runs.
void CPointsFileDlg::transformOne(FileTranRecord& record, std::size_t index, std::size_t count,
                                  const std::string& input, const std::string& output) {
    RunTally& tally = run_->tally();
    CPointsDirProgressDlg* progress = run_->progressWindow();
    FileTranWorker& worker = run_->worker();
    const QString name = QString::fromStdString(fileNameOf(input));
    if (progress) progress->currentFile()->setText(name);
    else statusBar()->setMessage(name);
    FileReport report;
    report.name = fileNameOf(input);

    if (!setFilePaths(record, input, output)) {
        // Finds which path to name: an input as long as its buffer leaves no room for the
        // terminating null, so it is to blame; otherwise the output is.
        const std::string text = pathTooLongText(input.size() >= sizeof record.input_file ? input : output);
        writeLog(settings_, text);
        if (!multipleFiles_) MessageService::show(this, text, "File Transformation Error...", MessageIcon::Exclamation);
        report.end = FileReport::End::Failed;
        report.failure = text;
        tally.add(report);
        return;
    }
    // The KIF branch keeps each record's zone in this field; every file
    // starts from the settings again.
    record.input_coordinate_type = settings_.InputProj;

    // The second argument says whether more files follow. Of three files, indexes 0 and 1 give
    // true, and index 2 gives false because 3 - 2 is 1.
    run_->chooseOutputZone(record, count - index > 1,
                           [this](bool forAll) { return asksForOutputZone(outputType_, settings_, forAll); });
    writeLog(settings_, fileBeginningLogText(record.input_file, record.output_file));
    // Measured after the heading is written, so that the length marks where this file's own
    // reports begin.
    const std::optional<std::uintmax_t> logBefore = logLength(record.log_file);
    // Has to be asked before the worker runs; afterwards an existing output could be this run's
    // own.
    report.earlierOutput = fileExists(output);

    // Holds a pointer to the caller's record, not a copy, and the record's status is read after
    // the run.
    const FileTranArguments arguments{runGridPath(settings_), settings_.GridType, &record};
    FileTranWorker::Outcome outcome;
    if (multipleFiles_) {
        // Each file owns a band of 100 steps: the third file, index 2, at 45 percent puts the bar
        // at 245.
        const int base = 100 * static_cast<int>(index);
        outcome = worker.run(arguments, settings_.AddPFileHeader, [&] {
            if (progress) progress->bar()->setValue(base + std::clamp(worker.percent(), 0, 100));
        });
        // The last poll may have come before 100 percent, so a finished file is moved to the end
        // of its band. A failed or cancelled one leaves the bar where it stopped.
        if (progress && outcome.end == FileTranWorker::End::Finished) progress->bar()->setValue(base + 100);
    } else {
        BatchRun::showWaitCursor();
        outcome = worker.run(arguments, settings_.AddPFileHeader, [this, &worker] {
            QProgressBar* bar = statusBar()->progressBar();
            const int percent = std::clamp(worker.percent(), 0, 100);
            // The engine sets its progress back to 0 at the end: the bar
            // only moves forward.
            if (bar != nullptr && percent > bar->value()) bar->setValue(percent);
            repaint();
        });
        statusBar()->showIdle(settings_, QStringLiteral("Ready"));
        BatchRun::restoreCursor();
    }

    if (outcome.end == FileTranWorker::End::Cancelled) {
        report.end = FileReport::End::Cancelled;
        // A cancelled file gets its own closing text and returns here, without the summary of
        // counts that the other outcomes log.
        writeLog(settings_, onLineOfItsOwn(record.log_file, fileCancelledLogText()));
        tally.add(report);
        return;
    }
    // Here the worker itself failed, so there is no engine result to read, and the log entry is
    // closed with zero counts. An error reported by the engine is handled further down.
    if (outcome.end == FileTranWorker::End::Failed) {
        report.end = FileReport::End::Failed;
        report.failure = outcome.failure;
        writeLog(settings_, outcome.failure);
        if (!multipleFiles_)
            MessageService::show(this, outcome.failure, "File Transformation Error...", MessageIcon::Exclamation);
        writeLog(settings_, fileEndLogText(0, 0));
        tally.add(report);
        return;
    }

    // Needs the log length taken before the run along with the engine's result and the record.
    const FinishedFile finished = finishedFile(outcome.result, record, input, inputType_, logBefore);
    report.counts = finished.counts;
    report.textsCut = finished.textsCut;
    // The file was transformed and written all the same; its log lacks
    // reports, which the user is told of.
    if (record.status == ST_LOG_NOT_WRITTEN) tally.setLogIncomplete();
    // A zero result is an error, yet some points may have been transformed. The report is marked
    // Failed only when none were, while a single-file run shows the message in both cases.
    if (outcome.result == 0) {
        const std::string failure = fileFailureText(record, arguments.gridFile);
        if (!report.counts.transformed()) {
            report.end = FileReport::End::Failed;
            report.failure = failure;
        }
        // In a batch no box is opened for each file, as it would hold up the remaining files until
        // someone answered.
        if (!multipleFiles_)
            MessageService::show(this, failure, "File Transformation Error...", MessageIcon::Exclamation);
    }
    writeLog(settings_, fileEndLogText(report.counts.points_transformed, report.counts.points_transformed_grid));
    tally.add(report);
}

}  // namespace brelka
