/*
 * Asks about a missing folder in a message area sized to the folder's path. The constructor
 * measures with the label's own font, lets breakLongWords add break marks to words that are too
 * wide, and derives the label's smallest size from the wrapped text. Each button closes the dialog
 * with its own answer, and message() takes the marks out again.
 */
#include "batch/points_dir_create_dlg.h"

#include <QApplication>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

#include "batch/points_dir_form.h"
#include "resources/string_table.h"
#include "ui_points_dir_create_dlg.h"

namespace brelka {

namespace {

constexpr QChar kZeroWidthSpace(0x200B);
// The message area's smallest size.
constexpr int kMessageWidth = 429;
constexpr int kMessageHeight = 41;

// Breaks one word into pieces no wider than the limit.
QString breakWord(const QString& word, int widthLimit, const std::function<int(const QString&)>& widthOf) {
    // A single character is returned even when it is too wide, which ends the recursion for any
    // limit.
    if (word.size() < 2 || widthOf(word) <= widthLimit) return word;
    // Halves until each piece fits: at 10 pixels a character and a limit of 30, a word of 10
    // characters becomes 5 and 5, then 2, 3, 2 and 3.
    const qsizetype half = word.size() / 2;
    return breakWord(word.left(half), widthLimit, widthOf) + kZeroWidthSpace +
           breakWord(word.mid(half), widthLimit, widthOf);
}

}  // namespace

QString breakLongWords(const QString& message, int widthLimit, const std::function<int(const QString&)>& widthOf) {
    QString result;
    QString word;
    auto flush = [&] {
        result += breakWord(word, widthLimit, widthOf);
        word.clear();
    };
    for (const QChar c : message) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\n')) {
            flush();
            result += c;
        } else {
            word += c;
        }
    }
    // The last word has no space or line break behind it to flush it.
    flush();
    return result;
}

CPointsDirCreateDlg::CPointsDirCreateDlg(const QString& path, int folderDialogWidth, QWidget* parent)
    : HelpfulDialog(parent, QStringLiteral("brelka.chm::/html/TF_dir_create.htm")),
      ui_(new Ui::PointsDirCreateDlgLayout) {
    ui_->setupUi(this);
    connectHelpButton();
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    ui_->questionIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(iconSize));

    // The message area grows with the path up to the folder dialog's width
    // and then wraps; a word wider than that (a long path without spaces) is
    // given break opportunities so that it wraps too.
    const QFontMetrics metrics(ui_->messageLabel->font());
    const QString text = QString::fromStdString(createFolderMessage(path.toStdString()));
    // Not below kMessageWidth, because std::clamp further down needs an upper bound no smaller
    // than its lower one.
    const int widthLimit = std::max(kMessageWidth, folderDialogWidth);
    const QString fitted =
        breakLongWords(text, widthLimit, [&metrics](const QString& w) { return metrics.horizontalAdvance(w); });
    ui_->messageLabel->setText(fitted);
    const QRect needed = metrics.boundingRect(QRect(0, 0, widthLimit, 100000), Qt::TextWordWrap, fitted);
    ui_->messageLabel->setMinimumSize(std::clamp(needed.width(), kMessageWidth, widthLimit),
                                      std::max(kMessageHeight, needed.height()));

    const std::pair<int, int> answers[] = {{id::CreateYes, kCreateYes},
                                           {id::CreateYesAll, kCreateYesAll},
                                           {id::CreateNo, kCreateNo},
                                           {id::CreateNoAll, kCreateNoAll},
                                           {id::Cancel, kCreateCancel}};
    for (const auto& [controlId, answer] : answers) {
        auto* button = control<QPushButton>(this, controlId);
        // The answer is copied into the lambda, since the array it comes from is gone by the time
        // a button is clicked.
        connect(button, &QPushButton::clicked, this, [this, answer = answer] { done(answer); });
    }
    adjustSize();
}

CPointsDirCreateDlg::~CPointsDirCreateDlg() { delete ui_; }

QString CPointsDirCreateDlg::message() const {
    QString text = ui_->messageLabel->text();
    text.remove(kZeroWidthSpace);
    return text;
}

// The standard reject would end with 0, which is none of the five answers.
void CPointsDirCreateDlg::reject() { done(kCreateCancel); }

}  // namespace brelka
