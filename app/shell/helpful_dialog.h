// A dialog with a help topic: its Help button and F1 over any of its
// controls open the topic.
#pragma once

#include <QDialog>
#include <QString>

namespace brelka {

class HelpfulDialog : public QDialog {
    Q_OBJECT
public:
    HelpfulDialog(QWidget* parent, QString helpTopic);
    const QString& helpTopic() const { return helpTopic_; }

protected:
    // Connects the Help button (id 57670) when the layout has one.
    void connectHelpButton();
    // A dialog of several pages shows the topic of the page in front.
    void setHelpTopic(QString topic) { helpTopic_ = std::move(topic); }

private:
    QString helpTopic_;
};

}  // namespace brelka
