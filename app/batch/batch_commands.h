// The File menu's batch commands: "&Transform Points Files..." and
// "Transform F&older...". Each runs its dialog on a copy of the main
// window's settings, asks whether to go again with the outcome, and gives
// the main window back the choices the dialog remembers (header, HP).
#pragma once

class QWidget;

namespace brelka {

struct UserSettings;
class CPointsDirDlg;
class CPointsFileDlg;

struct BatchCommandContext {
    QWidget* owner;  // the main window, which keeps the dialogs
    UserSettings& settings;
};

void transformPointsFiles(BatchCommandContext& context);
void transformFolder(BatchCommandContext& context);

// The dialog objects the main window keeps for the life of the program, so
// that their fields carry over from one showing to the next.
CPointsFileDlg& pointsFileDialog(QWidget* owner);
CPointsDirDlg& pointsDirDialog(QWidget* owner);

// What a batch dialog hands back to the main window's settings.
void takeBackBatchChoices(const UserSettings& dialogCopy, UserSettings& settings);

}  // namespace brelka
