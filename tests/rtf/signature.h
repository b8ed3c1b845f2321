/*
 * Flattens a text document into a list of strings, so that two documents compare by comparing
 * lists. The walk goes block by block in document order, and each block adds a line starting with
 * P, followed by one indented line for each of its fragments. Measures are rounded before they are
 * printed, so tiny differences left by unit conversion do not show. A difference in the list leads
 * straight to the paragraph or run it came from.
 */
#pragma once

// What the RTF writer promises to keep, written out so that two documents can be compared.

#include <QFont>
#include <QImage>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QUrl>

namespace kraeved::test {

// Everything the writer promises to keep, block by block and run by run, with properties a run
// does not set taken from the document's default font.
inline QStringList signature(const QTextDocument &doc)
{
    const QFont def = doc.defaultFont();
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat bf = b.blockFormat();
        // The mask drops the vertical alignment bits, leaving only left, right, centre or justify.
        // Margins and indent are rounded to whole units.
        QString line = QStringLiteral("P a%1 l%2 r%3 i%4 t%5 b%6")
                           .arg(int(bf.alignment() & Qt::AlignHorizontal_Mask))
                           .arg(qRound(bf.leftMargin()))
                           .arg(qRound(bf.rightMargin()))
                           .arg(qRound(bf.textIndent()))
                           .arg(qRound(bf.topMargin()))
                           .arg(qRound(bf.bottomMargin()));
        // The frame at the block's start is a table only for a block lying directly in a cell;
        // other blocks get no cell suffix.
        if (auto *t = qobject_cast<QTextTable *>(QTextCursor(b).currentFrame())) {
            const QTextTableCell cell = t->cellAt(b.position());
            line += QStringLiteral(" cell%1,%2").arg(cell.row()).arg(cell.column());
        }
        out << line;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat f = frag.charFormat();
            if (f.isImageFormat()) {
                const QTextImageFormat img = f.toImageFormat();
                // The pixel size comes from the stored resource and the display size from the
                // format. A resource that is not found gives a null image, printed as 0x0.
                const QImage image =
                    doc.resource(QTextDocument::ImageResource, QUrl(img.name())).value<QImage>();
                out << QStringLiteral("  image %1x%2 of %3x%4")
                           .arg(qRound(img.width()))
                           .arg(qRound(img.height()))
                           .arg(image.width())
                           .arg(image.height());
                continue;
            }
            const QStringList families = f.fontFamilies().toStringList();
            // The run's point size wins, then its pixel size at 96 dpi (16 px gives 12 pt), then
            // the default font, whose pointSizeF is -1 when it was set in pixels.
            const double pt = f.hasProperty(QTextFormat::FontPointSize) ? f.fontPointSize()
                              : f.hasProperty(QTextFormat::FontPixelSize)
                                  ? f.intProperty(QTextFormat::FontPixelSize) * 0.75
                              : def.pointSizeF() > 0 ? def.pointSizeF()
                                                     : def.pixelSize() * 0.75;
            const bool bold =
                f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() >= 600 : def.bold();
            // Sizes are rounded to half points, the unit RTF counts in: 10.3 becomes 10.5. A dash
            // marks a colour that is not set, which keeps it apart from explicit black or white.
            out << QStringLiteral("  '%1' %2 %3pt%4%5%6%7 fg%8 bg%9 v%10 %11")
                       .arg(frag.text(), families.isEmpty() ? def.family() : families.first())
                       .arg(qRound(pt * 2) / 2.0)
                       .arg(bold ? " b" : "")
                       .arg(f.fontItalic() ? " i" : "")
                       .arg(f.fontUnderline() ? " u" : "")
                       .arg(f.fontStrikeOut() ? " s" : "")
                       .arg(f.foreground().style() == Qt::NoBrush ? QStringLiteral("-")
                                                                  : f.foreground().color().name())
                       .arg(f.background().style() == Qt::NoBrush ? QStringLiteral("-")
                                                                  : f.background().color().name())
                       .arg(int(f.verticalAlignment()))
                       .arg(f.isAnchor() ? f.anchorHref() : QString());
        }
    }
    return out;
}

} // namespace kraeved::test
