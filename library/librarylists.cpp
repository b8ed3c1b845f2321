/*
 * Turns the raw lines of a list file into titles and icon numbers, and builds the paths of
 * articles and About entries. applyIconLine and withoutIconLine drop the same lines, so both give
 * the same number of titles for a file.
 */
#include "library/librarylists.h"

#include "catalogue/disclayout.h"

namespace kraeved {

namespace {

void dropEmptyEnd(QStringList &lines)
{
    while (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
}

bool isIconLine(const QStringList &lines)
{
    if (lines.isEmpty())
        return false;
    // Both callers have already dropped the empty lines at the end, so the last line has a first
    // character to read.
    const QChar first = lines.constLast().at(0);
    return first >= u'0' && first <= u'9';
}

} // namespace

IconList applyIconLine(QStringList lines)
{
    dropEmptyEnd(lines);
    IconList list;
    QString iconLine;
    if (isIconLine(lines))
        iconLine = lines.takeLast();
    list.titles = lines;
    list.icons = QList<int>(lines.size(), -1);
    // Three titles with the icon line "31x5" get the icons 3, 1 and -1: the walk stops at "x" and
    // the third title keeps its default.
    for (int k = 0; k < iconLine.size() && k < list.icons.size(); ++k) {
        const QChar c = iconLine.at(k);
        if (c < u'0' || c > u'9')
            break;
        list.icons[k] = c.unicode() - u'0';
    }
    return list;
}

QStringList withoutIconLine(QStringList lines)
{
    dropEmptyEnd(lines);
    if (isIconLine(lines))
        lines.removeLast();
    return lines;
}

namespace library {

QString articleListFile(int book)
{
    return disc::articleListFile(book);
}

QString articleFile(int book, int article)
{
    return disc::articleFile(book, article);
}

QString aboutText(int entry)
{
    return QStringLiteral("ABOUT\\%1.RTF").arg(disc::twoDigits(entry));
}

QString aboutSideText(int entry)
{
    return QStringLiteral("ABOUT\\%1A.RTF").arg(disc::twoDigits(entry));
}

QString aboutPicture(int entry)
{
    return QStringLiteral("ABOUT\\%1.JPG").arg(disc::twoDigits(entry));
}

QString aboutTextOfPicture(const QString &picturePath)
{
    // The folder with its backslash takes six characters and the number two, so ABOUT\07.JPG gives
    // ABOUT\07.RTF.
    return picturePath.left(8) + QStringLiteral(".RTF");
}

QStringList statisticsLines(int books, int articles)
{
    return {QStringLiteral("Статистика библиотеки"), QString(),
            QStringLiteral("Всего книг: ") + QString::number(books), QString(),
            QStringLiteral("Всего документов: ") + QString::number(articles)};
}

} // namespace library

} // namespace kraeved
