// What the points file and folder dialogs share of a run: the status bar,
// the progress window of a run over several files, the output zone prompt
// with its "same zone for all remaining files?" question, Cancel, the wait
// cursor, the file engine's process, the tally, and the start and finish
// around them. Each dialog owns one for its life, so the zone last given is
// offered again at the next run; the dialog keeps its own fields and the
// walk over its files.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "batch/points_file_zone_dlg.h"
#include "batch/run_tally.h"
#include "meltro.h"

class QDialog;
class QWidget;

namespace brelka {

class BatchStatusBar;
class CPointsDirProgressDlg;
class FileTranWorker;
struct UserSettings;

class BatchRun {
public:
    // `dialog` shows the status bar (created with `indicators`, which size
    // its panes) at the foot of its layout; `cancelButton` cancels a run.
    // `setControlsEnabled` turns the dialog's controls off for a run and on
    // again after it.
    BatchRun(QDialog* dialog, const QStringList& indicators, QWidget* cancelButton,
             std::function<void(bool enabled)> setControlsEnabled);
    ~BatchRun();
    BatchRun(const BatchRun&) = delete;
    BatchRun& operator=(const BatchRun&) = delete;

    BatchStatusBar* statusBar() const { return statusBar_; }
    CPointsDirProgressDlg* progressWindow() const;
    const RunTally& tally() const { return tally_; }
    RunTally& tally() { return tally_; }
    bool running() const { return running_; }

    // Before the run's checks: no Cancel left over from the last run.
    void prepare();
    // The progress window of a run over several files, shown over the
    // dialog with its bar from 0 to `maximum`; the status bar says
    // "Transforming...". An empty title keeps the window's own.
    CPointsDirProgressDlg& openProgressWindow(const QString& title, const QString& source, int maximum);
    // The run begins: `files` files to transform, the output zone prompt
    // for `outputDatum`, the dialog's controls off but Cancel, and the file
    // engine's process ready.
    void start(int files, int32_t outputDatum);
    // The engine's process while the run lasts.
    FileTranWorker& worker() { return *worker_; }
    // The run ends: the process closed, the controls back, the status bar
    // idle on `settings`, the cursor and the progress window gone.
    void finish(const UserSettings& settings);

    // Cancel, from the dialog or its progress window: the file running
    // ends at its next poll and no other starts. The dialog says it is
    // cancelling until the run is over. Nothing outside a run.
    void cancel();
    bool cancelRequested() const;

    // The output zone of the next file, when `asks` (told whether the user
    // has taken one zone for all remaining files) says it is asked for:
    // the zone given, or 1 when the prompt was cancelled. With `moreFiles`
    // to come after this one the user may take the zone for all of them,
    // and the record keeps it from then on.
    void chooseOutputZone(FileTranRecord& record, bool moreFiles,
                          const std::function<bool(bool zoneChosenForAll)>& asks);

    // The wait cursor, once; and every wait cursor of the run taken away.
    static void showWaitCursor();
    static void restoreCursor();

private:
    QDialog* dialog_;
    QWidget* cancelButton_;
    std::function<void(bool)> setControlsEnabled_;
    BatchStatusBar* statusBar_ = nullptr;
    CPointsFileZoneDlg zone_;
    QPointer<CPointsDirProgressDlg> progress_;
    std::unique_ptr<FileTranWorker> worker_;
    RunTally tally_;
    bool running_ = false;
    bool cancelling_ = false;
    bool zoneForAll_ = false;
};

}  // namespace brelka
