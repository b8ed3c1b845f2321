#pragma once

#include "catalogue/albumcount.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kraeved {

// One paragraph of the disc's table of contents with the character format it was written in.
struct ReportParagraph {
    QString text;
    bool bold = false;
    bool italic = false;
    int pointSize = 0; // 0: the pane's own size
    bool centred = false;
};

// The disc's table of contents as the extended statistics write it: the album by theme and
// section with their counts, the library by book with the article titles, the cinema's films.
// Paragraphs are appended one after another under a running character format in which styles
// are only ever added: everything from the title on is bold, everything from the first theme
// total on bold italic; the title is 22 points, all the rest 16. A text with line breaks gives
// one paragraph per line, so a break at its start or end gives an empty paragraph.
class ContentsReport {
public:
    // The information base's figures as the settings page shows them.
    struct AlbumFigures {
        QString total;
        QString old;
        QString news;
        QString plans;
    };

    void title();
    void albumHeading(const AlbumFigures &figures);
    // A theme's heading, a line per section and the theme's total.
    void theme(const QString &title, const ThemeCount &count);
    void libraryHeading(const QString &articleCount);
    void book(const QString &title, const QStringList &articles);
    void cinema(const QString &filmCount, const QStringList &films);

    const QList<ReportParagraph> &paragraphs() const { return m_paragraphs; }

    // "    Title (6 фото на CD: 3с, 2н, 1п)."
    static QString sectionLine(const QString &title, const PhotoCounts &counts);

private:
    void append(const QString &text);

    ReportParagraph m_format; // the running format; its text stays empty
    QList<ReportParagraph> m_paragraphs;
};

} // namespace kraeved
