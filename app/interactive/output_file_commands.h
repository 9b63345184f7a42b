// The commands of the interactive output file and the log: "&New Output
// File", "&View Output File" and "View &Log File". A file asked for by name
// that does not exist yet is made first, and one that cannot be made is
// reported rather than passed over in silence.
#pragma once

#include <QString>

#include <functional>

#include "shell/file_chooser.h"
#include "shell/user_settings.h"

class QWidget;

namespace brelka {

struct OutputFileCommandContext {
    QWidget* owner;
    UserSettings& settings;
    std::function<void(const QString&)> showOutputFileName;  // status pane 2
};

// The save dialog of "New Output File": the current output's folder and name.
ChooseFileRequest newOutputFileRequest(const UserSettings& settings);

// Chooses a new interactive output file, refuses the log, the grid and any
// file of someone else's, and starts the chosen one with its header.
void newOutputFile(OutputFileCommandContext& context);
void viewOutputFile(OutputFileCommandContext& context);
void viewLogFile(OutputFileCommandContext& context);

}  // namespace brelka
