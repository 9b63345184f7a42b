/*
 * Transforms the points files of a folder, and on request of its subfolders, with one worker run
 * per file. accept checks the entries, then walks the tree twice: countPass sums files and bytes
 * for the progress bar, and transformPass settles each output folder and sends its files through
 * transformFile. The record, the tally and the last answer about missing folders carry over from
 * file to file. Cancel during a run only leaves a mark; the passes look for it between files and
 * unwind, and accept then writes the totals and closes the dialog.
 */
#include "batch/points_dir_dlg.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>

#include <optional>

#include "batch/batch_run.h"
#include "batch/batch_status_bar.h"
#include "batch/file_tran_job.h"
#include "batch/file_tran_worker.h"
#include "batch/points_dir_create_dlg.h"
#include "batch/points_dir_progress_dlg.h"
#include "batch/points_file_form.h"
#include "grid/parameter_sets.h"
#include "resources/string_table.h"
#include "shell/application_folder.h"
#include "shell/file_chooser.h"
#include "shell/file_count.h"
#include "shell/message_service.h"
#include "shell/status_messages.h"
#include "shell/text_format.h"
#include "shell/text_viewer.h"
#include "ui_points_dir_dlg.h"

namespace brelka {

namespace {

void writeLog(const UserSettings& s, const std::string& text) {
    MELTRO_PrintLogFile(s.LogFile.c_str(), "a", text.c_str());
}

std::string inFolder(const std::string& folder, const std::string& name) {
    return format("%s%c%s", folder.c_str(), pathSeparator(), name.c_str());
}

}  // namespace

CPointsDirDlg::CPointsDirDlg(QWidget* parent)
    : HelpfulDialog(parent, QStringLiteral("brelka.chm::/html/TF_directories.htm")),
      ui_(new Ui::PointsDirDlgLayout) {
    ui_->setupUi(this);
    connectHelpButton();
    for (int controlId : {id::InputFolderEdit, id::LookIn, id::OutputFolderEdit, id::SaveIn, id::InputTypeCombo,
                          id::OutputTypeCombo, id::InputSeparatedFields, id::InputHpNotation,
                          id::OutputSeparatedFields, id::OutputHpNotation, id::WriteHeader, id::SearchSubfolders}) {
        // A control's id is also the number of its tooltip string.
        if (auto* w = control<QWidget>(this, controlId)) w->setToolTip(loadString(controlId));
    }
    for (const std::string& type : folderInputTypes()) ui_->inputTypeCombo->addItem(QString::fromStdString(type));
    // Made before the dialog can be shown, since showEvent reaches the status bar through run_.
    run_ = std::make_unique<BatchRun>(
        this, QStringList{QStringLiteral(" Ready"), QStringLiteral("AMG"), QStringLiteral("MGA")}, ui_->cancelButton,
        [this](bool enabled) { setControlsEnabled(enabled); });

    connect(ui_->transformButton, &QPushButton::clicked, this, &CPointsDirDlg::accept);
    connect(ui_->cancelButton, &QPushButton::clicked, this, &CPointsDirDlg::reject);
    connect(ui_->lookInButton, &QPushButton::clicked, this, &CPointsDirDlg::lookIn);
    connect(ui_->saveInButton, &QPushButton::clicked, this, &CPointsDirDlg::saveIn);
    connect(ui_->inputTypeCombo, &QComboBox::currentIndexChanged, this, &CPointsDirDlg::inputTypeChanged);
    connect(ui_->outputTypeCombo, &QComboBox::currentIndexChanged, this, &CPointsDirDlg::applyEnables);
}

CPointsDirDlg::~CPointsDirDlg() { delete ui_; }

const RunTally& CPointsDirDlg::tally() const { return run_->tally(); }
BatchStatusBar* CPointsDirDlg::statusBar() const { return run_->statusBar(); }
CPointsDirProgressDlg* CPointsDirDlg::progressWindow() const { return run_->progressWindow(); }
bool CPointsDirDlg::running() const { return run_->running(); }

// Fills the controls from the members, so the folders, the type and the subfolder choice that
// accept stored come back when the window is shown again.
void CPointsDirDlg::showEvent(QShowEvent* event) {
    (settings_.InputHP == 1 ? ui_->inputHpNotationRadio : ui_->inputSeparatedFieldsRadio)->setChecked(true);
    (settings_.OutputHP == 1 ? ui_->outputHpNotationRadio : ui_->outputSeparatedFieldsRadio)->setChecked(true);
    ui_->writeHeaderCheck->setChecked(settings_.AddPFileHeader != 0);
    ui_->searchSubfoldersCheck->setChecked(subfolders_);
    ui_->inputFolderEdit->setText(QString::fromStdString(inputFolder_));
    ui_->outputFolderEdit->setText(QString::fromStdString(outputFolder_));
    statusBar()->showIdle(settings_, QStringLiteral("Ready"));
    {
        // Blocked so that the new index does not call inputTypeChanged by signal. The direct call
        // below does it once, also when the index stays the same and no signal would come.
        const QSignalBlocker quiet(ui_->inputTypeCombo);
        ui_->inputTypeCombo->setCurrentIndex(inputIndex_);
    }
    inputTypeChanged();
    HelpfulDialog::showEvent(event);
}

void CPointsDirDlg::inputTypeChanged() {
    const FolderOutputTypes list = folderOutputTypes(ui_->inputTypeCombo->currentIndex());
    // Clearing and refilling the list changes its index along the way; without the blocker
    // applyEnables would run on a half-filled list.
    const QSignalBlocker quiet(ui_->outputTypeCombo);
    ui_->outputTypeCombo->clear();
    for (const std::string& type : list.types) ui_->outputTypeCombo->addItem(QString::fromStdString(type));
    ui_->outputTypeCombo->setCurrentIndex(list.selected);
    applyEnables();
}

void CPointsDirDlg::applyEnables() {
    // Disabling a radio button leaves its check mark, so accept still reads a definite notation
    // from a greyed pair.
    const FolderEnables e = folderEnables(settings_, ui_->inputTypeCombo->currentIndex(),
                                          ui_->outputTypeCombo->currentText().toStdString());
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->inputGeographicGroup, ui_->inputSeparatedFieldsRadio,
                                                      ui_->inputHpNotationRadio})
        w->setEnabled(e.inputFormat);
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->outputGeographicGroup, ui_->outputSeparatedFieldsRadio,
                                                      ui_->outputHpNotationRadio})
        w->setEnabled(e.outputFormat);
    ui_->writeHeaderCheck->setEnabled(e.header);
}

void CPointsDirDlg::lookIn() {
    if (!ui_->inputFolderEdit->text().isEmpty()) QDir::setCurrent(ui_->inputFolderEdit->text());
    const std::string folder = chooseFolder(this, "Choose the folder containing the input coordinate files");
    if (!folder.empty()) {
        ui_->inputFolderEdit->setText(QString::fromStdString(folder));
        // This moves the current folder of the whole process, so relative paths used anywhere
        // resolve against it from here on.
        QDir::setCurrent(QString::fromStdString(folder));
    }
    ui_->saveInButton->setFocus();
}

void CPointsDirDlg::saveIn() {
    if (!ui_->outputFolderEdit->text().isEmpty()) QDir::setCurrent(ui_->outputFolderEdit->text());
    const std::string folder =
        chooseFolder(this, "Choose the folder to save the transformed output coordinate files in");
    if (!folder.empty()) ui_->outputFolderEdit->setText(QString::fromStdString(folder));
    ui_->transformButton->setFocus();
}

void CPointsDirDlg::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* viewLog = menu.addAction(QStringLiteral("View Log File"));
    viewLog->setObjectName(QStringLiteral("viewLogFileAction"));
    setControlId(viewLog, id::ViewLogFile);
    connect(viewLog, &QAction::triggered, this, [this] { viewTextFile(this, settings_.LogFile); });
    MessageService::popupMenu(menu, event->globalPos());
}

void CPointsDirDlg::reject() {
    // During a run Cancel ends it: the file running at once, and no other
    // file starts.
    if (run_->running()) {
        // The answer makes cancelled() true and also keeps checkOutputFolder from asking again, as
        // kCreateCancel takes its default case.
        createAnswer_ = kCreateCancel;
        run_->cancel();
        return;
    }
    HelpfulDialog::reject();
}

bool CPointsDirDlg::cancelled() const { return createAnswer_ == kCreateCancel || run_->cancelRequested(); }

void CPointsDirDlg::setControlsEnabled(bool enabled) {
    // Cancel stays: during a run it cancels the run.
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui_->inputGroup, ui_->outputGroup, ui_->transformButton, ui_->helpButton})
        w->setEnabled(enabled);
    ui_->cancelButton->setEnabled(true);
    // Switching whole groups says nothing of the finer rules, so the controls that depend on the
    // chosen types are set again.
    if (enabled) applyEnables();
}

// The names of the folders directly below, sorted by name. The counting pass, the transforming
// pass and filesBelow all walk the tree through this list, so they leave out the same folders.
std::vector<std::string> CPointsDirDlg::subfoldersOf(const std::string& folder) const {
    std::vector<std::string> names;
    const QDir dir(QString::fromStdString(folder));
    // Links are left out, so one that points to a folder above cannot make the recursion endless.
    for (const QFileInfo& entry :
         dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden, QDir::Name)) {
        const std::string path = entry.filePath().toStdString();
        // An output folder inside the input tree is not searched, or the run could take its own
        // outputs for inputs: with input /in and output /in/out, everything below /in/out is
        // passed over. When both are the same folder, no subfolder can be the output folder and
        // the test is not needed.
        if (!sameFolder_ && sameFolder(path, outputFolder_)) continue;
        names.push_back(entry.fileName().toStdString());
    }
    return names;
}

// Sees that the output folder exists and leaves the outcome in createAnswer_, skipFolder_ and
// folderDeclined_ for the caller. Yes and No hold for one folder, so the next missing one is asked
// about again; Yes All and No All stay and answer without a prompt. For a folder that exists the
// flags are left as they were.
void CPointsDirDlg::checkOutputFolder(const std::string& relative) {
    // `relative` is empty for the output folder itself and otherwise begins with a separator, as
    // in /a/b, so the two are simply joined.
    const std::string path = outputFolder_ + relative;
    if (folderExists(path)) return;
    if (createAnswer_ == kCreateYes || createAnswer_ == kCreateNo) {
        CPointsDirCreateDlg prompt(QString::fromStdString(path), width(), this);
        createAnswer_ = MessageService::runDialog(prompt);
    }
    switch (createAnswer_) {
        case kCreateYes:
        case kCreateYesAll:
            if (createFolder(path)) {
                skipFolder_ = false;
            } else {
                skipFolder_ = true;
                // Skipped, but not by the user's choice; the log and the tally are told which of
                // the two it was.
                folderDeclined_ = false;
                MessageService::show(this, "Unable to create the new folder.", kFolderCaption, MessageIcon::Stop);
            }
            break;
        case kCreateNo:
        case kCreateNoAll:
            skipFolder_ = true;
            folderDeclined_ = true;
            break;
        default: break;  // Cancel: the run stops at its next check
    }
}

// Counts the files that are lost with a skipped folder, without touching the totals of countPass.
// A folder with 3 files and subfolders with 2 and 4 gives 9, or 3 when subfolders are not
// searched.
int CPointsDirDlg::filesBelow(const std::string& folder) const {
    FileCountRecord found;
    countFiles(folder, inputType_, found);
    int files = found.count;
    if (subfolders_)
        for (const std::string& name : subfoldersOf(folder)) files += filesBelow(inFolder(folder, name));
    return files;
}

// Adds to filesFound_ and bytesFound_ rather than returning a sum, so accept must set both to zero
// before the first call.
void CPointsDirDlg::countPass(const std::string& folder) {
    FileCountRecord found;
    countFiles(folder, inputType_, found);
    filesFound_ += found.count;
    bytesFound_ += found.total_size;
    if (!subfolders_) return;
    for (const std::string& name : subfoldersOf(folder)) countPass(inFolder(folder, name));
}

void CPointsDirDlg::accept() {
    if (run_->running()) return;
    // A grid that cannot be used stops only a run that needs one; other runs go on without it.
    const bool gridUnusable = settings_.grid_status > 0 || settings_.grid_status == ST_NO_GRID;
    if (gridUnusable && runNeedsDistortionGrid(settings_)) {
        MessageService::show(this, statusMessage(settings_.grid_status, settings_.DistortionGrid), kFolderCaption,
                             MessageIcon::Exclamation);
        return;
    }
    inputFolder_ = ui_->inputFolderEdit->text().toStdString();
    outputFolder_ = ui_->outputFolderEdit->text().toStdString();
    subfolders_ = ui_->searchSubfoldersCheck->isChecked();
    inputIndex_ = ui_->inputTypeCombo->currentIndex();
    // An All or Cancel answer from an earlier run must not decide this one. Starting from
    // kCreateYes creates nothing unasked: it is one of the two answers that make the first missing
    // folder prompt.
    createAnswer_ = kCreateYes;
    skipFolder_ = false;
    run_->prepare();

    // A folder not chosen yet is asked for before anything is written.
    if (inputFolder_.empty() || outputFolder_.empty()) {
        MessageService::show(this,
                             inputFolder_.empty()
                                 ? "Please choose the folder of the points files to transform (\"Look in\")."
                                 : "Please choose the folder to save the transformed files in (\"Save in\").",
                             kFolderCaption, MessageIcon::Exclamation);
        (inputFolder_.empty() ? ui_->lookInButton : ui_->saveInButton)->setFocus();
        return;
    }
    if (!locateFileWorker()) {
        MessageService::show(this, fileWorkerMissingText(), kFolderCaption, MessageIcon::Exclamation);
        return;
    }
    // Comes before the first writeLog, which would already have changed a log file that lies among
    // the inputs.
    if (auto problem =
            logAmongInputsProblem(settings_.LogFile, inputFolder_, folderInputType(inputIndex_), subfolders_)) {
        MessageService::show(this, *problem, kFolderCaption, MessageIcon::Exclamation);
        return;
    }
    writeLog(settings_, folderBeginningLogText(inputFolder_));
    inputType_ = folderInputType(inputIndex_);
    outputType_ = ui_->outputTypeCombo->currentText().toStdString();
    if (inputType_.empty()) {
        MessageService::show(this, "Unknown file type", kFolderCaption, MessageIcon::Exclamation);
        return;
    }
    if (!folderExists(inputFolder_)) {
        MessageService::show(this, "Invalid input folder, or the folder does not exist", kFolderCaption,
                             MessageIcon::Exclamation);
        return;
    }
    // The output folder itself gets the same question as the folders below it.
    checkOutputFolder({});
    // Declined, cancelled, or not created: there is nowhere to write to.
    if (createAnswer_ == kCreateNo || createAnswer_ == kCreateNoAll || createAnswer_ == kCreateCancel ||
        !folderExists(outputFolder_))
        return;
    skipFolder_ = false;
    // Must be set before countPass, because subfoldersOf reads it, and transformFile later passes
    // it on for the output's path.
    sameFolder_ = sameFolder(inputFolder_, outputFolder_);

    // Stored before fillFixedFields, which is given these settings to fill the record.
    settings_.InputHP = ui_->inputHpNotationRadio->isChecked() ? 1 : 0;
    settings_.OutputHP = ui_->outputHpNotationRadio->isChecked() ? 1 : 0;
    settings_.AddPFileHeader = ui_->writeHeaderCheck->isChecked() ? 1 : 0;

    const DatumParameters parameters = lookUpParameterSet(this, settings_.Current);
    // Filled once for the whole run. For each file, transformFile then sets only the paths, the
    // input coordinate type and, where it is asked for, the output zone.
    if (!fillFixedFields(record_, settings_, inputType_, outputType_, parameters)) {
        MessageService::show(this, pathTooLongText(settings_.LogFile), kFolderCaption, MessageIcon::Exclamation);
        return;
    }
    filesFound_ = 0;
    bytesFound_ = 0;

    // The window opens before the count, which can take a while in a large tree; start has to wait
    // for it, since it needs the number of files.
    run_->openProgressWindow({}, {}, 100);
    countPass(inputFolder_);
    run_->start(filesFound_, settings_.OutputDatum);
    RunTally& tally = run_->tally();
    // The bar goes by bytes and not by files, so a large file moves it further than a small one.
    bar_ = FolderProgress(bytesFound_);
    transformPass(inputFolder_, {});

    if (cancelled()) {
        // A file stopped while it ran has been reported by transformFile; without one, the cancel
        // fell between two files and is recorded as such.
        if (tally.cancelledFile() == nullptr) tally.cancelBetweenFiles();
        writeLog(settings_, "Folder transformation cancelled.\n\n");
    }
    // Written after a cancel too, so the log ends with the totals of what was done until then.
    writeLog(settings_, folderTotalsLogText(tally.filesTransformed(), tally.filesWithErrors()));
    run_->finish(settings_);
    if (tally.logIncomplete()) MessageService::show(this, incompleteLogWarning(settings_.LogFile));
    HelpfulDialog::accept();
}

// Handles one folder, then its subfolders, each to its full depth. `folder` is the input path and
// `relative` the same place below the output folder: with /in and /out, the folder /in/a/b comes
// with /a/b, and /out/a/b is the folder checked.
void CPointsDirDlg::transformPass(const std::string& folder, const std::string& relative) {
    RunTally& tally = run_->tally();
    if (CPointsDirProgressDlg* progress = run_->progressWindow()) progress->source()->setText(QString::fromStdString(format("From '%s'", folder.c_str())));
    checkOutputFolder(relative);
    if (skipFolder_) {
        // Its files, and those of its subfolders, have nowhere to go.
        const std::string output = outputFolder_ + relative;
        writeLog(settings_, skippedFolderLogText(output, folderDeclined_));
        // The return below leaves the subfolders unvisited, so their files are counted here or
        // they would be missing from the tally.
        tally.skipFolder(output, filesBelow(folder), folderDeclined_);
        // The flag speaks for this folder alone; left set, it would also skip the next one whose
        // output folder exists.
        skipFolder_ = false;
        return;
    }
    if (createAnswer_ != kCreateCancel) {
        // The folder's list is taken before any of its files is written, so
        // outputs written beside their inputs are not transformed again.
        FileCountRecord files;
        countFiles(folder, inputType_, files);
        for (const std::string& name : files.names) {
            // Cancel in the progress window, or in this dialog, stops the
            // run before its next file.
            if (cancelled() || tally.cancelled()) break;
            transformFile(folder, relative, name);
        }
    }
    // The break above leaves only the loop over the files, so the cancel is tested again before
    // any subfolder is opened.
    if (cancelled() || tally.cancelled() || !subfolders_) return;
    for (const std::string& name : subfoldersOf(folder)) {
        const std::string subRelative = format("%s%c%s", relative.c_str(), pathSeparator(), name.c_str());
        writeLog(settings_, subFolderLogText(subRelative));
        transformPass(inFolder(folder, name), subRelative);
        // Every level tests after its recursive call, so a cancel deep in the tree ends the levels
        // above it without another subfolder line in the log.
        if (cancelled() || tally.cancelled()) return;
    }
}

// Runs one file through the worker and adds one report to the tally whichever way it ends: a path
// too long, a cancel, a failed worker or a finished run. A failure here does not stop the files
// after it.
void CPointsDirDlg::transformFile(const std::string& folder, const std::string& relative, const std::string& name) {
    RunTally& tally = run_->tally();
    CPointsDirProgressDlg* progress = run_->progressWindow();
    FileTranWorker& worker = run_->worker();
    const std::string input = inFolder(folder, name);
    const std::string output = folderOutputPath(outputFolder_, relative, name, sameFolder_, subfolders_, outputType_);
    const int64_t size = QFileInfo(QString::fromStdString(input)).size();
    if (progress) progress->currentFile()->setText(QString::fromStdString(name));
    writeLog(settings_, folderFileLogText(name));
    FileReport report;
    report.name = name;

    if (!setFilePaths(record_, input, output)) {
        // Finds which path to name. One that fills the whole array leaves no room for the closing
        // zero: an array of 260 bytes would hold 259 characters. If the input fits, the output is
        // the one too long.
        const std::string text = pathTooLongText(input.size() >= sizeof record_.input_file ? input : output);
        writeLog(settings_, text);
        report.end = FileReport::End::Failed;
        report.failure = text;
        tally.add(report);
        // The file's bytes were in the total, so the bar moves past them although nothing was
        // read.
        if (progress) progress->bar()->setValue(bar_.fileDone(size));
        return;
    }
    record_.input_coordinate_type = settings_.InputProj;

    // A map-grid output asks its zone (the record holds the last one given).
    run_->chooseOutputZone(record_, filesFound_ - tally.filesProcessed() > 1,
                           [this](bool forAll) { return record_.output_zone > 0 && !forAll; });

    // Both facts must be taken before the run. finishedFile is given the log's earlier length, and
    // once the worker has written an output, nobody can tell whether one was there before.
    const std::optional<std::uintmax_t> logBefore = logLength(record_.log_file);
    report.earlierOutput = fileExists(output);
    // The record goes in by address, and the code after the run reads its status and results from
    // the same record.
    const FileTranArguments arguments{runGridPath(settings_), settings_.GridType, &record_};
    const FileTranWorker::Outcome outcome = worker.run(arguments, settings_.AddPFileHeader, [&] {
        if (progress) progress->bar()->setValue(bar_.during(size, worker.byteOffset()));
        if (run_->cancelRequested()) BatchRun::showWaitCursor();
        repaint();
    });
    // Moved on before the outcome is looked at, so a cancelled or failed file also takes up its
    // full share of the bar.
    const int position = bar_.fileDone(size);
    if (progress) progress->bar()->setValue(position);

    if (outcome.end == FileTranWorker::End::Cancelled) {
        report.end = FileReport::End::Cancelled;
        // A run that is stopped can leave the log in the middle of a line, so the note is made to
        // start on a new one.
        MELTRO_PrintLogFile(record_.log_file, record_.log_mode,
                            onLineOfItsOwn(record_.log_file, folderFileCancelledLogText()).c_str());
        tally.add(report);
        return;
    }
    if (outcome.end == FileTranWorker::End::Failed) {
        report.end = FileReport::End::Failed;
        report.failure = outcome.failure;
        writeLog(settings_, outcome.failure);
        // There are no counts from a run that failed, so the file's entry in the log is closed
        // with zeros.
        MELTRO_PrintLogFile(record_.log_file, record_.log_mode, folderFileSummaryLogText(0, 0).c_str());
        tally.add(report);
        return;
    }

    const FinishedFile finished = finishedFile(outcome.result, record_, input, inputType_, logBefore);
    report.counts = finished.counts;
    report.textsCut = finished.textsCut;
    // A worker that ran to its end may still have transformed nothing. That counts as a failure
    // too, explained from the record, since the outcome itself carries no failure here.
    if (!report.counts.transformed()) {
        report.end = FileReport::End::Failed;
        report.failure = fileFailureText(record_, arguments.gridFile);
    }
    // Concerns the log and not this file's points, so it is noted for the whole run, and accept
    // warns once at the end.
    if (record_.status == ST_LOG_NOT_WRITTEN) tally.setLogIncomplete();
    MELTRO_PrintLogFile(record_.log_file, record_.log_mode,
                        folderFileSummaryLogText(report.counts.points_transformed,
                                                 report.counts.points_transformed_grid)
                            .c_str());
    tally.add(report);
}

}  // namespace brelka
