// Showing a text file (the log, the interactive output) in a viewer program:
// the one named by BRELKA_VIEWER, else the desktop's opener.
#pragma once

#include <string>

class QWidget;

namespace brelka {

enum class ViewerResult { NotStarted = 0, Started = 1, FileNotFound };

// The viewer program this platform starts.
std::string textViewerProgram();

// Starts the viewer on `path`, detached and without a shell: the path is one
// argument, whatever characters it holds.
ViewerResult showInTextViewer(const std::string& viewer, const std::string& path);

// Shows `path`; when the viewer cannot be started, says so in the message
// box "Brelka", naming the viewer. Missing files start nothing and show
// nothing.
ViewerResult viewTextFile(QWidget* owner, const std::string& path);

}  // namespace brelka
