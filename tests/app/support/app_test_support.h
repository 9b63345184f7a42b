// Shared by the desktop program's tests: the application object, temporary
// XDG folders, and a scripted user who answers every message box, dialog,
// menu and file chooser in turn.
#pragma once

#include <QDialog>
#include <QString>

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "shell/message_service.h"
#include "support/test_files.h"

namespace brelka::test {

// Creates the QApplication on first use (offscreen unless told otherwise).
void ensureApplication();

// XDG_CONFIG_HOME, XDG_CONFIG_DIRS and XDG_DATA_HOME in a fresh temporary
// folder for the life of the object; the old values come back afterwards.
class TempXdg {
public:
    TempXdg();
    ~TempXdg();
    std::string configHome() const { return dir_.file("config"); }
    std::string configDirs() const { return dir_.file("etc"); }
    std::string dataHome() const { return dir_.file("data"); }
    std::string file(const std::string& name) const { return dir_.file(name); }
    // The program's data folder, <data>/Halvik/Brelka/2.1, created.
    std::string makeProgramFolder() const;

private:
    meltro::test::TempDir dir_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Stands in for the user. Each interaction takes the next step of the
// script; an interaction that the script does not expect fails the test.
class ScriptedUser : public MessageResponder {
public:
    using MessageStep = std::function<MessageAnswer(const Message&)>;
    using DialogStep = std::function<void(QDialog&)>;
    using MenuStep = std::function<QAction*(QMenu&)>;
    using FilesStep = std::function<QStringList(const FileDialogRequest&)>;
    using FolderStep = std::function<QString(const QString& title)>;

    ScriptedUser();
    ~ScriptedUser() override;

    ScriptedUser& message(MessageStep step);
    ScriptedUser& answer(MessageAnswer answer);  // to the next message box
    ScriptedUser& dialog(DialogStep step);
    ScriptedUser& menu(MenuStep step);
    ScriptedUser& files(FilesStep step);
    ScriptedUser& folder(FolderStep step);

    const std::vector<Message>& messages() const { return messages_; }
    std::vector<std::string> dialogsShown() const { return dialogs_; }
    std::vector<FileDialogRequest> fileRequests() const { return fileRequests_; }
    std::vector<std::string> folderTitles() const { return folderTitles_; }
    std::size_t stepsLeft() const { return steps_.size(); }

    MessageAnswer answer(const Message& message) override;
    void runDialog(QDialog& dialog) override;
    QAction* choose(QMenu& menu) override;
    QStringList chooseFiles(const FileDialogRequest& request) override;
    QString chooseFolder(const QString& title) override;

private:
    using Step = std::variant<MessageStep, DialogStep, MenuStep, FilesStep, FolderStep>;
    template <typename T>
    bool next(T& step, const char* what);

    std::deque<Step> steps_;
    std::vector<Message> messages_;
    std::vector<std::string> dialogs_;
    std::vector<FileDialogRequest> fileRequests_;
    std::vector<std::string> folderTitles_;
};

// Clicks a dialog's button by control id (1 OK/Yes, 2 Cancel/No).
void clickButton(QDialog& dialog, int controlId);

}  // namespace brelka::test
