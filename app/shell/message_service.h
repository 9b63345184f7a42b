// Every message box, modal dialog, popup menu and file or folder chooser of
// the program goes through this service. A responder put in the user's place
// (the tests do so) answers them instead of a person.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <string>

class QAction;
class QDialog;
class QMessageBox;
class QMenu;
class QPoint;
class QWidget;

namespace brelka {

enum class MessageIcon { None, Information, Exclamation, Question, Stop };
enum class MessageButtons { Ok, OkCancel, YesNo };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct Message {
    std::string text;
    std::string caption;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    // Yes/No questions whose safe answer is No make it the default button.
    bool defaultNo = false;
};

struct FileDialogRequest {
    bool save = false;
    bool multiple = false;
    QString startFolder;
    QString proposedName;
    QString title;
    QString defaultExtension;
    QStringList filters;  // "Description (*.a *.b)"
    int filterIndex = 0;
};

class MessageResponder {
public:
    virtual ~MessageResponder() = default;
    virtual MessageAnswer answer(const Message& message) = 0;
    // Acts on the shown dialog as the user would and leaves it closed;
    // returns nothing, the dialog's own result counts.
    virtual void runDialog(QDialog& dialog) = 0;
    virtual QAction* choose(QMenu& menu) = 0;
    virtual QStringList chooseFiles(const FileDialogRequest& request) = 0;
    virtual QString chooseFolder(const QString& title) = 0;
};

class MessageService {
public:
    static MessageAnswer show(QWidget* owner, const Message& message);
    static MessageAnswer show(QWidget* owner, const std::string& text, const std::string& caption,
                              MessageIcon icon, MessageButtons buttons = MessageButtons::Ok);
    // The box show() puts on screen for a message, not yet shown (the
    // screenshot tool pictures it).
    static std::unique_ptr<QMessageBox> messageBox(QWidget* owner, const Message& message);
    // Runs a dialog modally; QDialog::Accepted or QDialog::Rejected. A
    // dialog with an owner blocks only its owner, so the help window stays
    // usable beside it.
    static int runDialog(QDialog& dialog);
    // Runs the program's main window until it closes, without blocking any
    // other window of the program (the help window above all).
    static int runWindow(QDialog& window);
    // Shows a popup menu; the chosen command is triggered and returned.
    static QAction* popupMenu(QMenu& menu, const QPoint& globalPosition);
    // The chosen paths; empty when cancelled.
    static QStringList chooseFiles(QWidget* owner, const FileDialogRequest& request);
    static QString chooseFolder(QWidget* owner, const QString& title);

    // Puts a responder in the user's place; nullptr gives the user back.
    static void setResponder(MessageResponder* responder);
    static MessageResponder* responder();
};

}  // namespace brelka
