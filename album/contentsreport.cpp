/*
 * Builds the report as a list of paragraphs, each stamped with the format in force when it was
 * added. That format carries over from call to call, so the order of calls shapes the look: title,
 * album heading, themes, library heading, books, cinema.
 */
#include "album/contentsreport.h"

#include "platform/producttexts.h"

namespace kraeved {

namespace {

constexpr int TitleSize = 22;
constexpr int TextSize = 16;
const QString Indent = QStringLiteral("    ");

} // namespace

void ContentsReport::append(const QString &text)
{
    // Each paragraph gets its own copy of the format, so later changes leave earlier ones alone.
    // An empty text still gives one empty paragraph.
    for (const QString &line : text.split(u'\n')) {
        ReportParagraph p = m_format;
        p.text = line;
        m_paragraphs.append(p);
    }
}

void ContentsReport::title()
{
    m_format.centred = true;
    m_format.bold = true;
    m_format.pointSize = TitleSize;
    append(
        QStringLiteral("Содержание CD \"%1\"\n").arg(QString::fromUtf8(producttexts::ProductName)));
}

void ContentsReport::albumHeading(const AlbumFigures &figures)
{
    m_format.bold = true;
    m_format.pointSize = TextSize;
    // The four-argument form fills all markers in one pass, so a percent sign inside a figure
    // stays plain text.
    append(QStringLiteral("1. Фотоальбом (всего %1 фото, из них %2 старых, %3 новых, %4 план-схем)")
               .arg(figures.total, figures.old, figures.news, figures.plans));
    // Switched off only now: the heading takes its centring from title(), while the theme lines
    // after it are not centred.
    m_format.centred = false;
}

QString ContentsReport::sectionLine(const QString &title, const PhotoCounts &counts)
{
    return Indent + QStringLiteral("%1 (%2 фото на CD: %3с, %4н, %5п).")
                        .arg(title)
                        .arg(counts.total())
                        .arg(counts.old)
                        .arg(counts.news)
                        .arg(counts.plans);
}

void ContentsReport::theme(const QString &title, const ThemeCount &count)
{
    m_format.bold = true;
    // With single-line titles, a theme of 3 sections gives 6 paragraphs: an empty one, the
    // heading, 3 section lines and the total.
    append(QStringLiteral("\n%1 (всего %2 разделов):").arg(title).arg(count.sections.size()));
    for (const SectionCount &section : count.sections)
        append(sectionLine(section.title, section.counts));
    m_format.bold = true;
    m_format.italic = true;
    const PhotoCounts &c = count.counts;
    append(QStringLiteral("Итого в теме \"%1\": всего %2 фото, из них %3 старых, %4 новых, %5 "
                          "план-схем.")
               .arg(title)
               .arg(c.total())
               .arg(c.old)
               .arg(c.news)
               .arg(c.plans));
}

void ContentsReport::libraryHeading(const QString &articleCount)
{
    m_format.centred = true;
    m_format.bold = true;
    m_format.pointSize = TextSize;
    append(QStringLiteral("\n\n2. Библиотека (всего %1 статей)").arg(articleCount));
    m_format.centred = false;
}

void ContentsReport::book(const QString &title, const QStringList &articles)
{
    m_format.bold = true;
    append(QStringLiteral("\n%1 (всего %2 статей):").arg(title).arg(articles.size()));
    for (const QString &article : articles)
        append(Indent + article);
}

void ContentsReport::cinema(const QString &filmCount, const QStringList &films)
{
    m_format.centred = true;
    m_format.bold = true;
    m_format.pointSize = TextSize;
    // Splits into four paragraphs: two empty ones, the heading, and an empty one before the first
    // film.
    append(QStringLiteral("\n\n3. Кинозал (всего %1 видеофрагментов)\n").arg(filmCount));
    m_format.centred = false;
    for (const QString &film : films)
        append(film);
}

} // namespace kraeved
