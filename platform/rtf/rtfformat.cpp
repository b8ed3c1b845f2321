/*
 * Turns the properties of one RTF run into a QTextCharFormat, leaving family, colours, vertical
 * alignment and link unset when the run has none, so that the document's defaults apply.
 */
#include "platform/rtf/rtfformat.h"

#include <QBrush>
#include <QColor>
#include <QFont>

namespace kraeved::rtf {

QTextCharFormat charFormatFor(const QString &family, int fontHalfPoints, bool bold, bool italic,
                              bool underline, bool strike, quint32 foreground, quint32 background,
                              int vertical, const QString &href)
{
    QTextCharFormat f;
    if (!family.isEmpty())
        f.setFontFamilies(QStringList{family});
    // Divided in floating point to keep the half: 25 half-points are 12.5 points.
    f.setFontPointSize(fontHalfPoints / 2.0);
    f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(italic);
    f.setFontUnderline(underline);
    f.setFontStrikeOut(strike);
    // Black arrives as 0xFF000000, so it still counts as a colour that is set.
    if (foreground)
        f.setForeground(QColor::fromRgb(foreground));
    if (background)
        f.setBackground(QColor::fromRgb(background));
    if (vertical > 0)
        f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (vertical < 0)
        f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (!href.isEmpty()) {
        f.setAnchor(true);
        f.setAnchorHref(href);
    }
    return f;
}

} // namespace kraeved::rtf
