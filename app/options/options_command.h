// "&Options...": shows the Options sheet on the page the user last left and
// brings what Apply and OK accept into the main window: the settings, the
// point numbering, the default interactive output file and the log file.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <string>

#include "options/options_form.h"
#include "shell/user_settings.h"

class QWidget;

namespace brelka {

struct OptionsCommandContext {
    QWidget* owner;
    UserSettings& settings;
    std::string& defaultOutputFile;  // the main window's, kept at exit
    int& lastPage;                   // the page the sheet opens on next time
    std::function<void(int32_t)> restartNumbering;          // the next point number, shown
    std::function<void(const QString&)> showOutputFileName;  // status pane 2
    std::function<void()> refresh;                           // the main window's view refresh
};

void editOptions(OptionsCommandContext& context);

// Brings accepted pages into the main window: the decision of
// optionsChanges, then its effects. A new interactive output file that does
// not exist yet is started with its header, and a new log file gets the
// distortion grid line; either is made with its folder.
void applyOptions(OptionsCommandContext& context, const OptionsValues& pages, const ChangedPages& changed);

}  // namespace brelka
