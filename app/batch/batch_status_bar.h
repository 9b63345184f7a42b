// The status bar of the points file and folder dialogs: pane 0 says what the
// dialog does ("Ready", "Transforming..." or the file being transformed), the
// last two panes name the input and output coordinate systems ("AGD", "AMG",
// "GDA", "MGA", "G20", "M20"). With four panes, a run on one file narrows pane 1 to hold a
// progress bar and moves the system names one pane to the right.
#pragma once

#include <QStatusBar>
#include <QStringList>

#include <vector>

class QLabel;
class QProgressBar;

namespace brelka {

struct UserSettings;

class BatchStatusBar : public QStatusBar {
    Q_OBJECT
public:
    // `indicators`: the texts the panes are created with; they size the
    // fixed panes.
    BatchStatusBar(const QStringList& indicators, QWidget* parent);

    // Idle layout: pane 0 stretches, the next two panes name the systems.
    void showIdle(const UserSettings& settings, const QString& message);
    // The four-pane running layout of one file: pane 1 holds a progress bar
    // from 0 to 100, panes 2 and 3 name the systems.
    void showRunningOneFile(const UserSettings& settings);
    void setMessage(const QString& text);
    // The progress bar of a one-file run; nullptr when none is shown.
    QProgressBar* progressBar() const { return progress_; }
    QLabel* pane(int index) const;

private:
    std::vector<QLabel*> panes_;
    QProgressBar* progress_ = nullptr;
};

}  // namespace brelka
