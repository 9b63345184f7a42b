// The grid commands of the main window's "Distortion &Grid Settings" menu
// that look at or copy the default grid: its properties, its export into the
// other NTv2 layout, and the grid extraction program. Each decision is a
// plain function; the commands run the dialogs and write the log.
#pragma once

#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "grid/grid_export_job.h"
#include "shell/job_runner.h"
#include "shell/file_chooser.h"
#include "shell/user_settings.h"

class QStatusBar;
class QWidget;

namespace brelka {

// What a grid command needs of the main window.
struct GridCommandContext {
    QWidget* owner = nullptr;
    UserSettings& settings;
    QStatusBar* statusBar = nullptr;    // absent before the window is initialised
    QWidget* progressPane = nullptr;    // the pane whose place the progress bar takes
    std::function<void(int pane, const QString& text)> setPaneText;
    // How often the progress bar follows an export.
    std::chrono::milliseconds exportPollInterval = kJobPollInterval;
};

// "Grid &Properties...": indexes the default grid again and shows its properties.
void showGridProperties(GridCommandContext& context);

// "...to &Ascii" and "...to &Binary".
void exportGridFile(GridCommandContext& context, GridLayout target);

// "Run Grid &Extractor": starts the extractor on the default grid; says so
// when the extractor cannot be found or started.
void runGridExtractor(GridCommandContext& context);

// The save dialog of an export: the default grid's folder, its name with the
// target's extension, the target's filter.
ChooseFileRequest exportFileRequest(const std::string& gridPath, GridLayout target);

// What the user is shown and what the log is given when an export has ended.
struct ExportOutcome {
    std::string text;
    std::string caption;
    bool failed = false;
    std::string logText;
};
ExportOutcome exportOutcome(int status, const std::string& gridPath, const std::string& outputPath);
// The outcome of an export refused before it began (see exportRefusal).
ExportOutcome refusedExport(const std::string& reason);

}  // namespace brelka
