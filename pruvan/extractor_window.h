// The extractor's one window: the source grid's frame on the left, the
// region's four limits, the output layout, the size of the grid that would
// be written and the Extract command on the right, progress below.  It moves
// values between widgets and the plain rules of extraction_form; the
// writing runs on a worker thread, polled by a timer.
#pragma once

#include <QWidget>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "extraction_form.h"
#include "source_grid.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace pruvan {

class GridFrameWidget;

class ExtractorWindow : public QWidget {
    Q_OBJECT
public:
    explicit ExtractorWindow(QWidget* parent = nullptr);
    ~ExtractorWindow() override;

    // Opens the source grid; on failure returns the reason and keeps no grid.
    // Refused while a run is writing.
    std::optional<std::string> openGrid(const std::string& path);
    void setRegion(const Region& region);
    void setOutputLayout(OutputLayout layout);
    // The frame shows the region close up instead of the whole grid.
    void closeUpOnRegion();
    // The plan for the current limits, when they make a region.
    const std::optional<ExtractionPlan>& plan() const { return plan_; }

    // Starts writing the plan to `output` on the worker; extractionFinished
    // follows.  False when there is nothing to write or a run is going on.
    bool startExtraction(const std::string& output);
    bool extractionRunning() const { return worker_.joinable(); }

signals:
    void extractionFinished(bool succeeded, const QString& message);

private:
    void limitsEdited();
    void replan();
    void chooseOutputAndExtract();
    void pollWorker();
    void showFinished(bool succeeded, const QString& message);
    OutputLayout outputLayout() const;

    std::unique_ptr<meltro::extract::SourceGrid> source_;
    std::optional<ExtractionPlan> plan_;

    GridFrameWidget* frame_;
    QLineEdit* north_;
    QLineEdit* south_;
    QLineEdit* west_;
    QLineEdit* east_;
    QComboBox* layout_;
    QLabel* gridLabel_;
    QLabel* problemLabel_;
    QLabel* planLabel_;
    QLabel* sizeLabel_;
    QPushButton* extractButton_;
    QProgressBar* progress_;
    QLabel* statusLabel_;
    QTimer* timer_;

    std::thread worker_;
    std::atomic<double> percent_{0};
    std::atomic<bool> workerDone_{false};
    std::atomic<bool> stopWorker_{false};  // set when the window closes during a run
    std::string workerFailure_;  // read only after workerDone_
    std::string output_;
};

}  // namespace pruvan
