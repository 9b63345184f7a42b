// CPointsDirDlg: "Folder Transformation". The user picks an input folder, the
// type of the files to transform, an output folder and an output type, and
// whether subfolders are searched. "&Transform" walks the folder tree,
// creates missing output folders after asking, transforms every matching
// file on the worker, shows the progress of the whole run by bytes, logs
// each folder and file, and closes. The object lives as long as the main
// window; the folders, the subfolder choice and the input type carry over.
#pragma once

#include <memory>
#include <string>

#include "batch/points_dir_form.h"
#include "batch/run_tally.h"
#include "meltro.h"
#include "shell/helpful_dialog.h"
#include "shell/user_settings.h"

namespace Ui { class PointsDirDlgLayout; }

namespace brelka {

class BatchRun;
class BatchStatusBar;
class CPointsDirProgressDlg;

class CPointsDirDlg : public HelpfulDialog {
    Q_OBJECT
public:
    explicit CPointsDirDlg(QWidget* parent = nullptr);
    ~CPointsDirDlg() override;

    UserSettings& settings() { return settings_; }
    void setSettings(const UserSettings& settings) { settings_ = settings; }

    // The outcome of the last run.
    const RunTally& tally() const;

    BatchStatusBar* statusBar() const;
    CPointsDirProgressDlg* progressWindow() const;
    bool running() const;

    void accept() override;
    // Cancel, Esc and the close button: during a run, cancels it.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void lookIn();
    void saveIn();
    void inputTypeChanged();
    void applyEnables();
    void setControlsEnabled(bool enabled);
    // The subfolders of `folder` a run visits, by name: no links (a link
    // could lead back up the tree) and never the run's own output folder.
    std::vector<std::string> subfoldersOf(const std::string& folder) const;
    void checkOutputFolder(const std::string& relative);
    void countPass(const std::string& folder);
    // The files a run would transform in `folder` (and, with subfolders, below it).
    int filesBelow(const std::string& folder) const;
    // Cancel, or Cancel on the prompt to create an output folder.
    bool cancelled() const;
    void transformPass(const std::string& folder, const std::string& relative);
    void transformFile(const std::string& folder, const std::string& relative, const std::string& name);

    Ui::PointsDirDlgLayout* ui_;
    std::unique_ptr<BatchRun> run_;
    UserSettings settings_;

    std::string inputFolder_, outputFolder_;
    bool subfolders_ = false;
    int inputIndex_ = 0;
    std::string inputType_, outputType_;

    // The run.
    bool sameFolder_ = false;
    int filesFound_ = 0;
    int64_t bytesFound_ = 0;
    FolderProgress bar_;
    int createAnswer_ = kCreateYes;
    bool skipFolder_ = false;
    // Why the folder is skipped: the user said No (else it could not be made).
    bool folderDeclined_ = false;
    FileTranRecord record_{};
};

}  // namespace brelka
