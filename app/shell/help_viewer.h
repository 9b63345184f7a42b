// The help: HTML pages compiled into the program, shown in a help window
// with Contents, Index and Search. A topic is named as "brelka.chm::/html/
// <page>.htm"; "brelka.chm" alone is the table of contents.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;
class QTreeWidget;

namespace brelka {

inline constexpr const char* kHelpFile = "brelka.chm";

struct HelpPage {
    QString file;   // "TC_choose_grid.htm"
    QString title;
    QStringList keywords;
};

// Every page, in the order of the table of contents.
const QList<HelpPage>& helpPages();
// The resource path of a topic's page; empty when the topic names none.
QString helpPageResource(const QString& topic);
// The titles of the pages that contain every word of `query`.
QStringList searchHelp(const QString& query);

void openHelpTopic(const QString& topic);
void showHelpContents();
void showHelpIndex();
void showHelpSearch();

// A window of its own, owned by no other: it stays usable and closable
// beside the main window and beside any modal dialog that opened it.
class HelpViewer : public QWidget {
    Q_OBJECT
public:
    static HelpViewer* instance();
    // The page shown ("TC_choose_grid.htm") and the tab in front.
    QString currentPage() const;
    int currentTab() const;
    void showPage(const QString& file);
    void showTab(int tab);  // 0 Contents, 1 Index, 2 Search
    QSize sizeHint() const override;

private:
    HelpViewer();
    void bringToFront();
    void fillIndex(const QString& filter);
    void runSearch();

    QTabWidget* tabs_;
    QTreeWidget* contents_;
    QLineEdit* indexFilter_;
    QListWidget* index_;
    QLineEdit* searchQuery_;
    QListWidget* searchResults_;
    QTextBrowser* browser_;
    QString page_;
};

}  // namespace brelka
