/*
 * Shows a file name in a status bar pane, shortened when the pane is too narrow. The whole name is
 * kept apart from the label's visible text, and each change of name, size or font fits it anew
 * from there, so a widened pane gets its letters back. The size hints are computed from the same
 * measure as the fitting.
 */
#include "interactive/status_pane.h"

#include <QEvent>

#include <algorithm>

#include "interactive/pane_text.h"

namespace brelka {

namespace {

// A file name longer than three indicators is shortened rather than allowed
// to widen the window it opens in.
constexpr int kMostIndicators = 3;

}  // namespace

StatusPane::StatusPane(const QString& indicator, QWidget* parent)
    : QLabel(indicator, parent), indicator_(indicator), fullText_(indicator) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// This must agree with fit(): a text of 80 pixels in a frame of 1 asks for 92, and fit() passes on
// 90, just the 80 + 10 that shows it whole.
int StatusPane::textWidth(const QString& text) const {
    // The pane's frame and the 10 pixels the fitting keeps free.
    return fontMetrics().horizontalAdvance(text) + 10 + 2 * frameWidth();
}

QSize StatusPane::minimumSizeHint() const {
    return {textWidth(indicator_), QLabel::minimumSizeHint().height()};
}

QSize StatusPane::sizeHint() const {
    const int least = textWidth(indicator_);
    const int wanted = std::clamp(textWidth(fullText_), least, kMostIndicators * least);
    return {wanted, QLabel::sizeHint().height()};
}

void StatusPane::setFullText(const QString& text) {
    fullText_ = text;
    fit();
    // The size hint depends on the full text, so the layout has to ask for it again.
    updateGeometry();
}

void StatusPane::fit() {
    const QFontMetrics metrics = fontMetrics();
    const PaneText fitted = fitPaneText(fullText_, width() - 2 * frameWidth(),
                                        [&metrics](const QString& t) { return metrics.horizontalAdvance(t); });
    setText(fitted.shown);
    setToolTip(fitted.toolTip);
}

void StatusPane::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    fit();
}

void StatusPane::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        fit();
        updateGeometry();
    }
}

}  // namespace brelka
