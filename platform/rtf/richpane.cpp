/*
 * Fills the widget's own document from a file, a disc or memory, then lets callers address the
 * text by laid-out line or by character position. A load finishes in afterLoad(), which puts the
 * cursor and the view at the start. The line and scroll methods take their geometry from lines(),
 * which first brings the layout up to the viewport's width, so a line number holds only until the
 * text or the width changes. Find and select work on document positions instead. Copying offers
 * RTF beside HTML and plain text, and pasting prefers the RTF.
 */
#include "platform/rtf/richpane.h"

#include "platform/rtf/rtfreader.h"
#include "platform/rtf/rtfwriter.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QMimeData>
#include <QPrinter>
#include <QResizeEvent>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace kraeved {
namespace {

const QString kRtfMime = QStringLiteral("text/rtf");
const QString kRtfMimeAlt = QStringLiteral("application/rtf");

QString plainTextOf(const QTextDocumentFragment &fragment)
{
    QString text = fragment.toPlainText();
    // U+2028 breaks a line inside a paragraph and U+2029 ends a paragraph; plain text has one
    // newline for both.
    text.replace(QChar(0x2028), QLatin1Char('\n'));
    text.replace(QChar(0x2029), QLatin1Char('\n'));
    // A picture occupies one U+FFFC character in the text, which would paste elsewhere as a stray
    // sign.
    text.remove(QChar(0xFFFC));
    return text;
}

} // namespace

RichPane::RichPane(QWidget *parent) : QTextEdit(parent)
{
    setAcceptRichText(true);
}

// ---- loading and saving ----------------------------------------------------------------------

void RichPane::loadFile(const QString &path)
{
    loadRichTextFile(path, *document());
    afterLoad();
}

void RichPane::loadFile(const DiscPaths &disc, QStringView discPath)
{
    loadRichTextFile(disc, discPath, *document());
    afterLoad();
}

QString RichPane::loadFileTakingLastLine(const QString &path)
{
    return loadTakingLastLine([&] { loadRichTextFile(path, *document()); });
}

QString RichPane::loadFileTakingLastLine(const DiscPaths &disc, QStringView discPath)
{
    return loadTakingLastLine([&] { loadRichTextFile(disc, discPath, *document()); });
}

QString RichPane::loadTakingLastLine(const std::function<void()> &load)
{
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    QString line;
    {
        // The view hears of the layout's changes at the end, once the layout speaks again, also
        // when the file cannot be read.
        const auto tell = qScopeGuard([&] {
            viewport()->update();
            Q_EMIT layout->documentSizeChanged(layout->documentSize());
        });
        // Declared after `tell` and so destroyed before it: the layout's signals are on again when
        // `tell` emits. In the other order that emission would be swallowed and the scroll bars
        // would keep the old range.
        const QSignalBlocker quiet(layout);
        load();
        // Taken while the layout is still quiet, so the view learns of the load and of the
        // shortened text as one change.
        line = takeLastLine();
    }
    afterLoad();
    return line;
}

void RichPane::loadData(QByteArrayView data)
{
    readRichOrPlain(data, *document());
    afterLoad();
}

void RichPane::afterLoad()
{
    QTextCursor c(document());
    c.movePosition(QTextCursor::Start);
    setTextCursor(c);
    // Comes last, because setting the cursor may itself scroll the view.
    scrollToTop();
}

QByteArray RichPane::toRtf() const
{
    return writeRtf(*document());
}

void RichPane::saveRtf(const QString &path) const
{
    saveRtfFile(*document(), path);
}

// ---- lines -----------------------------------------------------------------------------------

void RichPane::ensureLaidOut() const
{
    // A hidden pane gets its resize events only when shown; until then the document keeps the
    // width of an earlier size (or none). Deliver them now: the pane's own places the viewport,
    // the viewport's makes QTextEdit lay the text out at the viewport's width.
    auto *self = const_cast<RichPane *>(this);
    if (testAttribute(Qt::WA_PendingResizeEvent)) {
        QResizeEvent event(size(), QSize());
        QCoreApplication::sendEvent(self, &event);
    }
    // Tested after the pane's own event, which may have changed the viewport's size. The page
    // width is compared as well because a layout can be stale with no resize pending.
    if (viewport()->testAttribute(Qt::WA_PendingResizeEvent) ||
        (lineWrapMode() == WidgetWidth &&
         int(document()->pageSize().width()) != viewport()->width())) {
        QResizeEvent event(viewport()->size(), QSize());
        QCoreApplication::sendEvent(viewport(), &event);
    }
    // The size is thrown away; asking for it makes the layout, which works lazily, run to the end
    // of the text.
    document()->documentLayout()->documentSize();
}

// Built anew on each call, so a caller that needs several lines should keep the list.
QList<TextLine> RichPane::lines() const
{
    ensureLaidOut();
    return countedLines(*document());
}

int RichPane::lineCount() const
{
    return int(lines().size());
}

QString RichPane::lineText(int line) const
{
    const QList<TextLine> all = lines();
    if (line < 0 || line >= all.size())
        return QString();
    return kraeved::lineText(*document(), all[line]);
}

int RichPane::lineOfPosition(int position) const
{
    return kraeved::lineOfPosition(lines(), position);
}

int RichPane::lineStart(int line) const
{
    const QList<TextLine> all = lines();
    if (line < 0 || line >= all.size())
        return -1;
    return all[line].position;
}

QString RichPane::takeLastLine()
{
    ensureLaidOut();
    return kraeved::takeLastLine(*document());
}

void RichPane::replaceText(const QString &text)
{
    QTextDocument *doc = document();
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    QTextCursor c(doc);
    c.beginEditBlock();
    c.select(QTextCursor::Document);
    c.insertText(text);
    c.endEditBlock();
    // Puts back the caller's setting: a document that kept no undo history still keeps none.
    doc->setUndoRedoEnabled(undo);
    // Edits made to the text before are gone with it: undoing them must not touch the new one.
    doc->clearUndoRedoStacks();
    doc->setModified(false);
    c.movePosition(QTextCursor::Start);
    setTextCursor(c);
}

// The new block is opened before the text goes in, so an empty document keeps its empty first
// paragraph above it. Newlines in `text` make further paragraphs, of which removeLastParagraph()
// takes only the last.
void RichPane::appendParagraph(const QString &text)
{
    QTextCursor c(document());
    c.movePosition(QTextCursor::End);
    c.insertBlock();
    c.insertText(text);
}

void RichPane::removeLastParagraph()
{
    QTextCursor c(document());
    c.movePosition(QTextCursor::End);
    const QTextBlock last = c.block();
    const QTextBlock prev = last.previous();
    // When the previous paragraph adjoins in the same frame, the separator before the last one
    // goes too: with "ab" and "cd" the selection runs from 5 back to 2 and leaves "ab". For a sole
    // paragraph, or one after a table, only the content is removed and an empty paragraph stays.
    if (prev.isValid() && QTextCursor(prev).currentFrame() == c.currentFrame() &&
        prev.position() + prev.length() == last.position())
        c.setPosition(last.position() - 1, QTextCursor::KeepAnchor);
    else
        c.setPosition(last.position(), QTextCursor::KeepAnchor);
    c.removeSelectedText();
}

// ---- find and select -------------------------------------------------------------------------

int RichPane::find(const QString &pattern, int from, bool matchCase) const
{
    if (pattern.isEmpty())
        return -1;
    // The count includes the final paragraph separator: "abc" counts 4, so the last cursor
    // position is 3.
    const int end = document()->characterCount() - 1;
    if (from < 0)
        from = 0;
    if (from > end)
        return -1;
    const QTextCursor found = document()->find(
        pattern, from, matchCase ? QTextDocument::FindCaseSensitively : QTextDocument::FindFlags());
    return found.isNull() ? -1 : found.selectionStart();
}

// The end of the selection, so a search goes on behind the match just shown: one at 10 of length 4
// gives 14. After collapseSelection() it is the match's start, and the same match is found again.
int RichPane::searchStart() const
{
    return textCursor().selectionEnd();
}

void RichPane::selectRange(int start, int length)
{
    const int end = document()->characterCount() - 1;
    start = std::clamp(start, 0, end);
    // With `end` 20, start 18 and length 5 select 18 to 20; a negative length selects nothing.
    const int stop = std::clamp(start + std::max(length, 0), start, end);
    QTextCursor c(document());
    c.setPosition(start);
    c.setPosition(stop, QTextCursor::KeepAnchor);
    // Setting the cursor scrolls it into view; the saved values undo that, leaving scrolling to
    // the caller.
    const int h = horizontalScrollBar()->value();
    const int v = verticalScrollBar()->value();
    setTextCursor(c);
    horizontalScrollBar()->setValue(h);
    verticalScrollBar()->setValue(v);
}

void RichPane::collapseSelection()
{
    QTextCursor c = textCursor();
    const int start = c.selectionStart();
    c.setPosition(start);
    const int h = horizontalScrollBar()->value();
    const int v = verticalScrollBar()->value();
    setTextCursor(c);
    horizontalScrollBar()->setValue(h);
    verticalScrollBar()->setValue(v);
}

void RichPane::showMatch(int position, int length, int linesAbove)
{
    selectRange(position, length);
    const int line = lineOfPosition(position);
    setFirstVisibleLine(std::max(0, line - std::max(linesAbove, 0)));
}

// ---- scrolling -------------------------------------------------------------------------------

int RichPane::firstVisibleLine() const
{
    const QList<TextLine> all = lines();
    if (all.isEmpty())
        return 0;
    const qreal y = verticalScrollBar()->value();
    // The first line whose lower edge lies below the top of the view.
    for (int i = 0; i < all.size(); ++i)
        if (all[i].top + all[i].height > y + 0.5)
            return i;
    return int(all.size()) - 1;
}

void RichPane::setFirstVisibleLine(int line)
{
    const QList<TextLine> all = lines();
    if (all.isEmpty() || line <= 0) {
        scrollToTop();
        return;
    }
    line = std::min(line, int(all.size()) - 1);
    // Rounded up so that firstVisibleLine() returns this same line: a top of 30.7 scrolls to 31,
    // where the line above, ending at 30.7, no longer counts. Near the end of the text the bar
    // stops at its maximum, and the line then stands lower in the view.
    verticalScrollBar()->setValue(int(std::ceil(all[line].top)));
}

void RichPane::scrollLines(int delta)
{
    if (delta == 0)
        return;
    setFirstVisibleLine(firstVisibleLine() + delta);
}

void RichPane::scrollToTop()
{
    verticalScrollBar()->setValue(0);
}

// ---- clipboard and printing ------------------------------------------------------------------

QMimeData *RichPane::mimeDataFor(const QTextDocumentFragment &fragment, const QTextDocument *source)
{
    // Has no parent: the caller, or the clipboard it is handed to, owns it.
    auto *data = new QMimeData;
    const QByteArray rtf = writeRtf(fragment, source);
    data->setData(kRtfMime, rtf);
    data->setData(kRtfMimeAlt, rtf);
    data->setHtml(fragment.toHtml());
    data->setText(plainTextOf(fragment));
    return data;
}

QMimeData *RichPane::createMimeDataFromSelection() const
{
    return mimeDataFor(textCursor().selection(), document());
}

bool RichPane::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasFormat(kRtfMime) || source->hasFormat(kRtfMimeAlt) ||
           QTextEdit::canInsertFromMimeData(source);
}

void RichPane::insertFromMimeData(const QMimeData *source)
{
    // Checked here because the RTF path edits through a cursor, which ignores the read-only flag.
    if (isReadOnly())
        return;
    const QString format = source->hasFormat(kRtfMime)      ? kRtfMime
                           : source->hasFormat(kRtfMimeAlt) ? kRtfMimeAlt
                                                            : QString();
    if (format.isEmpty()) {
        QTextEdit::insertFromMimeData(source);
        return;
    }
    QTextDocument pasted;
    pasted.setDefaultFont(document()->defaultFont());
    readRtf(source->data(format), pasted);
    // The fragment carries image formats but not the pictures: copy those resources.
    for (QTextBlock b = pasted.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (!f.isImageFormat())
                continue;
            const QUrl url(f.toImageFormat().name());
            document()->addResource(QTextDocument::ImageResource, url,
                                    pasted.resource(QTextDocument::ImageResource, url));
        }
    }
    // Comes after the pictures are registered, so the layout finds them by name; a selection is
    // replaced.
    textCursor().insertFragment(QTextDocumentFragment(&pasted));
    ensureCursorVisible();
}

void RichPane::printDocument(QPrinter *printer, const QString &jobTitle) const
{
    // Set before printing starts, since the job takes its name when it is opened.
    printer->setDocName(jobTitle);
    document()->print(printer);
}

} // namespace kraeved
