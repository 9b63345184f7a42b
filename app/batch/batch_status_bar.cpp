/*
 * Lays out a row of label panes and switches them between an idle and a one-file running
 * arrangement. The constructor builds one pane for each indicator, and the two show methods then
 * only change texts, widths and visibility. The progress bar exists just while the running
 * arrangement is shown: showRunningOneFile creates it inside pane 1 and showIdle deletes it.
 * showIdle fills panes 1 and 2 unchecked, so the bar needs at least three indicators.
 */
#include "batch/batch_status_bar.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

#include "batch/points_file_form.h"
#include "shell/user_settings.h"

namespace brelka {

namespace {

// The width of the progress pane in a run on one file.
constexpr int kProgressPaneWidth = 58;

QString systemName(int32_t datum, int32_t projection) {
    return QString::fromStdString(coordinateSystemName(datum, projection));
}

// The width of a pane that names a coordinate system: the widest name, so
// that none is cut and the panes keep their places whatever the datums.
int systemPaneWidth(const QFontMetrics& metrics) {
    int widest = 0;
    for (const std::string& name : coordinateSystemNames())
        widest = std::max(widest, metrics.horizontalAdvance(QString::fromStdString(name)));
    // The 12 extra pixels keep the text off the frame: a widest name of 40 pixels gives a pane of
    // 52.
    return widest + 12;
}

}  // namespace

BatchStatusBar::BatchStatusBar(const QStringList& indicators, QWidget* parent) : QStatusBar(parent) {
    setObjectName(QStringLiteral("statusBar"));
    setSizeGripEnabled(false);
    const QFontMetrics metrics(font());
    for (int i = 0; i < indicators.size(); ++i) {
        auto* label = new QLabel(indicators.at(i), this);
        label->setObjectName(QStringLiteral("pane%1").arg(i));
        if (i == 0) {
            addWidget(label, 1);
        } else {
            label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            label->setAlignment(Qt::AlignCenter);
            const int indicatorWidth = metrics.horizontalAdvance(indicators.at(i)) + 12;
            // The wider of the two wins: an indicator of 30 pixels asks for 42, so beside system
            // names that need 52 the pane becomes 52.
            label->setFixedWidth(std::max(indicatorWidth, systemPaneWidth(metrics)));
            addWidget(label);
        }
        panes_.push_back(label);
    }
}

// An index out of range gives nullptr, which showIdle relies on to find out whether there is a
// fourth pane.
QLabel* BatchStatusBar::pane(int index) const {
    return index >= 0 && index < static_cast<int>(panes_.size()) ? panes_[static_cast<std::size_t>(index)]
                                                                  : nullptr;
}

void BatchStatusBar::setMessage(const QString& text) { panes_.front()->setText(text); }

void BatchStatusBar::showIdle(const UserSettings& s, const QString& message) {
    delete progress_;
    progress_ = nullptr;
    const QFontMetrics metrics(font());
    setMessage(message);
    QLabel* input = pane(1);
    // A one-file run leaves this pane at kProgressPaneWidth, too narrow for a name, so its width
    // is set again.
    input->setFixedWidth(systemPaneWidth(metrics));
    input->setText(systemName(s.InputDatum, s.InputProj));
    pane(2)->setText(systemName(s.OutputDatum, s.OutputProj));
    if (QLabel* spare = pane(3)) spare->hide();
}

void BatchStatusBar::showRunningOneFile(const UserSettings& s) {
    // With fewer than four panes nothing changes and no progress bar is made, so progressBar() can
    // still be null afterwards.
    if (panes_.size() < 4) return;
    QLabel* holder = pane(1);
    holder->setText(QString());
    holder->setFixedWidth(kProgressPaneWidth);
    pane(2)->setText(systemName(s.InputDatum, s.InputProj));
    pane(3)->setText(systemName(s.OutputDatum, s.OutputProj));
    pane(3)->show();
    delete progress_;
    progress_ = new QProgressBar(holder);
    progress_->setObjectName(QStringLiteral("fileProgress"));
    progress_->setRange(0, 100);
    progress_->setValue(0);
    progress_->setTextVisible(false);
    // The layout stays with the label after the bar is deleted. A widget can have only one layout,
    // so the next run must reuse it.
    auto* layout = holder->layout() != nullptr ? holder->layout() : new QHBoxLayout(holder);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(progress_);
    progress_->show();
}

}  // namespace brelka
