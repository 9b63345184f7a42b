/*
 * Shows the HTML pages held in the program's resources in one help window. The list read from
 * topics.txt feeds the contents tree, the keyword index and the search, and their entries carry a
 * page's file name to showPage, which loads it into the browser. The free functions at the end
 * turn a topic or a command into a page and a tab of the shared viewer, first the page, then the
 * tab.
 */
#include "shell/help_viewer.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace brelka {

namespace {

constexpr const char* kHelpRoot = ":/help/html/";
constexpr const char* kTopicPrefix = "brelka.chm::/html/";
constexpr const char* kContentsPage = "index.htm";

// Gives the page as plain text, so a search matches the words a reader sees and not tags or
// attributes. A page that cannot be opened gives an empty text, which no search word matches.
QString pageText(const QString& file) {
    QFile page(QString::fromLatin1(kHelpRoot) + file);
    if (!page.open(QIODevice::ReadOnly)) return {};
    QTextDocument document;
    document.setHtml(QString::fromUtf8(page.readAll()));
    return document.toPlainText();
}

}  // namespace

// The list is built once, at the first call, and later calls return the same one. If the file
// cannot be opened, the empty list is kept for the rest of the run.
const QList<HelpPage>& helpPages() {
    // Each line of topics.txt: file, title and keywords, separated by tabs;
    // keywords separated by commas.
    static const QList<HelpPage> pages = [] {
        QList<HelpPage> list;
        QFile file(QString::fromLatin1(kHelpRoot) + "topics.txt");
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return list;
        for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts)) {
            const QStringList fields = line.split('\t');
            // A line needs a file and a title. Without keywords the page is still in the contents
            // and the search, but not in the index.
            if (fields.size() < 2) continue;
            HelpPage page{fields.at(0).trimmed(), fields.at(1).trimmed(), {}};
            if (fields.size() > 2) {
                for (const QString& keyword : fields.at(2).split(',', Qt::SkipEmptyParts))
                    page.keywords << keyword.trimmed();
            }
            list << page;
        }
        return list;
    }();
    return pages;
}

// Takes the page name after the prefix, so "brelka.chm::/html/TC_choose_grid.htm" gives
// ":/help/html/TC_choose_grid.htm" if that resource exists. The bare help file name means the
// contents page, and anything else gives an empty path.
QString helpPageResource(const QString& topic) {
    QString file;
    if (topic == QLatin1String(kHelpFile)) file = kContentsPage;
    else if (topic.startsWith(QLatin1String(kTopicPrefix))) file = topic.mid(int(strlen(kTopicPrefix)));
    else return {};
    const QString path = QString::fromLatin1(kHelpRoot) + file;
    return QFile::exists(path) ? path : QString();
}

// Pages are read and converted anew for each search. Words also match inside longer words and in
// either letter case, so "grid" finds "Grids". A query without words returns early, as the test
// below would otherwise accept every page.
QStringList searchHelp(const QString& query) {
    const QStringList words = query.split(' ', Qt::SkipEmptyParts);
    QStringList titles;
    if (words.isEmpty()) return titles;
    for (const HelpPage& page : helpPages()) {
        const QString text = pageText(page.file);
        bool all = true;
        for (const QString& word : words) all = all && text.contains(word, Qt::CaseInsensitive);
        if (all) titles << page.title;
    }
    return titles;
}

// Made at the first call, so the application object must exist by then. Closing only hides the
// window, as it is not set to delete itself, and the pointer stays valid.
HelpViewer* HelpViewer::instance() {
    static HelpViewer* viewer = new HelpViewer();
    return viewer;
}

HelpViewer::HelpViewer() : QWidget(nullptr, Qt::Window) {
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QStringLiteral("Brelka Help"));
    resize(sizeHint());

    tabs_ = new QTabWidget;
    contents_ = new QTreeWidget;
    contents_->setObjectName(QStringLiteral("contents"));
    contents_->setHeaderHidden(true);
    for (const HelpPage& page : helpPages()) {
        auto* item = new QTreeWidgetItem(contents_, {page.title});
        item->setData(0, Qt::UserRole, page.file);
    }
    connect(contents_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { showPage(item->data(0, Qt::UserRole).toString()); });
    connect(contents_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { showPage(item->data(0, Qt::UserRole).toString()); });
    tabs_->addTab(contents_, QStringLiteral("Contents"));

    auto* indexTab = new QWidget;
    auto* indexLayout = new QVBoxLayout(indexTab);
    indexFilter_ = new QLineEdit;
    indexFilter_->setPlaceholderText(QStringLiteral("Type the keyword to find"));
    index_ = new QListWidget;
    indexLayout->addWidget(indexFilter_);
    indexLayout->addWidget(index_);
    connect(indexFilter_, &QLineEdit::textChanged, this, &HelpViewer::fillIndex);
    connect(index_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { showPage(item->data(Qt::UserRole).toString()); });
    connect(index_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { showPage(item->data(Qt::UserRole).toString()); });
    tabs_->addTab(indexTab, QStringLiteral("Index"));
    // Fills the index for the first time, as textChanged fires only on a later edit; index_ must
    // exist by now.
    fillIndex({});

    auto* searchTab = new QWidget;
    auto* searchLayout = new QVBoxLayout(searchTab);
    auto* searchRow = new QHBoxLayout;
    searchQuery_ = new QLineEdit;
    searchQuery_->setObjectName(QStringLiteral("searchQuery"));
    searchQuery_->setPlaceholderText(QStringLiteral("Type in the word(s) to search for"));
    auto* listTopics = new QPushButton(QStringLiteral("&List Topics"));
    searchRow->addWidget(searchQuery_);
    searchRow->addWidget(listTopics);
    searchResults_ = new QListWidget;
    searchResults_->setObjectName(QStringLiteral("searchResults"));
    searchLayout->addLayout(searchRow);
    searchLayout->addWidget(searchResults_);
    connect(listTopics, &QPushButton::clicked, this, &HelpViewer::runSearch);
    connect(searchQuery_, &QLineEdit::returnPressed, this, &HelpViewer::runSearch);
    connect(searchResults_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { showPage(item->data(Qt::UserRole).toString()); });
    connect(searchResults_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { showPage(item->data(Qt::UserRole).toString()); });
    tabs_->addTab(searchTab, QStringLiteral("Search"));

    browser_ = new QTextBrowser;
    browser_->setSearchPaths({QString::fromLatin1(kHelpRoot)});
    // Keeps page_ in step when the reader follows a link, which does not pass through showPage.
    connect(browser_, &QTextBrowser::sourceChanged, this,
            [this](const QUrl& url) { page_ = url.fileName(); });

    auto* splitter = new QSplitter;
    splitter->addWidget(tabs_);
    splitter->addWidget(browser_);
    splitter->setStretchFactor(1, 3);
    splitter->setSizes({260, 560});
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(splitter);

    // Esc puts the help away, as the close box does.
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(close, &QShortcut::activated, this, &QWidget::close);
}

void HelpViewer::bringToFront() {
    show();
    raise();
    activateWindow();
}

// Lists one entry for each pair of keyword and page, so a keyword shared by two pages appears
// twice, each leading to its own page. The filter is a prefix: "gr" keeps "Grid" but not "Open
// grid".
void HelpViewer::fillIndex(const QString& filter) {
    index_->clear();
    QList<QPair<QString, QString>> entries;
    for (const HelpPage& page : helpPages()) {
        for (const QString& keyword : page.keywords) entries.append({keyword, page.file});
    }
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    for (const auto& [keyword, file] : entries) {
        if (!filter.isEmpty() && !keyword.startsWith(filter, Qt::CaseInsensitive)) continue;
        auto* item = new QListWidgetItem(keyword, index_);
        item->setData(Qt::UserRole, file);
    }
}

// searchHelp returns titles only, so they are matched against the page list again to find each
// file, which also keeps the contents order.
void HelpViewer::runSearch() {
    searchResults_->clear();
    const QStringList titles = searchHelp(searchQuery_->text());
    for (const HelpPage& page : helpPages()) {
        if (!titles.contains(page.title)) continue;
        auto* item = new QListWidgetItem(page.title, searchResults_);
        item->setData(Qt::UserRole, page.file);
    }
}

QSize HelpViewer::sizeHint() const {
    // Room for the contents beside a page of text.
    return {820, 560};
}

QString HelpViewer::currentPage() const { return page_; }
int HelpViewer::currentTab() const { return tabs_->currentIndex(); }

void HelpViewer::showPage(const QString& file) {
    // QFile takes ":/help/html/" but a URL needs the qrc scheme, so "index.htm" becomes
    // "qrc:/help/html/index.htm".
    browser_->setSource(QUrl(QStringLiteral("qrc") + QString::fromLatin1(kHelpRoot) + file));
    page_ = file;
    bringToFront();
}

void HelpViewer::showTab(int tab) {
    tabs_->setCurrentIndex(tab);
    // The search tab opens without the last query and its results, and ready for typing.
    if (tab == 2) {
        searchQuery_->clear();
        searchResults_->clear();
        searchQuery_->setFocus();
    }
    bringToFront();
}

// A topic without a page falls back to the contents page. showPage takes a bare file name, so only
// the part of the resource path after its last slash is passed.
void openHelpTopic(const QString& topic) {
    const QString resource = helpPageResource(topic);
    HelpViewer* viewer = HelpViewer::instance();
    viewer->showPage(resource.isEmpty() ? QString::fromLatin1(kContentsPage) : resource.section('/', -1));
    viewer->showTab(0);
}

void showHelpContents() { openHelpTopic(QString::fromLatin1(kHelpFile)); }

void showHelpIndex() {
    HelpViewer::instance()->showPage(QString::fromLatin1(kContentsPage));
    HelpViewer::instance()->showTab(1);
}

void showHelpSearch() {
    HelpViewer::instance()->showPage(QString::fromLatin1(kContentsPage));
    HelpViewer::instance()->showTab(2);
}

}  // namespace brelka
