/*
 * Carries out three menu commands on the interactive output file and the log. Choosing a new
 * output stores its path in the shared settings and starts the file with a header; the two viewing
 * commands take their paths from the same settings, create a missing file first and then open the
 * viewer.
 */
#include "interactive/output_file_commands.h"

#include "shell/application_folder.h"
#include "shell/message_service.h"
#include "shell/output_file_choice.h"
#include "shell/output_file_header.h"
#include "shell/path_helpers.h"
#include "shell/text_viewer.h"
#include "shell/written_files.h"

namespace brelka {

ChooseFileRequest newOutputFileRequest(const UserSettings& settings) {
    ChooseFileRequest request;
    request.save = true;
    request.startFolder = folderOf(settings.InteractiveOutput);
    request.proposedName = fileNameOf(settings.InteractiveOutput);
    request.title = "Select the new output file...";
    request.filter = "Brelka Output Files (*.out)|*.out;|All Files(*.*)|*.*||";
    request.defaultExtension = "out";
    return request;
}

void newOutputFile(OutputFileCommandContext& context) {
    UserSettings& settings = context.settings;
    FileChooserState chooser;
    const std::string chosen = chooseFile(context.owner, chooser, newOutputFileRequest(settings));
    // An empty name ends the command before the settings or a file change.
    if (chosen.empty()) return;
    // The refusal has to come before the path is stored and the header written, since the chosen
    // file could be the log or the grid.
    if (const auto problem = outputFileProblem(chosen, settings.LogFile, settings.DistortionGrid)) {
        MessageService::show(context.owner, *problem, "New Output File", MessageIcon::Exclamation);
        return;
    }
    settings.InteractiveOutput = chosen;
    writeOutputHeader(chosen);
    context.showOutputFileName(QString::fromStdString(fileNameOf(chosen)));
}

void viewOutputFile(OutputFileCommandContext& context) {
    const std::string& output = context.settings.InteractiveOutput;
    if (!fileExists(output)) writeOutputHeader(output);
    // Asked for by name: a file that could not be made is never a silent no.
    if (!fileExists(output) && reportWriteFailure(context.owner, output)) return;
    viewTextFile(context.owner, output);
}

void viewLogFile(OutputFileCommandContext& context) {
    const UserSettings& settings = context.settings;
    if (!fileExists(settings.LogFile)) writeTextFile(settings.LogFile, "w", settings.HeaderInfo);
    // The second existence test tells whether the write worked; a failure that gets reported ends
    // the command before the viewer is opened.
    if (!fileExists(settings.LogFile) && reportWriteFailure(context.owner, settings.LogFile)) return;
    viewTextFile(context.owner, settings.LogFile);
}

}  // namespace brelka
