/*
 * Decides what a newly chosen grid or parameter set changes, and carries that into the settings,
 * the status pane, the settings key and the log. selectGrid runs the dialog, compares its answer
 * with the settings, updates them and re-indexes the grid before it logs. checkGridAtStart sorts
 * the grid's condition at program start through gridAtStart, and may pass control to selectGrid.
 * Both work on the settings in the GridCommandContext, where grid_status must go with
 * DistortionGrid.
 */
#include "grid/grid_selection.h"

#include <QDialog>

#include "grid/default_grid.h"
#include "grid/grid_default_select_dlg.h"
#include "grid/grid_parameters_dlg.h"
#include "meltro.h"
#include "shell/application_folder.h"
#include "shell/message_service.h"
#include "shell/path_helpers.h"
#include "shell/registry.h"
#include "shell/registry_store.h"
#include "shell/status_messages.h"
#include "shell/text_format.h"
#include "shell/written_files.h"

namespace brelka {

GridSelectionChange gridSelectionChange(const UserSettings& before, const std::string& gridPath,
                                        const std::string& setName) {
    return {gridPath != before.DistortionGrid, setName != before.Current};
}

std::string gridSelectionLogText(const GridSelectionChange& change, const UserSettings& after) {
    std::string text;
    if (change.gridChanged) text += "New grid file selected...\n" + gridDescription(after);
    if (change.setChanged)
        text += "New transformation parameters selected...\n" +
                format("Transformation Parameters:    %s\n\n", after.Current.c_str());
    // The set's text ends in a blank line of its own, so a change of set alone gets no more. An OK
    // that changed nothing logs a single line break.
    if (change.gridChanged || !change.setChanged) text += "\n";
    return text;
}

QString gridPaneText(const UserSettings& settings) {
    return gridUsable(settings.grid_status) ? QString::fromStdString(fileNameOf(settings.DistortionGrid))
                                            : QStringLiteral(" ...");
}

void reopenGridInForce(GridCommandContext& context) {
    UserSettings& settings = context.settings;
    const bool wasUsable = gridUsable(settings.grid_status);
    settings.grid_status = indexDefaultGrid(settings.DistortionGrid);
    // Only a flip between usable and unusable redraws the pane. Going from one usable grid to
    // another does not, which is why selectGrid sets the pane itself after a change.
    if (gridUsable(settings.grid_status) != wasUsable) context.setPaneText(1, gridPaneText(settings));
}

void selectGrid(GridCommandContext& context) {
    UserSettings& settings = context.settings;
    CGridParametersDlg dialog(settings.grid_status, settings.DistortionGrid, settings.Current, context.owner);
    const bool accepted = MessageService::runDialog(dialog) == QDialog::Accepted;
    // Both flags start false, so a cancelled dialog leaves the settings' path and set alone. The
    // comparison has to come before the settings are overwritten, or nothing would appear changed.
    GridSelectionChange change;
    if (accepted) change = gridSelectionChange(settings, dialog.gridPath(), dialog.setName());
    if (change.gridChanged) {
        settings.DistortionGrid = dialog.gridPath();
        // The type follows from the path, so the two are replaced together: a path ending in
        // ".gsb" gives "gsb".
        settings.GridType = extensionOf(settings.DistortionGrid);
    }
    // A grid browsed and then cancelled is no grid of ours.
    reopenGridInForce(context);
    if (!accepted) return;
    if (change.gridChanged) {
        context.setPaneText(1, gridPaneText(settings));
        if (auto key = RegistryKey::openApplicationKey(KeyAccess::ReadWrite)) {
            // The path is written only once the type has been stored; if the first write fails,
            // the key keeps its former path.
            if (writeRegistryText(context.owner, *key, sub_key::Custom, "GridType", settings.GridType))
                writeRegistryText(context.owner, *key, sub_key::FileLocations, "DistortionGrid",
                                  settings.DistortionGrid);
        }
    }
    if (change.setChanged) settings.Current = dialog.setName();
    // Logged last, since the text describes the settings as they now stand, with the new grid
    // indexed and the new set named.
    writeTextFile(settings.LogFile, "a", gridSelectionLogText(change, settings));
}

GridAtStart gridAtStart(const std::string& gridPath, int gridStatus, bool fileFound) {
    // The placeholder path is tested before any status, so a grid not chosen is not taken for a
    // missing file. Then -2 gives Obsolete, a positive status gives NotFound or Faulty by whether
    // the file is there, and whatever remains counts as Usable.
    if (gridPath == kNoGridSpecified) return GridAtStart::NotChosen;
    if (gridStatus == ST_OBSOLETE_GRID) return GridAtStart::Obsolete;
    if (gridStatus > 0) return fileFound ? GridAtStart::Faulty : GridAtStart::NotFound;
    return GridAtStart::Usable;
}

void checkGridAtStart(GridCommandContext& context) {
    UserSettings& settings = context.settings;
    // The placeholder is no path, so it is not handed to the indexer.
    settings.grid_status = settings.DistortionGrid == kNoGridSpecified ? ST_NO_GRID
                                                                        : indexDefaultGrid(settings.DistortionGrid);
    // The disk is looked at only after a failure; gridAtStart ignores fileFound for the other
    // statuses.
    const bool fileFound = settings.grid_status > 0 && fileExists(settings.DistortionGrid);
    switch (gridAtStart(settings.DistortionGrid, settings.grid_status, fileFound)) {
        case GridAtStart::NotChosen:
            if (settings.PromptGridFile != 0) {
                const GridReminderAnswer answer = askForDefaultGrid(context.owner);
                if (answer.yes) {
                    selectGrid(context);
                    // selectGrid re-indexes whatever path is in force, even the placeholder after
                    // a cancel, so the "no grid" status is put back here.
                    if (settings.DistortionGrid == kNoGridSpecified) settings.grid_status = ST_NO_GRID;
                }
                // Recorded for a yes as well as a no; 0 makes the test above skip the question.
                settings.PromptGridFile = answer.doNotRemind ? 0 : 1;
            }
            break;
        case GridAtStart::Obsolete:
            MessageService::show(context.owner, obsoleteGridMessage(), "Obsolete File Format",
                                 MessageIcon::Exclamation);
            break;
        case GridAtStart::NotFound: {
            // A grid on a drive not plugged in is not forgotten: the setting
            // stays for the next start, and this one may choose another.
            const std::string question = "The distortion grid\n" + settings.DistortionGrid +
                                         "\ncannot be found. It may be on a drive that is not connected.\n\n"
                                         "The setting is kept. Do you want to choose another grid now?";
            // Any answer but Yes leaves both the path and its failure status as they are.
            if (MessageService::show(context.owner, question, "Distortion Grid Not Found", MessageIcon::Question,
                                     MessageButtons::YesNo) == MessageAnswer::Yes)
                selectGrid(context);
            break;
        }
        case GridAtStart::Faulty: {
            const std::string message =
                statusMessage(settings.grid_status, settings.DistortionGrid, settings.DistortionGrid);
            MessageService::show(context.owner, message + "Please select a new distortion grid file.",
                                 "Distortion Grid Error", MessageIcon::Exclamation);
            break;
        }
        case GridAtStart::Usable: break;
    }
}

}  // namespace brelka
