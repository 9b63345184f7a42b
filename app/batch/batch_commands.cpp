/*
 * Shows a batch dialog in a loop until the user stops. Both commands take the same path: the
 * dialog is fetched or created under the owner, given the settings once, run, and its tally turned
 * into a summary whose answer decides on another round. The settings are not handed over again
 * between rounds, so a repeat goes on with what the dialog itself holds.
 */
#include "batch/batch_commands.h"

#include "batch/points_dir_dlg.h"
#include "batch/points_file_dlg.h"
#include "batch/run_tally.h"
#include "shell/message_service.h"
#include "shell/user_settings.h"

namespace brelka {

namespace {

template <typename Dialog>
Dialog& keptDialog(QWidget* owner) {
    // The search is by type and stops at the owner's direct children, so a dialog nested deeper is
    // not picked up.
    if (auto* dialog = owner->findChild<Dialog*>(QString(), Qt::FindDirectChildrenOnly)) return *dialog;
    return *new Dialog(owner);
}

}  // namespace

CPointsFileDlg& pointsFileDialog(QWidget* owner) { return keptDialog<CPointsFileDlg>(owner); }
CPointsDirDlg& pointsDirDialog(QWidget* owner) { return keptDialog<CPointsDirDlg>(owner); }

void takeBackBatchChoices(const UserSettings& dialogCopy, UserSettings& settings) {
    settings.AddPFileHeader = dialogCopy.AddPFileHeader;
    settings.InputHP = dialogCopy.InputHP;
    settings.OutputHP = dialogCopy.OutputHP;
}

void transformPointsFiles(BatchCommandContext& context) {
    CPointsFileDlg& dialog = pointsFileDialog(context.owner);
    dialog.setSettings(context.settings);
    for (;;) {
        if (MessageService::runDialog(dialog) != QDialog::Accepted) return;
        const Message summary = pointsFileSummary(dialog.multipleFiles(), dialog.tally());
        const MessageAnswer again = MessageService::show(context.owner, summary);
        // Done before the answer is looked at, so the choices are kept after No as well as Yes. A
        // dialog that is not accepted returns earlier and hands back nothing for that round.
        takeBackBatchChoices(dialog.settings(), context.settings);
        if (again != MessageAnswer::Yes) return;
    }
}

void transformFolder(BatchCommandContext& context) {
    CPointsDirDlg& dialog = pointsDirDialog(context.owner);
    dialog.setSettings(context.settings);
    for (;;) {
        if (MessageService::runDialog(dialog) != QDialog::Accepted) return;
        const MessageAnswer again =
            MessageService::show(context.owner, folderSummary(dialog.tally()));
        takeBackBatchChoices(dialog.settings(), context.settings);
        if (again != MessageAnswer::Yes) return;
    }
}

}  // namespace brelka
