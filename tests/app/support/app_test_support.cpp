/*
 * Lets tests of the desktop program run with no display and no person. It creates one
 * QApplication, points the XDG variables at a temporary folder, and answers interactions from a
 * queue. A test queues steps on a ScriptedUser, which registers itself with MessageService; each
 * interaction is recorded, then takes the front step through next(), which fails the test if the
 * kinds differ.
 */
#include "support/app_test_support.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

#include "resources/artwork.h"
#include "resources/string_table.h"
#include "shell/application_folder.h"

namespace brelka::test {

void ensureApplication() {
    if (QApplication::instance() != nullptr) return;
    // Has to precede the constructor, which picks the platform plugin; a value already set wins.
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication keeps references to argc and argv, so they must outlive this call.
    static int argc = 1;
    static char name[] = "brelka_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    // On Unix the QApplication constructor adopts the user's locale, where the decimal sign may be
    // a comma, so this must follow it.
    std::setlocale(LC_NUMERIC, "C");
    initialiseResources();
}

TempXdg::TempXdg() {
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "BRELKA_VIEWER"}) {
        const char* value = std::getenv(variable);
        // nullopt marks a variable that was unset, so the destructor removes it instead of leaving
        // it empty.
        saved_.emplace_back(variable, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
    setenv("XDG_CONFIG_HOME", configHome().c_str(), 1);
    setenv("XDG_CONFIG_DIRS", configDirs().c_str(), 1);
    setenv("XDG_DATA_HOME", dataHome().c_str(), 1);
    unsetenv("BRELKA_VIEWER");
    std::filesystem::create_directories(dataHome());
}

TempXdg::~TempXdg() {
    for (const auto& [variable, value] : saved_) {
        if (value) setenv(variable.c_str(), value->c_str(), 1);
        else unsetenv(variable.c_str());
    }
}

std::string TempXdg::makeProgramFolder() const {
    const std::string folder = programFolder(dataHome());
    std::filesystem::create_directories(folder);
    return folder;
}

ScriptedUser::ScriptedUser() { MessageService::setResponder(this); }

ScriptedUser::~ScriptedUser() {
    // Clears the responder instead of restoring an earlier one, so lifetimes of two scripted users
    // must not overlap.
    MessageService::setResponder(nullptr);
    EXPECT_TRUE(steps_.empty()) << steps_.size() << " scripted answer(s) were never asked for";
}

ScriptedUser& ScriptedUser::message(MessageStep step) {
    steps_.emplace_back(std::move(step));
    return *this;
}

ScriptedUser& ScriptedUser::answer(MessageAnswer answer) {
    return message([answer](const Message&) { return answer; });
}

ScriptedUser& ScriptedUser::dialog(DialogStep step) {
    steps_.emplace_back(std::move(step));
    return *this;
}

ScriptedUser& ScriptedUser::menu(MenuStep step) {
    steps_.emplace_back(std::move(step));
    return *this;
}

ScriptedUser& ScriptedUser::files(FilesStep step) {
    steps_.emplace_back(std::move(step));
    return *this;
}

ScriptedUser& ScriptedUser::folder(FolderStep step) {
    steps_.emplace_back(std::move(step));
    return *this;
}

template <typename T>
bool ScriptedUser::next(T& step, const char* what) {
    // On a mismatch the step stays at the front: a message box arriving when a dialog step is due
    // fails, and the dialog can still take its step.
    if (steps_.empty() || !std::holds_alternative<T>(steps_.front())) {
        ADD_FAILURE() << "unexpected " << what;
        return false;
    }
    step = std::get<T>(steps_.front());
    // Removed before the caller runs it, so a step that opens another interaction gets the
    // following one.
    steps_.pop_front();
    return true;
}

MessageAnswer ScriptedUser::answer(const Message& message) {
    // Recorded before the script is consulted, so messages() includes unexpected boxes too.
    messages_.push_back(message);
    MessageStep step;
    if (!next(step, ("message box \"" + message.caption + "\": " + message.text).c_str()))
        return MessageAnswer::Cancel;
    return step(message);
}

void ScriptedUser::runDialog(QDialog& dialog) {
    dialogs_.push_back(dialog.objectName().toStdString());
    DialogStep step;
    if (!next(step, ("dialog " + dialog.objectName().toStdString()).c_str())) return;
    step(dialog);
}

QAction* ScriptedUser::choose(QMenu& menu) {
    MenuStep step;
    if (!next(step, "popup menu")) return nullptr;
    return step(menu);
}

QStringList ScriptedUser::chooseFiles(const FileDialogRequest& request) {
    fileRequests_.push_back(request);
    FilesStep step;
    if (!next(step, ("file dialog " + request.title.toStdString()).c_str())) return {};
    return step(request);
}

QString ScriptedUser::chooseFolder(const QString& title) {
    folderTitles_.push_back(title.toStdString());
    FolderStep step;
    if (!next(step, ("folder chooser " + title.toStdString()).c_str())) return {};
    return step(title);
}

// A failed ASSERT returns from this function only; the calling test carries on.
void clickButton(QDialog& dialog, int controlId) {
    auto* button = control<QPushButton>(&dialog, controlId);
    ASSERT_NE(button, nullptr) << "no button " << controlId << " in " << dialog.objectName().toStdString();
    ASSERT_TRUE(button->isEnabled()) << "button " << controlId << " is disabled";
    QTest::mouseClick(button, Qt::LeftButton);
}

}  // namespace brelka::test
