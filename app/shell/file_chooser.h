// The file and folder choosers shared by the dialogs.
#pragma once

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

class QWidget;

namespace brelka {

// Kept by each window that chooses files.
struct FileChooserState {
    std::string extension;           // of the (first) chosen file
    int count = 1;                   // files chosen
    std::vector<std::string> files;  // full paths of a multiple choice
};

struct ChooseFileRequest {
    bool save = false;
    bool multiple = false;
    std::string startFolder;
    std::string proposedName;
    std::string title;
    std::string defaultExtension;
    // Pairs of description and patterns separated by "|", ended by "||",
    // e.g. "Brelka Output Files (*.out)|*.out;|All Files(*.*)|*.*||".
    std::string filter;
    int filterIndex = 0;  // 0-based
};

// The chosen path (the first of a multiple choice), or an empty text when
// the user cancelled.
std::string chooseFile(QWidget* owner, FileChooserState& state, const ChooseFileRequest& request);

// The filter in the file dialog's own form: "Description (*.a *.b)" for each
// pair, with "*.*" meaning every file.
QStringList fileDialogFilters(const std::string& filter);

// The chosen folder's path, or an empty text.
std::string chooseFolder(QWidget* owner, const std::string& title);

}  // namespace brelka
