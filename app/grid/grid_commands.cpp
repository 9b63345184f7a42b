/*
 * Carries out the grid menu's commands on the path held in the settings. An export goes from the
 * save dialog through the refusal check to a job run under a wait cursor and a progress bar;
 * refusal, failure and success all end as an ExportOutcome, which is shown in a message box and
 * then appended to the log. Showing the properties indexes the grid again first and stops when it
 * is not usable. Starting the extractor reports only a program that is not found or does not
 * start.
 */
#include "grid/grid_commands.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>

#include <memory>

#include "grid/default_grid.h"
#include "shell/job_runner.h"
#include "grid/grid_extractor.h"
#include "grid/grid_properties_dlg.h"
#include "meltro.h"
#include "resources/string_table.h"
#include "shell/application_folder.h"
#include "shell/message_service.h"
#include "shell/path_helpers.h"
#include "shell/status_messages.h"
#include "shell/text_format.h"

namespace brelka {

namespace {

const char* layoutExtension(GridLayout layout) { return layout == GridLayout::Ascii ? "asc" : "gsb"; }

void appendToLog(const UserSettings& settings, const std::string& text) {
    MELTRO_PrintLogFile(settings.LogFile.c_str(), "a", text.c_str());
}

// "Export aborted." follows the message with no separator, so the message has to bring its own
// line ends, as the texts of exportRefusal do. The box and the log get the same text.
ExportOutcome failure(const std::string& message) {
    const std::string text = format("** ERROR: %sExport aborted.\n\n", message.c_str());
    return {text, "Export failure", true, text};
}

// A progress bar laid over a status-bar pane for as long as it lives.
class PaneProgressBar {
public:
    PaneProgressBar(QStatusBar* statusBar, QWidget* pane) {
        // With no status bar or no pane, bar_ stays null and setValue does nothing, so an export
        // also runs before the window is initialised.
        if (statusBar == nullptr || pane == nullptr) return;
        bar_ = std::make_unique<QProgressBar>(statusBar);
        bar_->setObjectName(QStringLiteral("exportProgress"));
        bar_->setRange(0, 99);
        bar_->setValue(0);
        bar_->setTextVisible(false);
        bar_->setGeometry(pane->geometry());
        bar_->show();
    }
    void setValue(int percent) {
        // QProgressBar ignores a value outside its range, so 100 is cut to 99, the full bar,
        // instead of being dropped. Zero and negative values are passed over and leave the bar
        // where it stands.
        if (bar_ && percent > 0) bar_->setValue(std::min(percent, 99));
    }

private:
    // The status bar is the Qt parent, but this pointer deletes the bar first; a deleted child
    // takes itself off its parent's list, so it is not deleted twice.
    std::unique_ptr<QProgressBar> bar_;
};

}  // namespace

void showGridProperties(GridCommandContext& context) {
    UserSettings& settings = context.settings;
    // The fresh status goes back into the shared settings, so it outlasts this command even when
    // the dialog is not shown.
    settings.grid_status = indexDefaultGrid(settings.DistortionGrid);
    if (!gridUsable(settings.grid_status)) {
        MessageService::show(context.owner, statusMessage(settings.grid_status), "Grid Properties",
                             MessageIcon::Exclamation);
        return;
    }
    CGridPropertiesDlg dialog(settings.DistortionGrid, context.owner);
    MessageService::runDialog(dialog);
}

// For the grid /grids/area.gsb and the target Ascii, the dialog starts in /grids, proposes
// area.asc and filters on *.asc.
ChooseFileRequest exportFileRequest(const std::string& gridPath, GridLayout target) {
    ChooseFileRequest request;
    request.save = true;
    request.title = "Export the grid file to...";
    request.filter = target == GridLayout::Ascii ? "NTv2 ASCII Grid File (*.asc)|*.asc||"
                                                 : "NTv2 Binary Grid File (*.gsb)|*.gsb||";
    request.defaultExtension = layoutExtension(target);
    request.startFolder = folderOf(gridPath);
    request.proposedName = fileNameOf(gridPath, layoutExtension(target));
    return request;
}

ExportOutcome exportOutcome(int status, const std::string& gridPath, const std::string& outputPath) {
    if (status != ST_OK) {
        // The message names the files of this export: the grid read and the
        // file written.
        StatusMessageRecord message;
        message.grid_path = gridPath;
        // Only an output that could not be created is a fault of the written file; for every other
        // status the message names the grid that was read.
        message.file_path = status == ST_OUTPUT_NOT_CREATED ? outputPath : gridPath;
        composeStatusMessage(message, status);
        return failure(message.message);
    }
    return {format("%s\n\n was successfully exported to\n\n%s", gridPath.c_str(), outputPath.c_str()),
            "Export success", false, "The grid file was successfully exported.\n\n"};
}

ExportOutcome refusedExport(const std::string& reason) { return failure(reason); }

void exportGridFile(GridCommandContext& context, GridLayout target) {
    const UserSettings& settings = context.settings;
    FileChooserState chooser;
    const std::string output = chooseFile(context.owner, chooser, exportFileRequest(settings.DistortionGrid, target));
    // An empty path means no file was chosen: the command ends with nothing shown or logged.
    if (output.empty()) return;
    // The job owns copies of both paths, so its run does not read the settings.
    const GridExportJob job{settings.DistortionGrid, output, target};

    ExportOutcome outcome;
    // The check comes before the "Exporting" line is logged and before the library is called. A
    // refused export still reaches the message box and the log at the end.
    if (const auto reason = exportRefusal(job.grid, job.output, settings.LogFile)) {
        outcome = refusedExport(*reason);
    } else {
        // Qt stacks override cursors, so each one set needs its own restore; no return may be
        // added between here and restoreOverrideCursor.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        if (context.setPaneText)
            context.setPaneText(0, QString::fromStdString(
                                       format("Exporting to:  ...%c%s", pathSeparator(), fileNameOf(output).c_str())));
        {
            // The inner block removes the bar before the pane gets its help text back. The
            // progress callback refers to this local bar, so it must not be called once the block
            // has ended.
            PaneProgressBar bar(context.statusBar, context.progressPane);
            appendToLog(settings, format("Exporting  '%s'  to:  '%s'...\n", job.grid.c_str(), job.output.c_str()));
            const int32_t status = runJob([&job] { return job.run(); },
                                          [&bar](int percent) { bar.setValue(percent); }, context.exportPollInterval);
            outcome = exportOutcome(status, job.grid, job.output);
        }
        if (context.setPaneText) context.setPaneText(0, loadString(id::PaneHelp));
        QGuiApplication::restoreOverrideCursor();
    }
    MessageService::show(context.owner, outcome.text, outcome.caption,
                         outcome.failed ? MessageIcon::Exclamation : MessageIcon::Information);
    appendToLog(settings, outcome.logText);
}

void runGridExtractor(GridCommandContext& context) {
    const auto program = locateGridExtractor(QCoreApplication::applicationDirPath().toStdString());
    if (!program) {
        MessageService::show(context.owner,
                             format("Brelka cannot find the grid extractor, %s: it is not installed beside Brelka, "
                                    "and no settings name its folder.\n\nPlease install Brelka again.\n",
                                    kGridExtractorProgram),
                             "Run Grid Extractor", MessageIcon::Exclamation);
        return;
    }
    // The path is passed on even when it is the "no grid" placeholder, because startGridExtractor
    // leaves that out of the arguments.
    if (!startGridExtractor(*program, context.settings.DistortionGrid)) {
        MessageService::show(context.owner,
                             format("Brelka could not start the grid extractor:\n%s\n", program->c_str()),
                             "Run Grid Extractor", MessageIcon::Exclamation);
    }
}

}  // namespace brelka
