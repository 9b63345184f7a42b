// CPointsFileDlg: "Points File Transformation". The user names one input and
// one output points file, or picks several input files at once, and
// "&Transform" runs each through the library's file engine on the worker
// while the dialog shows progress, logs each file and closes. The object
// lives as long as the main window, so paths, types, the mode and the last
// counts carry over from one showing to the next.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "batch/points_file_form.h"
#include "batch/run_tally.h"
#include "meltro.h"
#include "shell/file_chooser.h"
#include "shell/helpful_dialog.h"
#include "shell/user_settings.h"

namespace Ui { class PointsFileDlgLayout; }

namespace brelka {

class BatchRun;
class BatchStatusBar;
class CPointsDirProgressDlg;

class CPointsFileDlg : public HelpfulDialog {
    Q_OBJECT
public:
    explicit CPointsFileDlg(QWidget* parent = nullptr);
    ~CPointsFileDlg() override;

    // The copy of the main window's settings the dialog works on.
    UserSettings& settings() { return settings_; }
    void setSettings(const UserSettings& settings) { settings_ = settings; }

    // The outcome of the last run.
    bool multipleFiles() const { return multipleFiles_; }
    const RunTally& tally() const;
    const std::vector<std::string>& files() const { return chooser_.files; }

    BatchStatusBar* statusBar() const;
    // The progress window of a run over several files, while it runs.
    CPointsDirProgressDlg* progressWindow() const;
    bool running() const;

    void accept() override;
    // Cancel, Esc and the close button: during a run, cancels it.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void browse();
    void saveAs();
    void applyEnables();
    void setControlsEnabled(bool enabled);
    void run();
    // One file of the run; `index` counts from 0.
    void transformOne(FileTranRecord& record, std::size_t index, std::size_t count, const std::string& input,
                      const std::string& output);

    Ui::PointsFileDlgLayout* ui_;
    std::unique_ptr<BatchRun> run_;
    UserSettings settings_;
    FileChooserState chooser_;
    std::string input_, output_;
    std::string inputType_, outputType_;
    bool multipleFiles_ = false;
};

}  // namespace brelka
