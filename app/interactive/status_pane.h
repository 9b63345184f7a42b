// A pane of the main window's status bar that names a file. It asks for
// room for the whole name and shows it whole whenever the window gives it
// that room; in less room the name is shortened from its end and the whole
// name becomes the pane's tool tip. It never shrinks below the width of its
// indicator text.
#pragma once

#include <QLabel>
#include <QString>

namespace brelka {

class StatusPane : public QLabel {
    Q_OBJECT
public:
    StatusPane(const QString& indicator, QWidget* parent);

    void setFullText(const QString& text);
    const QString& fullText() const { return fullText_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void fit();
    int textWidth(const QString& text) const;

    QString indicator_;
    QString fullText_;
};

}  // namespace brelka
