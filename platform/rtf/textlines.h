#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QTextDocument;

namespace kraeved {

// One line of a document as its layout breaks it.
struct TextLine {
    int position = 0; // document position of the first character
    int length = 0;   // characters, a line break at its end (U+2028) included
    qreal top = 0;    // document coordinates of the line's top edge
    qreal height = 0;
};

// Every line of the document as laid out at its current text width, in document order (the
// blocks of table cells included). Finishes the document's layout first. A document without a
// text width (QTextDocument::textWidth() < 0) breaks lines only at paragraph and line breaks.
QList<TextLine> documentLines(QTextDocument &doc);

// The lines that count: documentLines without one empty line at the very end (the empty line
// after a last paragraph break, which the panes show but never count).
QList<TextLine> countedLines(QTextDocument &doc);

// The text of one line without a line break at its end.
QString lineText(const QTextDocument &doc, const TextLine &line);

// The counted lines of the document laid out at textWidth (sets the document's text width;
// the document margin, 4 pixels by default, lies inside it).
QStringList layoutLines(QTextDocument &doc, int textWidth);

// Index of the counted line that holds position: 0 for positions before the first line, the
// last line for positions past the last one, -1 when there are no lines.
int lineOfPosition(const QList<TextLine> &lines, int position);

// Removes the last counted line from the document and returns its text (empty when there is no
// line): the album's split of a description from its dating line. The break in front of the line
// goes with it: the paragraph break when the line starts a paragraph, a line break (U+2028) when
// one ends the line before; a line that only wraps on from the one before leaves that line as it
// is. The uncounted empty line at the very end goes too, so the document then ends with the
// paragraph before. Lines are those of the document's current text width (the pane's, or that
// of a layout box).
QString takeLastLine(QTextDocument &doc);

// The document's text: paragraphs and line breaks end lines; a table row is one line with its
// cells separated by tabs (paragraphs inside a cell separated by blanks); pictures leave nothing.
QString documentPlainText(const QTextDocument &doc);

} // namespace kraeved
