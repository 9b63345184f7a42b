#include "grid/grid_selection.h"

#include <QDialog>

#include "grid/default_grid.h"
#include "grid/grid_parameters_dlg.h"
#include "shell/message_service.h"
#include "shell/path_helpers.h"
#include "shell/registry.h"
#include "shell/registry_store.h"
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
    if (gridUsable(settings.grid_status) != wasUsable) context.setPaneText(1, gridPaneText(settings));
}

void selectGrid(GridCommandContext& context) {
    UserSettings& settings = context.settings;
    CGridParametersDlg dialog(settings.grid_status, settings.DistortionGrid, settings.Current, context.owner);
    const bool accepted = MessageService::runDialog(dialog) == QDialog::Accepted;
    GridSelectionChange change;
    if (accepted) change = gridSelectionChange(settings, dialog.gridPath(), dialog.setName());
    if (change.gridChanged) {
        settings.DistortionGrid = dialog.gridPath();
        settings.GridType = extensionOf(settings.DistortionGrid);
    }
    // A grid browsed and then cancelled is no grid of ours.
    reopenGridInForce(context);
    if (!accepted) return;
    if (change.gridChanged) {
        context.setPaneText(1, gridPaneText(settings));
        if (auto key = RegistryKey::openApplicationKey(KeyAccess::ReadWrite)) {
            if (writeRegistryText(context.owner, *key, sub_key::Custom, "GridType", settings.GridType))
                writeRegistryText(context.owner, *key, sub_key::FileLocations, "DistortionGrid",
                                  settings.DistortionGrid);
        }
    }
    if (change.setChanged) settings.Current = dialog.setName();
    writeTextFile(settings.LogFile, "a", gridSelectionLogText(change, settings));
}

}  // namespace brelka
