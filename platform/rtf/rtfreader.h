#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

class QTextDocument;

namespace kraeved {

// True when the bytes start as an RTF document ("{\rtf"). Anything else is plain text.
bool isRtf(QByteArrayView data);

// Reads RTF into the document, replacing its content. Damaged input (unbalanced braces,
// truncation, huge numbers, deep nesting, bad escapes) never throws, crashes or hangs: the
// document gets what could be read. Undo is switched off for the document while it is built
// and left as the caller had it.
//
// What the document gets: paragraphs with alignment, indents and spacing; character runs with
// font family, point size, bold, italic, underline, strike-out, colours, super/subscript and
// hyperlink anchors; \line as U+2028; tables as QTextTable; PNG and JPEG pictures as images
// (resources named "rtfpict:N"); bullets and numbers of lists as text. Headers, footers,
// footnote texts, field instructions, hidden text and other destinations are left out.
void readRtf(QByteArrayView data, QTextDocument &doc);

// Plain Windows-1251 text: one paragraph per line (CR LF, LF or CR end a line).
void readPlainCp1251(QByteArrayView data, QTextDocument &doc);

// RTF when the data starts as RTF, plain Windows-1251 text otherwise.
void readRichOrPlain(QByteArrayView data, QTextDocument &doc);

// The text readRichOrPlain gives a document, as documentPlainText writes it, read without
// building a document (pictures are not even decoded): for indexing and searching texts.
QString readRichOrPlainText(QByteArrayView data);

class DiscPaths;
// Reads a file with readRichOrPlain: a file of the disc by its disc path, or any file by its
// file system path. Throws kraeved::Error when the file cannot be read.
void loadRichTextFile(const DiscPaths &disc, QStringView discPath, QTextDocument &doc);
void loadRichTextFile(const QString &path, QTextDocument &doc);

} // namespace kraeved
