#pragma once

#include <QByteArrayView>
#include <QList>
#include <QTextEdit>

#include <functional>

#include "platform/rtf/textlines.h"

class QPrinter;
class QTextDocumentFragment;

namespace kraeved {

class DiscPaths;

// A rich-text pane: QTextEdit with the disc's RTF loading and saving and the line-based
// helpers the album, library and About panes use (lines as laid out, find, scroll by lines).
//
// "Lines" are the lines of the document as the pane lays it out at its width (wrapped lines
// count one each, the blocks of table cells included), and one empty line at the very end does
// not count as a line. The helpers lay the document out first, also while the pane is hidden, so
// a hidden pane of a given size (the 476-pixel hint box) gives the lines a visible one would.
// Widget-free forms of the line helpers work on any QTextDocument: see textlines.h.
class RichPane : public QTextEdit {
    Q_OBJECT
public:
    explicit RichPane(QWidget *parent = nullptr);

    // ---- loading and saving ----
    // Loads a disc file: RTF, or plain Windows-1251 text when it does not start as RTF.
    // Throws kraeved::Error when the file cannot be read (the pane is left as it was). After
    // loading the caret is at the start and the pane is scrolled to its top.
    void loadFile(const QString &path);
    // The same for a file of the disc, named by its disc path.
    void loadFile(const DiscPaths &disc, QStringView discPath);
    // The same from bytes in memory.
    void loadData(QByteArrayView data);
    // Loads a file as loadFile() does and takes its last line as takeLastLine() does, and only
    // then tells the view of the new content: the scroll bar and the text are brought up to date
    // once, for the text without its last line (a file whose last line overflows the pane would
    // otherwise show a scroll range that comes and goes again).
    QString loadFileTakingLastLine(const QString &path);
    QString loadFileTakingLastLine(const DiscPaths &disc, QStringView discPath);
    // The whole content as RTF (see writeRtf).
    QByteArray toRtf() const;
    // Writes toRtf() to a file. Throws kraeved::Error when it cannot be written.
    void saveRtf(const QString &path) const;

    // ---- lines as laid out ----
    QList<TextLine> lines() const; // the counted lines
    int lineCount() const;
    // Text of line i (without a line break at its end); empty for a line that does not exist.
    QString lineText(int line) const;
    // The line holding a document position (see kraeved::lineOfPosition); -1 without lines.
    int lineOfPosition(int position) const;
    // Document position of the first character of a line; -1 for a line that does not exist.
    int lineStart(int line) const;
    // Removes the last line, with the paragraph break in front of it when the line is a
    // paragraph of its own, and returns its text: the description/date split of the album.
    QString takeLastLine();
    // Replaces the whole text with `text` (plain) in the formatting found at its start, as one
    // change, leaving nothing to undo: for a pane that shows one value after another, cheaper
    // than setPlainText() (one layout pass instead of one for emptying and one for filling).
    void replaceText(const QString &text);
    // Appends a paragraph at the end in the formatting found there.
    void appendParagraph(const QString &text);
    // Removes the last paragraph with the paragraph break in front of it (the exact undo of
    // appendParagraph, however the paragraph wraps). The only paragraph is emptied instead.
    void removeLastParagraph();

    // ---- find and select ----
    // Finds pattern at or after position from, forward to the end of the text; letter case must
    // match when matchCase is set, else it is ignored (Unicode case folding: Cyrillic too).
    // No whole-word restriction. Returns the position of the match or -1; an empty pattern
    // finds nothing. The selection is not changed.
    int find(const QString &pattern, int from, bool matchCase) const;
    // Where a search continues: the end of the selection, or the caret without a selection.
    int searchStart() const;
    // Selects length characters from start (the caret ends at the end of the selection)
    // without scrolling the view.
    void selectRange(int start, int length);
    // Selection of length 0 at the selection's start.
    void collapseSelection();
    // Selects a match and scrolls so that linesAbove lines before the match's line are visible
    // above it: the line (match line - linesAbove), clamped to the first line, becomes the first
    // visible line. The album's find uses 1, the library's 10.
    void showMatch(int position, int length, int linesAbove);

    // ---- scrolling (moves the view, never the caret) ----
    int firstVisibleLine() const;
    // Scrolls so that the line is the first visible line, as far as the scroll range allows.
    void setFirstVisibleLine(int line);
    // Scrolls by delta lines: positive towards the end, negative towards the beginning.
    void scrollLines(int delta);
    void scrollToTop();

    // ---- clipboard and printing ----
    // Mime data of a fragment: text/rtf (our writer; also as application/rtf), text/plain and
    // text/html. source supplies the default font and pictures.
    static QMimeData *mimeDataFor(const QTextDocumentFragment &fragment,
                                  const QTextDocument *source);
    // Prints the whole document as a job titled jobTitle.
    void printDocument(QPrinter *printer, const QString &jobTitle) const;

protected:
    QMimeData *createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    // Brings the document's layout up to date with the pane's width, also while hidden.
    void ensureLaidOut() const;
    void afterLoad();
    QString loadTakingLastLine(const std::function<void()> &load);
};

} // namespace kraeved
