#pragma once

#include <QString>
#include <QTextFormat>

namespace kraeved::rtf {

// RTF measures in twips (1/1440 inch); the documents lay out at 96 pixels per inch.
inline constexpr double TwipsPerPixel = 15.0;

// Properties of an image format that keep the picture as the file had it, so that the writer
// gives back the original PNG or JPEG bytes instead of a re-encoded picture.
inline constexpr int PictureDataProperty = QTextFormat::UserProperty + 0x52; // QByteArray
inline constexpr int PictureTypeProperty = QTextFormat::UserProperty + 0x53; // "png" or "jpeg"

// The character format of one RTF run. fontHalfPoints is the \fs value; colours are 0 for
// "automatic" or 0xFFRRGGBB; vertical is 1 for superscript, -1 for subscript; href is empty
// for text that is no hyperlink.
QTextCharFormat charFormatFor(const QString &family, int fontHalfPoints, bool bold, bool italic,
                              bool underline, bool strike, quint32 foreground, quint32 background,
                              int vertical, const QString &href);

} // namespace kraeved::rtf
