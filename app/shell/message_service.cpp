#include "shell/message_service.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>

namespace brelka {

namespace {

MessageResponder* g_responder = nullptr;

// A modal window blocks only the window that opened it (and that window's
// own owners), never the help window: help stays readable and closable
// beside the dialog that asked for it. A window without an owner blocks the
// whole program, as it must while nothing else is on screen.
void blockOnlyTheOwner(QWidget& window) {
    if (window.windowModality() != Qt::NonModal) return;
    window.setWindowModality(window.parentWidget() != nullptr ? Qt::WindowModal : Qt::ApplicationModal);
}

QMessageBox::Icon boxIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information: return QMessageBox::Information;
        case MessageIcon::Exclamation: return QMessageBox::Warning;
        case MessageIcon::Question: return QMessageBox::Question;
        case MessageIcon::Stop: return QMessageBox::Critical;
        case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

void MessageService::setResponder(MessageResponder* responder) { g_responder = responder; }
MessageResponder* MessageService::responder() { return g_responder; }

std::unique_ptr<QMessageBox> MessageService::messageBox(QWidget* owner, const Message& message) {
    auto box = std::make_unique<QMessageBox>(boxIcon(message.icon), QString::fromStdString(message.caption),
                                             QString::fromStdString(message.text), QMessageBox::NoButton, owner);
    blockOnlyTheOwner(*box);
    switch (message.buttons) {
        case MessageButtons::Ok: box->setStandardButtons(QMessageBox::Ok); break;
        case MessageButtons::OkCancel:
            box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case MessageButtons::YesNo:
            box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            if (message.defaultNo) box->setDefaultButton(QMessageBox::No);
            break;
    }
    return box;
}

MessageAnswer MessageService::show(QWidget* owner, const Message& message) {
    if (g_responder != nullptr) return g_responder->answer(message);
    const std::unique_ptr<QMessageBox> shown = messageBox(owner, message);
    QMessageBox& box = *shown;
    switch (box.exec()) {
        case QMessageBox::Cancel: return MessageAnswer::Cancel;
        case QMessageBox::Yes: return MessageAnswer::Yes;
        case QMessageBox::No: return MessageAnswer::No;
        default: break;
    }
    // Closing the box with Esc or its close button answers "Cancel" or "No".
    if (box.clickedButton() == nullptr) {
        if (message.buttons == MessageButtons::OkCancel) return MessageAnswer::Cancel;
        if (message.buttons == MessageButtons::YesNo) return MessageAnswer::No;
    }
    return MessageAnswer::Ok;
}

MessageAnswer MessageService::show(QWidget* owner, const std::string& text,
                                   const std::string& caption, MessageIcon icon,
                                   MessageButtons buttons) {
    return show(owner, Message{text, caption, icon, buttons});
}

int MessageService::runWindow(QDialog& window) {
    if (g_responder != nullptr) return runDialog(window);
    // Modeless: the window waits for its close, and blocks nothing.
    QEventLoop loop;
    QObject::connect(&window, &QDialog::finished, &loop, &QEventLoop::quit);
    window.setResult(QDialog::Rejected);
    window.show();
    loop.exec(QEventLoop::DialogExec);
    return window.result();
}

int MessageService::runDialog(QDialog& dialog) {
    if (g_responder == nullptr) {
        blockOnlyTheOwner(dialog);
        return dialog.exec();
    }
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    g_responder->runDialog(dialog);
    // A dialog the responder left open is dismissed as with Esc.
    if (dialog.isVisible()) dialog.reject();
    return dialog.result();
}

QAction* MessageService::popupMenu(QMenu& menu, const QPoint& globalPosition) {
    if (g_responder == nullptr) return menu.exec(globalPosition);
    // The menu's own loop triggers the chosen command; so does the responder's.
    QAction* chosen = g_responder->choose(menu);
    if (chosen != nullptr) chosen->trigger();
    return chosen;
}

QStringList MessageService::chooseFiles(QWidget* owner, const FileDialogRequest& request) {
    if (g_responder != nullptr) return g_responder->chooseFiles(request);
    QFileDialog dialog(owner, request.title, request.startFolder);
    blockOnlyTheOwner(dialog);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save       ? QFileDialog::AnyFile
                       : request.multiple ? QFileDialog::ExistingFiles
                                          : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (request.save) dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setNameFilters(request.filters);
    if (request.filterIndex >= 0 && request.filterIndex < request.filters.size())
        dialog.selectNameFilter(request.filters.at(request.filterIndex));
    dialog.setDefaultSuffix(request.defaultExtension);
    if (!request.proposedName.isEmpty()) dialog.selectFile(request.proposedName);
    if (dialog.exec() != QDialog::Accepted) return {};
    QStringList chosen;
    for (const QString& file : dialog.selectedFiles()) chosen << QDir::toNativeSeparators(file);
    return chosen;
}

QString MessageService::chooseFolder(QWidget* owner, const QString& title) {
    if (g_responder != nullptr) return g_responder->chooseFolder(title);
    // Opens on the process's working folder; only folders are offered.
    const QString folder = QFileDialog::getExistingDirectory(owner, title, QDir::currentPath(),
                                                             QFileDialog::ShowDirsOnly);
    return QDir::toNativeSeparators(folder);
}

}  // namespace brelka
