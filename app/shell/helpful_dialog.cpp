/*
 * Opens the dialog's help topic from the help key and the Help button, both reading helpTopic_
 * when pressed, so a later setHelpTopic takes effect.
 */
#include "shell/helpful_dialog.h"

#include <QPushButton>
#include <QShortcut>

#include "resources/string_table.h"
#include "shell/help_viewer.h"

namespace brelka {

HelpfulDialog::HelpfulDialog(QWidget* parent, QString helpTopic)
    : QDialog(parent), helpTopic_(std::move(helpTopic)) {
    auto* f1 = new QShortcut(QKeySequence::HelpContents, this);
    f1->setContext(Qt::WindowShortcut);
    connect(f1, &QShortcut::activated, this, [this] { openHelpTopic(helpTopic_); });
}

void HelpfulDialog::connectHelpButton() {
    if (auto* help = control<QPushButton>(this, id::Help)) {
        // Keeps Enter from pressing Help as an automatic default button.
        help->setAutoDefault(false);
        connect(help, &QPushButton::clicked, this, [this] { openHelpTopic(helpTopic_); });
    }
}

}  // namespace brelka
