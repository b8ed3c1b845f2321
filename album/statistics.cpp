#include "album/statistics.h"

#include "album/contentsreport.h"
#include "catalogue/albumcount.h"
#include "catalogue/catalogueview.h"
#include "catalogue/disclayout.h"
#include "platform/files/textfile.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/panelstatusbar.h"
#include "ui/pages.h"
#include "ui/tform1.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>

namespace kraeved {

namespace {

// Two-digit numbering reaches list items 0 to 99 only.
constexpr int ReachableItems = 100;

// How often a growing table of contents is shown while the disc is scanned.
constexpr qint64 ProgressIntervalMs = 150;

QStringList items(const QComboBox &box)
{
    QStringList list;
    for (int i = 0; i < box.count(); ++i)
        list.append(box.itemText(i));
    return list;
}

// The article titles of a book straight from its TEXT\BB\TITLE.INI, without its icon line (a
// last line that starts with a digit): for a stage whose library does not load article lists.
QStringList articleTitles(const DiscPaths &disc, int book)
{
    QStringList titles =
        readDiscTextLines(disc, QStringLiteral("TEXT\\%1\\TITLE.INI").arg(disc::twoDigits(book)));
    if (!titles.isEmpty() && !titles.last().isEmpty() && titles.last().front().isDigit())
        titles.removeLast();
    return titles;
}

} // namespace

AlbumStatistics::AlbumStatistics(TForm1 &form, const DiscPaths &disc,
                                 const CatalogueView &catalogue, ArticleListReader readArticleList)
    : m_form(form), m_disc(disc), m_catalogue(catalogue),
      m_readArticleList(std::move(readArticleList))
{
    TForm1 &f = m_form;
    connect(f.StatisticTheme, &QAction::triggered, this,
            guard(&f, [this] { StatisticThemeClick(); }));
    connect(f.StatisticAll, &QAction::triggered, this, guard(&f, [this] { StatisticAllClick(); }));
    connect(f.StatisticWide, &QAction::triggered, this,
            guard(&f, [this] { StatisticWideClick(); }));
    connect(f.N7, &QAction::triggered, this, guard(&f, [this] { StatisticWideClick(); }));

    // The menus open at the mouse on their lists; popup() (not exec()) so that another
    // owner of the same menu connecting it too still shows it once.
    connect(f.ListBox1, &QWidget::customContextMenuRequested, this, [&f](const QPoint &pos) {
        f.PopupMenu1->popup(f.ListBox1->viewport()->mapToGlobal(pos));
    });
    for (QComboBox *list : {f.ComboBoxEx1, f.ComboBoxEx2})
        connect(list, &QWidget::customContextMenuRequested, this,
                [&f, list](const QPoint &pos) { f.PopupMenu4->popup(list->mapToGlobal(pos)); });
}

void AlbumStatistics::showTotals(int old, int news, int plans)
{
    PanelStatusBar *bar = m_form.StatusBar2;
    bar->setPanelText(1, QString::number(old));
    bar->setPanelText(3, QString::number(news));
    bar->setPanelText(5, QString::number(plans));
    bar->setPanelText(7, QString::number(old + news + plans));
    bar->setPanelText(9, QString());
    bar->repaint();
}

void AlbumStatistics::StatisticThemeClick()
{
    const int theme = m_form.ComboBox1->currentIndex();
    if (theme < 0)
        return;
    HourglassScope hourglass;
    const ThemeCount count =
        countTheme(m_disc, theme, m_catalogue.rangeStart(), m_catalogue.rangeEnd());
    showTotals(count.counts.old, count.counts.news, count.counts.plans);
}

void AlbumStatistics::StatisticAllClick()
{
    HourglassScope hourglass;
    PhotoCounts sum;
    const int themes = std::min(m_form.ComboBox1->count(), ReachableItems);
    for (int i = 0; i < themes; ++i) {
        sum += countTheme(m_disc, i, m_catalogue.rangeStart(), m_catalogue.rangeEnd()).counts;
        // The running sums show the walk's progress.
        showTotals(sum.old, sum.news, sum.plans);
    }
    showTotals(sum.old, sum.news, sum.plans);
}

int AlbumStatistics::render(const ContentsReport &report, int from)
{
    QTextEdit *pane = m_form.RichEdit1;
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

void AlbumStatistics::StatisticWideClick()
{
    TForm1 &f = m_form;
    HourglassScope hourglass;
    showPage(*f.PageControl1, Page::Library);
    f.RichEdit1->clear();
    f.RichEdit1->setCurrentCharFormat(QTextCharFormat());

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
        f.RichEdit1->repaint();
        sinceShown.restart();
    };

    report.title();
    report.albumHeading({f.Memo6->text(), f.Memo7->text(), f.Memo8->text(), f.Memo9->text()});
    const int themes = std::min(f.ComboBox1->count(), ReachableItems);
    for (int i = 0; i < themes; ++i) {
        report.theme(f.ComboBox1->itemText(i),
                     countTheme(m_disc, i, m_catalogue.rangeStart(), m_catalogue.rangeEnd()));
        show();
    }

    report.libraryHeading(f.Memo12->text());
    const int books = std::min(f.ComboBoxEx1->count(), ReachableItems);
    for (int i = 0; i < books; ++i) {
        if (!m_readArticleList) {
            report.book(f.ComboBoxEx1->itemText(i), articleTitles(m_disc, i));
            show();
            continue;
        }
        {
            // Choosing a book or an article here must not load an article over the document.
            const QSignalBlocker books(f.ComboBoxEx1);
            const QSignalBlocker articles(f.ComboBoxEx2);
            f.ComboBoxEx1->setCurrentIndex(i);
            m_readArticleList(i);
        }
        report.book(f.ComboBoxEx1->itemText(i), items(*f.ComboBoxEx2));
        show();
    }

    report.cinema(f.Memo11->text(), items(*f.ComboBox7));
    render(report, rendered);
    f.RichEdit1->moveCursor(QTextCursor::Start);
}

} // namespace kraeved
