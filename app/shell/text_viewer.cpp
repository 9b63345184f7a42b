/*
 * Opens a text file in an outside program and reports how that went. The viewer's name is chosen
 * first, then the file is checked and the program started; a message box appears only when the
 * start itself failed.
 */
#include "shell/text_viewer.h"

#include <QCursor>
#include <QGuiApplication>
#include <QProcess>

#include <cstdlib>

#include "shell/application_folder.h"
#include "shell/message_service.h"

namespace brelka {

std::string textViewerProgram() {
    const char* viewer = std::getenv("BRELKA_VIEWER");
    // A variable set to an empty text counts as not set.
    if (viewer != nullptr && viewer[0] != '\0') return viewer;
    return "xdg-open";
}

ViewerResult showInTextViewer(const std::string& viewer, const std::string& path) {
    // Checked before the start, so that NotStarted can only mean the viewer failed.
    if (!fileExists(path)) return ViewerResult::FileNotFound;
    QGuiApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
    const bool started = QProcess::startDetached(QString::fromStdString(viewer),
                                                 {QString::fromStdString(path)});
    // Qt stacks override cursors, so each one set needs its own restore; a return between the two
    // would leave the busy cursor on.
    QGuiApplication::restoreOverrideCursor();
    return started ? ViewerResult::Started : ViewerResult::NotStarted;
}

ViewerResult viewTextFile(QWidget* owner, const std::string& path) {
    const std::string viewer = textViewerProgram();
    const ViewerResult result = showInTextViewer(viewer, path);
    if (result == ViewerResult::NotStarted) {
        // The file is there (a missing one starts nothing): what failed is
        // the viewer.
        MessageService::show(owner,
                             "Brelka could not start \"" + viewer + "\" to show the file:\n" + path +
                                 "\n\nThe file is there: the program that shows text files is missing or cannot "
                                 "be run.\n",
                             "Brelka", MessageIcon::Exclamation);
    }
    return result;
}

}  // namespace brelka
