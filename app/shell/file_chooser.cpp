/*
 * Turns the callers' requests into file and folder dialogs and their answers back into standard
 * strings. chooseFile copies a request into the dialog's form, with the filter text rewritten by
 * fileDialogFilters, passes it to MessageService and records the outcome in the window's state.
 * chooseFolder goes the same way without filter or state.
 */
#include "shell/file_chooser.h"

#include <QRegularExpression>

#include "shell/message_service.h"
#include "shell/path_helpers.h"

namespace brelka {

QStringList fileDialogFilters(const std::string& filter) {
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList filters;
    // Parts go in pairs, and an odd last part is dropped. The closing "||" leaves empty parts, so
    // "A|*.out;|All|*.*||" splits into six and the loop stops at i = 4 on the empty description,
    // giving "A (*.out)" and "All (*)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts.at(i).trimmed();
        if (description.isEmpty()) break;
        // The description names its patterns in brackets for the eye; the
        // dialog reads the patterns from the brackets, so they are rebuilt
        // from the pattern part.
        description.remove(QRegularExpression(QStringLiteral("\\s*\\([^)]*\\)\\s*$")));
        QStringList patterns;
        for (QString pattern : parts.at(i + 1).split(';', Qt::SkipEmptyParts)) {
            pattern = pattern.trimmed();
            if (pattern == QLatin1String("*.*")) pattern = QStringLiteral("*");
            if (!pattern.isEmpty()) patterns << pattern;
        }
        filters << description + QStringLiteral(" (") + patterns.join(' ') + ')';
    }
    return filters;
}

std::string chooseFile(QWidget* owner, FileChooserState& state, const ChooseFileRequest& request) {
    FileDialogRequest dialog;
    dialog.save = request.save;
    // Saving names one file, so it overrides a request for several.
    dialog.multiple = request.multiple && !request.save;
    dialog.startFolder = QString::fromStdString(request.startFolder);
    dialog.proposedName = QString::fromStdString(request.proposedName);
    dialog.title = QString::fromStdString(request.title);
    dialog.defaultExtension = QString::fromStdString(request.defaultExtension);
    dialog.filters = fileDialogFilters(request.filter);
    dialog.filterIndex = request.filterIndex;

    const QStringList chosen = MessageService::chooseFiles(owner, dialog);
    // A cancelled choice leaves the state as the previous choice set it.
    if (chosen.isEmpty()) return {};
    const std::string first = chosen.first().toStdString();
    state.extension = extensionOf(first);
    state.count = 1;
    if (dialog.multiple) {
        state.files.clear();
        for (const QString& path : chosen) state.files.push_back(path.toStdString());
        state.count = static_cast<int>(state.files.size());
    }
    return first;
}

std::string chooseFolder(QWidget* owner, const std::string& title) {
    return MessageService::chooseFolder(owner, QString::fromStdString(title)).toStdString();
}

}  // namespace brelka
