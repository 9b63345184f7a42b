// Fitting a text into a status-bar pane: a text too wide for the pane is cut
// from its end and marked with "...", and the whole text becomes the pane's
// tool tip.
#pragma once

#include <QString>

#include <functional>

namespace brelka {

struct PaneText {
    QString shown;
    QString toolTip;  // the whole text when it was shortened, else empty
};

PaneText fitPaneText(const QString& text, int paneWidth, const std::function<int(const QString&)>& widthOf);

}  // namespace brelka
