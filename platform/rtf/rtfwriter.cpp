/*
 * Turns a QTextDocument into one RTF byte string. The body is produced first, by walking frames,
 * tables and blocks into a buffer, and the header with its font and colour tables is put in front
 * afterwards, since colours get their numbers only while the body is written. Throughout the walk
 * the writer remembers which character and paragraph state a reader would be in at that point and
 * emits just the differences, so that memory must change in step with each group opened or closed.
 * A fragment is first put into a temporary document and then takes the same path.
 */
#include "platform/rtf/rtfwriter.h"

#include "platform/files/atomicfile.h"
#include "platform/files/cp1251.h"
#include "platform/rtf/rtfformat.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace kraeved {
namespace {

constexpr char kHex[] = "0123456789abcdef";

// The defaults match what an RTF reader assumes before any control word: font 0 from \deff0, 12
// points (24 half-points), no effects, automatic colours. The first setChar compares with them, so
// changing a default here would leave out a control word that the text needs.
struct CharProps {
    int font = 0;
    int halfPoints = 24;
    bool bold = false, italic = false, underline = false, strike = false;
    int fg = 0, bg = 0; // colour table indexes, 0: automatic
    int vert = 0;       // 1 superscript, -1 subscript
};

// Distances are in twips. li, ri and fi are the left, right and first-line indents, sb and sa the
// space before and after.
struct ParaProps {
    int align = 0; // 0 left, 1 centre, 2 right, 3 justify
    int li = 0, ri = 0, fi = 0, sb = 0, sa = 0;
    bool intbl = false;
    // writePara uses this to leave out repeated paragraph settings. A field added to the struct
    // must be compared here too, or a paragraph that differs in that field alone would keep the
    // settings of the one before it.
    bool operator==(const ParaProps &o) const
    {
        return align == o.align && li == o.li && ri == o.ri && fi == o.fi && sb == o.sb &&
               sa == o.sa && intbl == o.intbl;
    }
};

// Rounds to whole twips and limits the result to 31680 either way, which is 22 inches at 1440
// twips per inch. Negative values are kept, as a hanging first line needs them.
int twips(qreal pixels)
{
    const double t = std::round(pixels * rtf::TwipsPerPixel);
    return int(std::clamp(t, -31680.0, 31680.0));
}

class Writer {
public:
    // Without a separate resource document, pictures and the default font come from doc itself.
    // Both documents are held by reference or pointer and must outlive the writer.
    Writer(const QTextDocument &doc, const QTextDocument *resources)
        : m_doc(doc), m_resources(resources ? resources : &doc),
          m_default(resources ? resources->defaultFont() : doc.defaultFont())
    {
    }

    // Good for one call per Writer: the body buffer and the remembered state are not cleared
    // afterwards. collect() has to run before the body, so that the default font gets number 0.
    QByteArray write()
    {
        collect();
        m_body.reserve(size_t(m_doc.characterCount()) * 4 + 1024);
        writeFrame(m_doc.rootFrame(), false);

        QByteArray out;
        out.reserve(m_body.size() + 512);
        out += "{\\rtf1\\ansi\\ansicpg1251\\deff0\\nouicompat\\deflang1049{\\fonttbl";
        for (int i = 0; i < int(m_fonts.size()); ++i) {
            out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset204 ";
            appendEscaped(out, m_fonts[size_t(i)]);
            out += ";}";
        }
        out += "}\r\n";
        if (!m_colors.empty()) {
            // The empty entry before the first semicolon is colour 0, automatic. Real colours
            // therefore start at 1, as colorIndex numbers them.
            out += "{\\colortbl ;";
            for (const QRgb c : m_colors)
                out += "\\red" + QByteArray::number(qRed(c)) + "\\green" +
                       QByteArray::number(qGreen(c)) + "\\blue" + QByteArray::number(qBlue(c)) +
                       ';';
            out += "}\r\n";
        }
        out += "{\\*\\generator Kraeved RTF 1.0;}\\viewkind4\\uc1 \r\n";
        out.append(m_body.data(), qsizetype(m_body.size()));
        out += "}\r\n";
        return out;
    }

private:
    // ---- tables of fonts and colours ---------------------------------------------------------

    QString familyOf(const QTextCharFormat &f) const
    {
        const QStringList families = f.fontFamilies().toStringList();
        if (!families.isEmpty() && !families.first().isEmpty())
            return families.first();
        const QString family = f.stringProperty(QTextFormat::FontFamily);
        if (!family.isEmpty())
            return family;
        return m_default.family().isEmpty() ? QStringLiteral("Arial") : m_default.family();
    }

    // Numbers start at 0 in order of first use and equal the position in m_fonts, from which
    // write() prints the \fN entries. A family met again gets its old number.
    int fontIndex(const QString &family)
    {
        const auto it = m_fontIndex.constFind(family);
        if (it != m_fontIndex.constEnd())
            return it.value();
        m_fonts.push_back(family);
        const int index = int(m_fonts.size()) - 1;
        m_fontIndex.insert(family, index);
        return index;
    }

    // Returns a number counted from 1: the size is read after the push, so the first colour gets 1
    // and 0 stays free for automatic. Transparency is ignored, as an RTF colour has only red,
    // green and blue.
    int colorIndex(const QBrush &brush)
    {
        if (brush.style() == Qt::NoBrush)
            return 0;
        const QRgb rgb = brush.color().rgb() | 0xFF000000u;
        const auto it = m_colorIndex.constFind(rgb);
        if (it != m_colorIndex.constEnd())
            return it.value();
        m_colors.push_back(rgb);
        const int index = int(m_colors.size());
        m_colorIndex.insert(rgb, index);
        return index;
    }

    // Registers fonts only. An empty format resolves to the default family, which thus agrees with
    // font 0 in CharProps, and text in that font needs no \f.
    void collect()
    {
        // The default font comes first, so that \deff0 names it.
        fontIndex(familyOf(QTextCharFormat()));
        for (QTextBlock b = m_doc.begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                fontIndex(familyOf(it.fragment().charFormat()));
    }

    // Resolves a format to complete values: what the format does not set is taken from the default
    // font, and unset colours become 0. May add to the font and colour tables.
    CharProps propsOf(const QTextCharFormat &f)
    {
        CharProps p;
        p.font = fontIndex(familyOf(f));
        double points = 0;
        // The point size wins over the pixel size, and pixels count as 0.75 point: 16 pixels give
        // 12 points.
        if (f.hasProperty(QTextFormat::FontPointSize))
            points = f.fontPointSize();
        else if (f.hasProperty(QTextFormat::FontPixelSize))
            points = f.intProperty(QTextFormat::FontPixelSize) * 0.75;
        else if (m_default.pointSizeF() > 0)
            points = m_default.pointSizeF();
        else if (m_default.pixelSize() > 0)
            points = m_default.pixelSize() * 0.75;
        // RTF sizes are half-points, so 10.5 points become 21. With no usable size the RTF default
        // of 24 is taken.
        p.halfPoints = points > 0 ? std::clamp(int(std::lround(points * 2)), 1, 3276) : 24;
        p.bold = f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() >= QFont::DemiBold
                                                        : m_default.weight() >= QFont::DemiBold;
        p.italic = f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : m_default.italic();
        p.underline = f.hasProperty(QTextFormat::FontUnderline) ||
                              f.hasProperty(QTextFormat::TextUnderlineStyle)
                          ? f.fontUnderline()
                          : m_default.underline();
        p.strike =
            f.hasProperty(QTextFormat::FontStrikeOut) ? f.fontStrikeOut() : m_default.strikeOut();
        p.fg = f.hasProperty(QTextFormat::ForegroundBrush) ? colorIndex(f.foreground()) : 0;
        p.bg = f.hasProperty(QTextFormat::BackgroundBrush) ? colorIndex(f.background()) : 0;
        const auto va = f.verticalAlignment();
        p.vert = va == QTextCharFormat::AlignSuperScript ? 1
                 : va == QTextCharFormat::AlignSubScript ? -1
                                                         : 0;
        return p;
    }

    ParaProps paraOf(const QTextBlock &block, bool intbl) const
    {
        const QTextBlockFormat f = block.blockFormat();
        ParaProps p;
        const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter)
            p.align = 1;
        else if (a & Qt::AlignJustify)
            p.align = 3;
        else if (a & Qt::AlignRight)
            p.align = 2;
        // Qt keeps the indent level apart from the margin, while RTF has one left indent, so they
        // are added: level 2 with an indent width of 40 and a margin of 10 gives 90 pixels before
        // conversion.
        p.li = twips(f.leftMargin() + f.indent() * m_doc.indentWidth());
        p.ri = twips(f.rightMargin());
        p.fi = twips(f.textIndent());
        p.sb = twips(f.topMargin());
        p.sa = twips(f.bottomMargin());
        p.intbl = intbl;
        return p;
    }

    // ---- body ------------------------------------------------------------------------------

    void word(const char *w)
    {
        m_body += w;
        m_needSpace = true;
    }

    void word(const char *w, int value)
    {
        m_body += w;
        m_body += std::to_string(value);
        m_needSpace = true;
    }

    // \par goes between the items of a frame, not after the last one, so the document does not
    // gain an empty paragraph at its end.
    void writeFrame(QTextFrame *frame, bool inCell)
    {
        for (auto it = frame->begin(); !it.atEnd(); ++it) {
            if (QTextFrame *child = it.currentFrame()) {
                if (auto *table = qobject_cast<QTextTable *>(child); table && !inCell)
                    writeTable(table);
                else
                    writeFrame(child, inCell);
                continue;
            }
            const QTextBlock block = it.currentBlock();
            auto next = it;
            ++next;
            // A document that starts with a table has an empty paragraph in front of it that
            // only the document model needs: RTF starts with the table.
            if (!inCell && block.position() == 0 && block.length() == 1 && !next.atEnd() &&
                qobject_cast<QTextTable *>(next.currentFrame()))
                continue;
            writeBlock(block, inCell);
            if (!next.atEnd()) {
                word("\\par");
                m_body += "\r\n";
                m_needSpace = false;
            }
        }
    }

    // Each row is written as its definition (\trowd with one \cellx per cell) and then its
    // contents (one \cell per cell). Both loops must skip the same columns, or contents would land
    // under the wrong definition.
    void writeTable(QTextTable *table)
    {
        const int rows = table->rows();
        const int cols = table->columns();
        const QList<QTextLength> widths = table->format().columnWidthConstraints();
        std::vector<int> right(static_cast<size_t>(cols));
        int x = 0;
        for (int c = 0; c < cols; ++c) {
            // Columns without a fixed width share six inches equally: three columns get 2880 twips
            // each. \cellx wants the right edge and not the width, so the sums 2880, 5760 and 8640
            // are stored.
            int w = 1440 * 6 / std::max(cols, 1);
            if (c < widths.size() && widths[c].type() == QTextLength::FixedLength &&
                widths[c].rawValue() > 0)
                w = twips(widths[c].rawValue());
            x += std::max(w, 15);
            right[size_t(c)] = x;
        }
        for (int r = 0; r < rows; ++r) {
            word("\\trowd\\trgaph108\\trleft0");
            for (int c = 0; c < cols; ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                if (cell.column() != c)
                    continue; // covered by a cell spanning columns
                // A cell spanning rows is still defined in each row it covers: \clvmgf in its
                // first row, \clvmrg in the rows below, where the contents are an empty cell.
                if (cell.row() != r)
                    word("\\clvmrg");
                else if (cell.rowSpan() > 1)
                    word("\\clvmgf");
                // A cell spanning columns ends at the edge of its last column. With edges 2880,
                // 5760 and 8640, a cell at column 0 spanning two gets \cellx5760, and column 1 is
                // skipped.
                word("\\clbrdrl\\brdrw10\\brdrs\\clbrdrt\\brdrw10\\brdrs"
                     "\\clbrdrr\\brdrw10\\brdrs\\clbrdrb\\brdrw10\\brdrs\\cellx",
                     right[size_t(std::min(c + cell.columnSpan(), cols) - 1)]);
            }
            m_body += "\r\n";
            m_needSpace = false;
            for (int c = 0; c < cols; ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                if (cell.column() != c)
                    continue;
                if (cell.row() == r)
                    writeCell(cell);
                else
                    writeEmptyCell();
                word("\\cell");
            }
            word("\\row");
            m_body += "\r\n";
            m_needSpace = false;
        }
        // Makes the next paragraph start with \pard, so that nothing set inside the table is
        // relied on after it.
        m_para.reset();
    }

    // Walks the blocks by position, not by frame, so the text of a table nested in the cell
    // becomes ordinary paragraphs of this cell. The \cell itself is left to writeTable.
    void writeCell(const QTextTableCell &cell)
    {
        // The blocks of a cell are paragraphs ended by \par, the last one by \cell.
        std::vector<QTextBlock> blocks;
        // The block at lastPosition() still belongs to the cell. In an empty cell the first and
        // last positions are equal, and its single empty block is found this way.
        for (QTextBlock b = m_doc.findBlock(cell.firstPosition());
             b.isValid() && b.position() < cell.lastPosition() + 1; b = b.next())
            blocks.push_back(b);
        for (size_t i = 0; i < blocks.size(); ++i) {
            writeBlock(blocks[i], true);
            if (i + 1 < blocks.size()) {
                word("\\par");
                m_body += "\r\n";
                m_needSpace = false;
            }
        }
        if (blocks.empty())
            writeEmptyCell();
    }

    void writeEmptyCell()
    {
        ParaProps p;
        p.intbl = true;
        writePara(p);
    }

    // Paragraph settings carry over \par and \cell in RTF, so nothing is written while they stay
    // the same. When one differs, \pard resets them all and only values other than zero follow.
    // \intbl must come after \pard, which would cancel it.
    void writePara(const ParaProps &p)
    {
        if (m_para && *m_para == p)
            return;
        word("\\pard");
        if (p.intbl)
            word("\\intbl");
        // Indexed by ParaProps::align. Left has no word because \pard already sets it.
        static const char *aligns[] = {nullptr, "\\qc", "\\qr", "\\qj"};
        if (p.align)
            word(aligns[p.align]);
        if (p.li)
            word("\\li", p.li);
        if (p.ri)
            word("\\ri", p.ri);
        if (p.fi)
            word("\\fi", p.fi);
        if (p.sb)
            word("\\sb", p.sb);
        if (p.sa)
            word("\\sa", p.sa);
        m_para = p;
    }

    // Writes the paragraph settings, the list marker and the runs, but not the paragraph end,
    // which depends on the caller: \par, \cell or nothing.
    void writeBlock(const QTextBlock &block, bool intbl)
    {
        writePara(paraOf(block, intbl));
        if (QTextList *list = block.textList()) {
            const QString marker = list->itemText(block);
            // Numbered styles supply their own marker text. The bullet styles have negative values
            // in Qt, and when their marker is empty a disc, circle or square alike becomes U+2022.
            if (!marker.isEmpty() || list->format().style() < 0) {
                m_body += "{\\pntext ";
                m_needSpace = false;
                const QString text = marker.isEmpty() ? QString(QChar(0x2022)) : marker;
                writeText(text);
                word("\\tab");
                m_body += '}';
                m_needSpace = false;
            }
        }
        QString href;
        CharProps saved;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const QTextCharFormat f = frag.charFormat();
            const QString fragHref = f.isAnchor() ? f.anchorHref() : QString();
            // Neighbouring fragments with the same target share one field, for instance a link
            // with one bold word. An open link is closed at the end of the block, so a field never
            // spans paragraphs.
            if (fragHref != href) {
                if (!href.isEmpty())
                    closeLink(saved);
                if (!fragHref.isEmpty())
                    saved = openLink(fragHref);
                href = fragHref;
            }
            if (f.isImageFormat()) {
                writeImage(f.toImageFormat(), frag.length());
                continue;
            }
            setChar(propsOf(f));
            writeText(frag.text());
        }
        if (!href.isEmpty())
            closeLink(saved);
    }

    // Leaves three groups open, which closeLink ends with its three braces. Returns the character
    // state from before the link text, for the caller to hand back to closeLink.
    CharProps openLink(const QString &href)
    {
        m_body += "{\\field{\\*\\fldinst{HYPERLINK ";
        QString target = href;
        // A target inside the document, such as #intro, becomes HYPERLINK \l "intro". The switch's
        // backslash is itself escaped in RTF, hence four in the literal.
        if (target.startsWith(QLatin1Char('#'))) {
            m_body += "\\\\l ";
            target.remove(0, 1);
        }
        m_body += '"';
        QString escaped = target;
        // A quote would end the target early, as the target stands between quotes.
        escaped.replace(QLatin1Char('"'), QLatin1String("%22"));
        m_needSpace = false;
        writeText(escaped);
        m_body += "\"}}{\\fldrslt{";
        m_needSpace = false;
        return m_char;
    }

    void closeLink(const CharProps &saved)
    {
        m_body += "}}}";
        m_needSpace = false;
        // Closing the groups puts the reader back to the state before the link, so the memory must
        // go back too. Otherwise, after a bold link in plain text, a following bold run would get
        // no \b and show as plain.
        m_char = saved;
    }

    // Compares with the state in force and writes only the changes: from plain to bold at the same
    // size, just \b. Effects are switched off by their own words, as no \plain is used.
    void setChar(const CharProps &p)
    {
        CharProps &c = m_char;
        if (p.font != c.font)
            word("\\f", p.font);
        if (p.halfPoints != c.halfPoints)
            word("\\fs", p.halfPoints);
        if (p.bold != c.bold)
            word(p.bold ? "\\b" : "\\b0");
        if (p.italic != c.italic)
            word(p.italic ? "\\i" : "\\i0");
        if (p.underline != c.underline)
            word(p.underline ? "\\ul" : "\\ulnone");
        if (p.strike != c.strike)
            word(p.strike ? "\\strike" : "\\strike0");
        if (p.fg != c.fg)
            word("\\cf", p.fg);
        if (p.bg != c.bg)
            word("\\highlight", p.bg);
        if (p.vert != c.vert)
            word(p.vert > 0 ? "\\super" : p.vert < 0 ? "\\sub" : "\\nosupersub");
        c = p;
    }

    void delimit()
    {
        if (m_needSpace) {
            m_body += ' ';
            m_needSpace = false;
        }
    }

    // Works on UTF-16 units. Escapes that begin with a backslash end a pending control word, so
    // they clear m_needSpace without writing a space.
    void writeText(QStringView text)
    {
        for (const QChar qc : text) {
            const char16_t c = qc.unicode();
            if (c >= 0x20 && c < 0x80) {
                if (c == '\\' || c == '{' || c == '}') {
                    delimit();
                    m_body += '\\';
                    m_body += char(c);
                    continue;
                }
                delimit();
                m_body += char(c);
                continue;
            }
            switch (c) {
            case '\t':
                word("\\tab");
                continue;
            case 0x2028:
                word("\\line");
                continue;
            case 0x2029:
                word("\\par");
                continue;
            case 0x00A0:
                m_body += "\\~";
                m_needSpace = false;
                continue;
            case 0x00AD:
                m_body += "\\-";
                m_needSpace = false;
                continue;
            case 0x2011:
                m_body += "\\_";
                m_needSpace = false;
                continue;
            // Object placeholders, Qt's frame markers and the byte order mark are not text.
            // Pictures are written by writeImage instead.
            case 0xFFFC:
            case 0xFDD0:
            case 0xFDD1:
            case 0xFEFF:
                continue;
            default:
                break;
            }
            if (c < 0x20)
                continue;
            const int b = cp1251ByteFor(c);
            if (b >= 0) {
                m_body += "\\'";
                m_body += kHex[b >> 4];
                m_body += kHex[b & 15];
                m_needSpace = false;
            } else {
                m_body += "\\u";
                m_body += std::to_string(int(qint16(c)));
                m_body += '?';
                m_needSpace = false;
            }
        }
    }

    // Text of the font table: Windows-1251 bytes, \uN? beyond.
    static void appendEscaped(QByteArray &out, const QString &text)
    {
        for (const QChar qc : text) {
            const char16_t c = qc.unicode();
            if (c == '\\' || c == '{' || c == '}' || c == ';')
                continue;
            if (c >= 0x20 && c < 0x80) {
                out += char(c);
                continue;
            }
            const int b = cp1251ByteFor(c);
            if (b >= 0x80) {
                out += "\\'";
                out += kHex[b >> 4];
                out += kHex[b & 15];
            } else if (c >= 0x80) {
                out += "\\u" + QByteArray::number(int(qint16(c))) + '?';
            }
        }
    }

    // Stored PNG or JPEG bytes are written as they are, without encoding again. For other pictures
    // the resource image is encoded as PNG, and a picture with neither is skipped. count is the
    // fragment length: equal pictures side by side form one fragment, with one character for each.
    void writeImage(const QTextImageFormat &f, int count)
    {
        QByteArray data = f.property(rtf::PictureDataProperty).toByteArray();
        QByteArray type = f.stringProperty(rtf::PictureTypeProperty).toLatin1();
        QImage image;
        const QVariant res = m_resources->resource(QTextDocument::ImageResource, QUrl(f.name()));
        if (res.userType() == QMetaType::QImage)
            image = res.value<QImage>();
        else if (res.userType() == QMetaType::QPixmap)
            image = res.value<QPixmap>().toImage();
        else if (res.userType() == QMetaType::QByteArray)
            image = QImage::fromData(res.toByteArray());
        if (data.isEmpty() || (type != "png" && type != "jpeg")) {
            if (image.isNull())
                return;
            QBuffer buffer(&data);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
            type = "png";
        }
        if (data.isEmpty())
            return;
        // The image is decoded here only to learn its size in pixels. If that fails, the sizes are
        // 0 unless the format gives a width and height.
        if (image.isNull())
            image = QImage::fromData(data);
        const int pw = image.isNull() ? 0 : image.width();
        const int ph = image.isNull() ? 0 : image.height();
        const qreal w = f.width() > 0 ? f.width() : pw;
        const qreal h = f.height() > 0 ? f.height() : ph;
        for (int n = 0; n < count; ++n) {
            delimit();
            m_body += "{\\pict";
            m_body += type == "png" ? "\\pngblip" : "\\jpegblip";
            m_body += "\\picw" + std::to_string(pw) + "\\pich" + std::to_string(ph);
            m_body +=
                "\\picwgoal" + std::to_string(twips(w)) + "\\pichgoal" + std::to_string(twips(h));
            // The line break also ends the number of \pichgoal, which the hex digits of the data
            // would otherwise prolong.
            m_body += "\r\n";
            for (qsizetype i = 0; i < data.size(); ++i) {
                const unsigned char b = static_cast<unsigned char>(data[i]);
                m_body += kHex[b >> 4];
                m_body += kHex[b & 15];
                if (i % 64 == 63)
                    m_body += "\r\n";
            }
            m_body += '}';
            m_needSpace = false;
        }
    }

    const QTextDocument &m_doc;
    const QTextDocument *m_resources;
    QFont m_default;

    std::vector<QString> m_fonts;
    QHash<QString, int> m_fontIndex;
    std::vector<QRgb> m_colors;
    QHash<QRgb, int> m_colorIndex;

    std::string m_body;
    bool m_needSpace = false;
    // What a reader's character state would be at the end of m_body. Changed by setChar and rolled
    // back by closeLink.
    CharProps m_char;
    // The paragraph settings last written. Empty at the start and after a table, which forces a
    // full \pard.
    std::optional<ParaProps> m_para;
};

} // namespace

QByteArray writeRtf(const QTextDocument &doc)
{
    return Writer(doc, nullptr).write();
}

// The fragment is copied into a document that lives until the writing is done. Pictures and the
// default font are looked up in source, when given; without it, the temporary document serves for
// both.
QByteArray writeRtf(const QTextDocumentFragment &fragment, const QTextDocument *source)
{
    QTextDocument doc;
    if (source)
        doc.setDefaultFont(source->defaultFont());
    QTextCursor(&doc).insertFragment(fragment);
    return Writer(doc, source).write();
}

// The whole RTF is built in memory before the file is touched, so a failure while building it
// leaves the file as it was.
void saveRtfFile(const QTextDocument &doc, const QString &path)
{
    writeFileAtomically(path, writeRtf(doc));
}

} // namespace kraeved
