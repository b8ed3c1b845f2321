#pragma once

#include <QByteArray>
#include <QString>

class QTextDocument;
class QTextDocumentFragment;

namespace kraeved {

// The document as RTF the way Windows rich-text controls write it:
//   {\rtf1\ansi\ansicpg1251\deff0\nouicompat\deflang1049{\fonttbl{\f0\fnil\fcharset204 Arial;}...}
// Every font is declared with \fcharset204, so Cyrillic is written as \'xx in Windows-1251 and
// other characters outside Windows-1251 as \uN?. Character formats (font, size, bold, italic,
// underline, strike-out, colours, super/subscript), paragraph formats (alignment, indents,
// spacing), line breaks, tabs, tables, PNG and JPEG pictures and hyperlinks are written;
// properties a run does not set come from the document's default font. Reading the result with
// readRtf gives back the same text and formats.
QByteArray writeRtf(const QTextDocument &doc);

// A selection as RTF (for the clipboard). source, when given, supplies the default font and
// the pictures the fragment refers to.
QByteArray writeRtf(const QTextDocumentFragment &fragment, const QTextDocument *source);

// Writes writeRtf(doc) to a file, replacing it or creating it. Throws kraeved::Error when the
// file cannot be written; a failed write leaves an existing file as it was.
void saveRtfFile(const QTextDocument &doc, const QString &path);

} // namespace kraeved
