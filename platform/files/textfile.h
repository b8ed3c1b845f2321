#pragma once

#include <QString>
#include <QStringList>

namespace kraeved {

// Windows-1251 text files, one item per line. Reading accepts CR LF, LF or CR as line ends;
// a last line without a line end counts as a line. Writing ends every line with CR LF.
// Both throw Error naming the file when it cannot be read or written. Reading takes only a
// regular file of at most readlimit::ListFileBytes (discfile.h); shownName names the file in
// messages (the file system path when empty).
QStringList readTextLines(const QString &filePath, const QString &shownName = {});
QStringList splitTextLines(const QByteArray &bytes);

class DiscPaths;
// Reads a list file of the disc by its disc path ("INI\THEME.INI"); throws Error naming the
// disc path when the file is missing or cannot be read.
QStringList readDiscTextLines(const DiscPaths &disc, const QString &discPath);

// Writes through a temporary file in the same folder that replaces the old file only when
// everything was written, so a crash or a full disk never leaves a torn file.
void writeTextLines(const QString &filePath, const QStringList &lines);

} // namespace kraeved
