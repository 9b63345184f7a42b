/*
 * Fits a text into a pane by the caller's own width measure, keeping 10 pixels free.
 */
#include "interactive/pane_text.h"

namespace brelka {

PaneText fitPaneText(const QString& text, int paneWidth, const std::function<int(const QString&)>& widthOf) {
    PaneText pane;
    if (paneWidth >= widthOf(text) + 10) {
        pane.shown = text;
        return pane;
    }
    pane.toolTip = text;
    const int room = paneWidth - widthOf(QStringLiteral("...")) - 3;
    // Characters go one at a time; with no room at all the text ends empty.
    QString shortened = text;
    while (!shortened.isEmpty() && widthOf(shortened) + 10 > room) shortened.chop(1);
    pane.shown = shortened + QStringLiteral(" ...") + QString(9, ' ');
    return pane;
}

}  // namespace brelka
