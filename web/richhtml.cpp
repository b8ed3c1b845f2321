/*
 * Walks a QTextDocument once and writes it in two forms side by side, escaped HTML and plain text.
 * documentHtml first picks the dating paragraph, then hands a Writer the root frame and that
 * paragraph to leave out, and at the end appends the lines that shared the paragraph with the
 * date. Inside the Writer, frames recurse down to paragraphs and tables, both of which build their
 * text with runs(), and pictures leave through the store callback. The two output strings are
 * members that the levels append to, so the order of the walk is the order of the output.
 */
#include "web/richhtml.h"

#include "platform/rtf/rtfformat.h"
#include "web/html.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

namespace kraeved::web {

namespace {

// A point size as one of the page's size classes (the body text is about 11-12 points).
QString sizeClass(qreal points)
{
    // A format without a point size reports 0, so such a run is treated like body text and gets no
    // class. The bounds belong to the larger class: 12 gives none, 13 gives fs-l, 16.5 gives fs-xl
    // and 22 gives fs-xxl.
    if (points <= 0)
        return {};
    if (points < 9.5)
        return QStringLiteral("fs-s");
    if (points < 13)
        return {};
    if (points < 16.5)
        return QStringLiteral("fs-l");
    if (points < 22)
        return QStringLiteral("fs-xl");
    return QStringLiteral("fs-xxl");
}

// Serves one document: the picture count and both output strings start fresh with it. The store is
// held by reference and must outlive the Writer.
class Writer {
public:
    Writer(const PictureStore &store) : m_store(store) {}

    void frame(const QTextFrame *frame, const QTextBlock *skip)
    {
        for (auto it = frame->begin(); !it.atEnd(); ++it) {
            if (QTextFrame *child = it.currentFrame()) {
                if (auto *table = qobject_cast<QTextTable *>(child))
                    this->table(table);
                else
                    this->frame(child, skip);
            } else {
                // The skipped paragraph is looked for in frames but not in tables, which is enough
                // because datingBlock answers only a block of the root frame.
                const QTextBlock block = it.currentBlock();
                if (skip && block == *skip)
                    continue;
                paragraph(block, QStringLiteral("p"));
            }
        }
    }

    QString html;
    QString plain;

private:
    void paragraph(const QTextBlock &block, const QString &tag)
    {
        const QString inner = runs(block);
        // U+2028 is Qt's line break inside a paragraph and U+FFFC the character that stands for a
        // picture. An empty paragraph still adds its line end here, though it gives no HTML below.
        plain += block.text().replace(QChar(0x2028), u'\n').remove(QChar(0xFFFC));
        plain += u'\n';
        // The test is on the HTML, so a paragraph holding just a picture is kept.
        if (inner.trimmed().isEmpty())
            return;
        QString cls;
        const Qt::Alignment align = block.blockFormat().alignment();
        if (align & Qt::AlignHCenter)
            cls = QStringLiteral("ac");
        else if (align & Qt::AlignRight)
            cls = QStringLiteral("ar");
        html += cls.isEmpty() ? QStringLiteral("<%1>").arg(tag)
                              : QStringLiteral("<%1 class=\"%2\">").arg(tag, cls);
        html += inner;
        html += QStringLiteral("</%1>\n").arg(tag);
    }

    QString runs(const QTextBlock &block)
    {
        QString out;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat f = fragment.charFormat();
            // A fragment is a run of characters of one format, so the same picture repeated side
            // by side arrives as one fragment whose length is the number of copies.
            if (f.isImageFormat()) {
                out += picture(f.toImageFormat(), fragment.length());
                continue;
            }
            QStringList open;
            if (f.fontWeight() >= QFont::DemiBold)
                open << QStringLiteral("b");
            if (f.fontItalic())
                open << QStringLiteral("i");
            if (f.fontUnderline())
                open << QStringLiteral("u");
            if (f.fontStrikeOut())
                open << QStringLiteral("s");
            if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
                open << QStringLiteral("sup");
            else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
                open << QStringLiteral("sub");
            const QString size = sizeClass(f.fontPointSize());
            QString text = html::escape(fragment.text());
            // After the escaping, or the <br> would itself be escaped.
            text.replace(QChar(0x2028), QStringLiteral("<br>"));
            text.remove(QChar(0xFFFC));
            // Left before anything is opened, so no empty elements are written.
            if (text.isEmpty())
                continue;
            if (!size.isEmpty())
                out += QStringLiteral("<span class=\"%1\">").arg(size);
            for (const QString &tag : open)
                out += u'<' + tag + u'>';
            out += text;
            // Closed in reverse order so that the elements nest: <b><i>text</i></b>.
            for (auto tag = open.crbegin(); tag != open.crend(); ++tag)
                out += QStringLiteral("</") + *tag + u'>';
            if (!size.isEmpty())
                out += QStringLiteral("</span>");
        }
        return out;
    }

    QString picture(const QTextImageFormat &f, int count)
    {
        const QByteArray bytes = f.property(rtf::PictureDataProperty).toByteArray();
        const QString type = f.property(rtf::PictureTypeProperty).toString();
        if (bytes.isEmpty() || !m_store)
            return {};
        QString out;
        for (int i = 0; i < count; ++i) {
            TextPicture pic{bytes, type, int(f.width()), int(f.height())};
            // The number rises before the store is asked, so a refused picture uses one up.
            // Numbers run through the whole document from 1, tables included, and the same number
            // goes into the alternative text.
            const QString src = m_store(pic, ++m_pictures);
            if (src.isEmpty())
                continue;
            out += QStringLiteral("<img src=\"%1\" alt=\"Рисунок %2 в тексте\"")
                       .arg(html::escape(src))
                       .arg(m_pictures);
            if (pic.width > 0 && pic.height > 0)
                out += QStringLiteral(" width=\"%1\" height=\"%2\"").arg(pic.width).arg(pic.height);
            out += u'>';
        }
        return out;
    }

    void table(const QTextTable *table)
    {
        html += QStringLiteral("<div class=\"table\"><table>\n");
        for (int r = 0; r < table->rows(); ++r) {
            html += QStringLiteral("<tr>");
            QStringList cellTexts;
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                // For a position covered by a merged cell, cellAt answers the covering cell. With
                // a cell at row 0, column 0 spanning two columns, position (0, 1) answers column 0
                // and is passed over, so each cell is written once, at its origin.
                if (!cell.isValid() || cell.row() != r || cell.column() != c)
                    continue;
                html += QStringLiteral("<td");
                if (cell.rowSpan() > 1)
                    html += QStringLiteral(" rowspan=\"%1\"").arg(cell.rowSpan());
                if (cell.columnSpan() > 1)
                    html += QStringLiteral(" colspan=\"%1\"").arg(cell.columnSpan());
                html += u'>';
                // Nested tables and frames append to the same plain string, so the text so far is
                // set aside while the cell gathers its own. The cell's text is then reduced to one
                // line, which keeps the tabs and line ends of the row below unambiguous.
                const QString before = plain;
                plain.clear();
                for (auto it = cell.begin(); !it.atEnd(); ++it) {
                    if (QTextFrame *child = it.currentFrame()) {
                        if (auto *inner = qobject_cast<QTextTable *>(child))
                            this->table(inner);
                        else
                            frame(child, nullptr);
                    } else {
                        const QTextBlock block = it.currentBlock();
                        html += runs(block);
                        plain += block.text().remove(QChar(0xFFFC)) + u' ';
                        // The blocks of a cell are divided by <br> and not wrapped in paragraphs;
                        // the last one gets none.
                        if (block != cell.lastCursorPosition().block())
                            html += QStringLiteral("<br>");
                    }
                }
                cellTexts.append(plain.simplified());
                plain = before;
                html += QStringLiteral("</td>");
            }
            html += QStringLiteral("</tr>\n");
            plain += cellTexts.join(u'\t') + u'\n';
        }
        html += QStringLiteral("</table></div>\n");
    }

    const PictureStore &m_store;
    int m_pictures = 0;
};

// The paragraph that holds the dating line: the last one, or the one before an empty last one.
QTextBlock datingBlock(const QTextDocument &doc)
{
    // Steps back over one empty paragraph at most. After two empty ones the dating line is the
    // first of them, and so is empty.
    QTextBlock last = doc.lastBlock();
    if (last.isValid() && last.text().trimmed().isEmpty() && last.previous().isValid())
        last = last.previous();
    // A paragraph inside a table is no dating line.
    if (last.isValid() && doc.rootFrame() != QTextCursor(last).currentFrame())
        return {};
    return last;
}

} // namespace

RichHtml documentHtml(const QTextDocument &doc, const PictureStore &store, bool takeDating)
{
    RichHtml out;
    QTextBlock skip;
    if (takeDating) {
        skip = datingBlock(doc);
        if (skip.isValid()) {
            // A line break inside the last paragraph: the date is its last line.
            const QStringList lines = skip.text().split(QChar(0x2028));
            out.dating = lines.back().trimmed();
        }
    }
    Writer w(store);
    w.frame(doc.rootFrame(), skip.isValid() ? &skip : nullptr);
    // The paragraph that held the date may hold earlier lines of text too.
    if (skip.isValid()) {
        // For a paragraph "Street view", line break, "1912", the date is "1912" and "Street view"
        // is put back here as a paragraph of its own. It can be appended last because at most an
        // empty paragraph followed it in the document.
        const QStringList lines = skip.text().split(QChar(0x2028));
        if (lines.size() > 1) {
            const QString rest = lines.mid(0, lines.size() - 1).join(u'\n');
            w.html += QStringLiteral("<p>") +
                      html::escape(rest).replace(u'\n', QStringLiteral("<br>")) +
                      QStringLiteral("</p>\n");
            w.plain += rest + u'\n';
        }
    }
    out.html = w.html;
    out.plain = w.plain;
    return out;
}

} // namespace kraeved::web
