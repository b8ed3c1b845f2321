#include "platform/rtf/textlines.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <optional>

namespace kraeved {
namespace {

void appendBlockText(QString &out, const QTextBlock &block, QChar lineBreak)
{
    const qsizetype start = out.size();
    out.append(block.text());
    // Line breaks become lineBreak; objects (pictures) and frame marks leave nothing.
    char16_t *d = reinterpret_cast<char16_t *>(out.data());
    qsizetype k = start;
    for (qsizetype i = start; i < out.size(); ++i) {
        const char16_t c = d[i];
        if (c < 0x2028) {
            d[k++] = c;
        } else if (c == 0x2028) {
            d[k++] = lineBreak.unicode();
        } else if (c != 0xFFFC && c != 0xFDD0 && c != 0xFDD1) {
            d[k++] = c;
        }
    }
    out.truncate(k);
}

void appendFrameText(QString &out, QTextFrame *frame, bool inCell);

void appendTableText(QString &out, QTextTable *table)
{
    for (int r = 0; r < table->rows(); ++r) {
        for (int c = 0; c < table->columns(); ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // A merged cell is reported at each position it covers; write it once.
            if (cell.row() != r || cell.column() != c)
                continue;
            if (c > 0)
                out.append(QLatin1Char('\t'));
            bool first = true;
            for (auto it = cell.begin(); !it.atEnd(); ++it) {
                if (!first)
                    out.append(QLatin1Char(' '));
                first = false;
                if (QTextFrame *child = it.currentFrame())
                    appendFrameText(out, child, true);
                else
                    appendBlockText(out, it.currentBlock(), QLatin1Char(' '));
            }
        }
        out.append(QLatin1Char('\n'));
    }
}

void appendFrameText(QString &out, QTextFrame *frame, bool inCell)
{
    if (auto *table = qobject_cast<QTextTable *>(frame)) {
        if (inCell) {
            // Nested tables inside a cell: their text, blank-separated, keeps the row on a line.
            QString inner;
            appendTableText(inner, table);
            inner.replace(QLatin1Char('\n'), QLatin1Char(' '));
            inner.replace(QLatin1Char('\t'), QLatin1Char(' '));
            out.append(inner.trimmed());
        } else {
            appendTableText(out, table);
        }
        return;
    }
    bool first = true;
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *child = it.currentFrame()) {
            appendFrameText(out, child, inCell);
            first = true;
            continue;
        }
        if (inCell && !first)
            out.append(QLatin1Char(' '));
        first = false;
        appendBlockText(out, it.currentBlock(),
                        inCell ? QChar(QLatin1Char(' ')) : QChar(QLatin1Char('\n')));
        if (!inCell)
            out.append(QLatin1Char('\n'));
    }
}

} // namespace

QList<TextLine> documentLines(QTextDocument &doc)
{
    QList<TextLine> lines;
    QAbstractTextDocumentLayout *layout = doc.documentLayout();
    layout->documentSize(); // completes a layout that runs in pieces
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *tl = block.layout();
        if (!tl || !block.isVisible())
            continue;
        const QRectF rect = layout->blockBoundingRect(block);
        const qreal origin = rect.top();
        const int n = tl->lineCount();
        if (n == 0) {
            // Not laid out (a document without a page size): the block is one line.
            lines.append({block.position(), block.length() - 1, rect.top(), rect.height()});
            continue;
        }
        for (int i = 0; i < n; ++i) {
            const QTextLine line = tl->lineAt(i);
            lines.append({block.position() + line.textStart(), line.textLength(), origin + line.y(),
                          line.height()});
        }
    }
    return lines;
}

QList<TextLine> countedLines(QTextDocument &doc)
{
    QList<TextLine> lines = documentLines(doc);
    if (!lines.isEmpty() && lines.last().length == 0)
        lines.removeLast();
    return lines;
}

QString lineText(const QTextDocument &doc, const TextLine &line)
{
    const QTextBlock block = doc.findBlock(line.position);
    if (!block.isValid())
        return QString();
    QString text = block.text().mid(line.position - block.position(), line.length);
    if (text.endsWith(QChar(0x2028)))
        text.chop(1);
    return text;
}

QStringList layoutLines(QTextDocument &doc, int textWidth)
{
    doc.setTextWidth(textWidth);
    QStringList out;
    const QList<TextLine> lines = countedLines(doc);
    out.reserve(lines.size());
    for (const TextLine &line : lines)
        out.append(lineText(doc, line));
    return out;
}

int lineOfPosition(const QList<TextLine> &lines, int position)
{
    if (lines.isEmpty())
        return -1;
    const auto it = std::upper_bound(lines.begin(), lines.end(), position,
                                     [](int pos, const TextLine &l) { return pos < l.position; });
    if (it == lines.begin())
        return 0;
    return int(it - lines.begin()) - 1;
}

QString takeLastLine(QTextDocument &doc)
{
    QList<TextLine> lines = documentLines(doc);
    // The empty line after a last paragraph break does not count; it goes with the taken line,
    // so that the document then ends with the paragraph before (and a description saved with
    // its date appended again keeps the same shape).
    std::optional<TextLine> trailing;
    if (!lines.isEmpty() && lines.last().length == 0) {
        trailing = lines.last();
        lines.removeLast();
    }
    if (lines.isEmpty())
        return QString();
    const TextLine last = lines.last();
    const QString text = lineText(doc, last);
    const QTextBlock block = doc.findBlock(last.position);
    const auto sameFrame = [](const QTextBlock &a, const QTextBlock &b) {
        return QTextCursor(a).currentFrame() == QTextCursor(b).currentFrame();
    };
    int from = last.position;
    int to = last.position + last.length;
    if (from > block.position() && doc.characterAt(from - 1) == QChar(0x2028)) {
        from -= 1; // the line break that ended the line before goes with it
    } else if (from == block.position()) {
        const QTextBlock prev = block.previous();
        // Join with the previous paragraph only inside the same frame: the break in front of
        // a paragraph that follows a table is the table's end, which stays.
        if (prev.isValid() && sameFrame(prev, block))
            from = block.position() - 1;
    }
    if (trailing) {
        const QTextBlock empty = doc.findBlock(trailing->position);
        if (empty.previous() == block && sameFrame(empty, block))
            to = empty.position();
    }
    QTextCursor cursor(&doc);
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    return text;
}

QString documentPlainText(const QTextDocument &doc)
{
    QString out;
    out.reserve(doc.characterCount() + 16);
    appendFrameText(out, doc.rootFrame(), false);
    return out;
}

} // namespace kraeved
