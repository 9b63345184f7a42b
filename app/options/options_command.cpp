/*
 * Runs the Options dialog and carries its accepted values into the main window. editOptions builds
 * the sheet from the current settings and gives it a file check and an applier, both of which work
 * on the caller's context by reference. applyOptions gets the whole decision from optionsChanges
 * and then only performs it.
 */
#include "options/options_command.h"

#include "grid/default_grid.h"
#include "options/options_sheet.h"
#include "shell/application_folder.h"
#include "shell/message_service.h"
#include "shell/output_file_header.h"
#include "shell/path_helpers.h"

namespace brelka {

void applyOptions(OptionsCommandContext& context, const OptionsValues& pages, const ChangedPages& changed) {
    const OptionsChanges c = optionsChanges(context.settings, context.defaultOutputFile, pages, changed);
    // Stored before the effects below, so describeGridInLog gets the new settings, the new log
    // file's name among them.
    context.settings = c.settings;
    context.defaultOutputFile = c.defaultOutputFile;
    if (c.restartNumberingAt) context.restartNumbering(*c.restartNumberingAt);
    if (c.newOutputFile) {
        // An existing file keeps its records; new points follow them.
        if (!fileExists(*c.newOutputFile)) writeOutputHeader(*c.newOutputFile);
        context.showOutputFileName(QString::fromStdString(fileNameOf(*c.newOutputFile)));
    }
    if (c.newLogFile) describeGridInLog(context.settings);
    if (c.refresh) context.refresh();
}

void editOptions(OptionsCommandContext& context) {
    COptions sheet(optionsFrom(context.settings, context.defaultOutputFile), context.lastPage, context.owner);
    sheet.setFileCheck([&context](const OptionsValues& pages) {
        return checkFileRoles(pages, context.settings.DistortionGrid);
    });
    sheet.setApplier(
        [&context](const OptionsValues& pages, const ChangedPages& changed) { applyOptions(context, pages, changed); });
    MessageService::runDialog(sheet);
    context.lastPage = sheet.lastPage();
}

}  // namespace brelka
