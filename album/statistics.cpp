#include "album/statistics.h"

#include "album/contentsreport.h"
#include "catalogue/albumcount.h"
#include "catalogue/catalogueview.h"
#include "catalogue/infobase.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/panelstatusbar.h"
#include "ui/formwidgets.h"
#include "ui/pages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextBlock>
#include <QTextCursor>

namespace kraeved {

namespace {

// Two-digit numbering reaches list items 0 to 99 only.
constexpr int ReachableItems = 100;

// How often a growing table of contents is shown while the disc is scanned.
constexpr qint64 ProgressIntervalMs = 150;

} // namespace

AlbumStatistics::AlbumStatistics(QWidget &window, const SharedControls &shared,
                                 const ContentsPage &contentsPage, const LibraryPage &libraryPage,
                                 const DiscPaths &disc, const InfoBase &infoBase,
                                 const CatalogueView &catalogue, ListSources lists)
    : m_window(window), m_shared(shared), m_contentsPage(contentsPage), m_libraryPage(libraryPage),
      m_disc(disc), m_infoBase(infoBase), m_catalogue(catalogue), m_lists(std::move(lists))
{
    connect(m_contentsPage.themeStatisticsAction, &QAction::triggered, this,
            guard(&m_window, [this] { showThemeStatistics(); }));
    connect(m_contentsPage.allStatisticsAction, &QAction::triggered, this,
            guard(&m_window, [this] { showAllStatistics(); }));
    connect(m_contentsPage.wideStatisticsAction, &QAction::triggered, this,
            guard(&m_window, [this] { showWideStatistics(); }));
    connect(m_libraryPage.libraryWideStatisticsAction, &QAction::triggered, this,
            guard(&m_window, [this] { showWideStatistics(); }));

    // The menus open at the mouse on their lists; popup() (not exec()) so that another
    // owner of the same menu connecting it too still shows it once.
    connect(m_contentsPage.sectionList, &QWidget::customContextMenuRequested, this,
            guard(&m_window, [this](const QPoint &pos) {
                m_contentsPage.sectionMenu->popup(
                    m_contentsPage.sectionList->viewport()->mapToGlobal(pos));
            }));
    for (QComboBox *list : {m_libraryPage.bookList, m_libraryPage.articleList})
        connect(list, &QWidget::customContextMenuRequested, this,
                guard(&m_window, [this, list](const QPoint &pos) {
                    m_libraryPage.libraryMenu->popup(list->mapToGlobal(pos));
                }));
}

void AlbumStatistics::showTotals(int old, int news, int plans)
{
    PanelStatusBar *bar = m_contentsPage.statusBar;
    bar->setPanelText(1, QString::number(old));
    bar->setPanelText(3, QString::number(news));
    bar->setPanelText(5, QString::number(plans));
    bar->setPanelText(7, QString::number(old + news + plans));
    bar->setPanelText(9, QString());
    bar->repaint();
}

void AlbumStatistics::showThemeStatistics()
{
    const int theme = m_contentsPage.themeList->currentIndex();
    if (theme < 0)
        return;
    HourglassScope hourglass;
    const ThemeCount count =
        countTheme(m_disc, theme, m_catalogue.rangeStart(), m_catalogue.rangeEnd());
    showTotals(count.counts.old, count.counts.news, count.counts.plans);
}

void AlbumStatistics::showAllStatistics()
{
    HourglassScope hourglass;
    PhotoCounts sum;
    const int themes = std::min(m_contentsPage.themeList->count(), ReachableItems);
    for (int i = 0; i < themes; ++i) {
        sum += countTheme(m_disc, i, m_catalogue.rangeStart(), m_catalogue.rangeEnd()).counts;
        // The running sums show the walk's progress.
        showTotals(sum.old, sum.news, sum.plans);
    }
    showTotals(sum.old, sum.news, sum.plans);
}

int AlbumStatistics::render(const ContentsReport &report, int from)
{
    QTextEdit *pane = m_libraryPage.articlePane;
    QTextCursor cursor(pane->document());
    cursor.movePosition(QTextCursor::End);
    cursor.beginEditBlock();
    const QList<ReportParagraph> &paragraphs = report.paragraphs();
    const QStringList families = pane->font().families();
    for (int i = from; i < paragraphs.size(); ++i) {
        const ReportParagraph &p = paragraphs[i];
        QTextBlockFormat block;
        block.setAlignment(p.centred ? Qt::AlignHCenter : Qt::AlignLeft);
        QTextCharFormat chars;
        chars.setFontFamilies(families);
        chars.setFontWeight(p.bold ? QFont::Bold : QFont::Normal);
        chars.setFontItalic(p.italic);
        if (p.pointSize > 0)
            chars.setFontPointSize(p.pointSize);
        // The pane starts with one empty paragraph: the first line goes into it.
        if (i == 0) {
            cursor.setBlockFormat(block);
            cursor.setBlockCharFormat(chars);
        } else {
            cursor.insertBlock(block, chars);
        }
        cursor.insertText(p.text, chars);
    }
    cursor.endEditBlock();
    return int(paragraphs.size());
}

void AlbumStatistics::showWideStatistics()
{
    HourglassScope hourglass;
    showPage(*m_shared.pages, Page::Library);
    m_libraryPage.articlePane->clear();
    m_libraryPage.articlePane->setCurrentCharFormat(QTextCharFormat());

    // On a slow disc the document grows visibly: what is written so far is shown after a theme
    // or a book once a moment has passed since the last showing. A fast scan is not slowed down
    // by laying out and painting a document that is about to grow again.
    ContentsReport report;
    int rendered = 0;
    QElapsedTimer sinceShown;
    sinceShown.start();
    const auto show = [&] {
        if (sinceShown.elapsed() < ProgressIntervalMs)
            return;
        rendered = render(report, rendered);
        QCoreApplication::processEvents();
        m_libraryPage.articlePane->repaint();
        sinceShown.restart();
    };

    report.title();
    const InfoBase &ib = m_infoBase;
    report.albumHeading({ib.totalPhotos(), QString::number(ib.oldCount()),
                         QString::number(ib.newCount()), QString::number(ib.planCount())});
    const int themes = std::min(m_contentsPage.themeList->count(), ReachableItems);
    for (int i = 0; i < themes; ++i) {
        report.theme(m_contentsPage.themeList->itemText(i),
                     countTheme(m_disc, i, m_catalogue.rangeStart(), m_catalogue.rangeEnd()));
        show();
    }

    report.libraryHeading(ib.documentCount());
    const QStringList books = m_lists.books ? m_lists.books() : QStringList();
    for (int i = 0; i < std::min(int(books.size()), ReachableItems); ++i) {
        report.book(books.at(i), m_lists.articles ? m_lists.articles(i) : QStringList());
        show();
    }

    report.cinema(ib.filmCount(), m_lists.films ? m_lists.films() : QStringList());
    render(report, rendered);
    m_libraryPage.articlePane->moveCursor(QTextCursor::Start);
}

} // namespace kraeved
