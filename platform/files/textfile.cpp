/*
 * Converts Windows-1251 list files to lines and back: both readers load the whole file, capped at
 * ListFileBytes, and share one splitter, while the writer builds all bytes in memory before a
 * single atomic write.
 */
#include "platform/files/textfile.h"

#include "platform/files/atomicfile.h"
#include "platform/files/cp1251.h"
#include "platform/files/discfile.h"
#include "platform/files/discpaths.h"
#include "platform/files/error.h"
#include "platform/files/readlimits.h"

namespace kraeved {

// Blank lines are kept, so positions hold: "a\r\n\r\nb" gives "a", "", "b".
QStringList splitTextLines(const QByteArray &bytes)
{
    QStringList lines;
    const char *p = bytes.constData();
    const qsizetype n = bytes.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char c = p[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.append(decodeCp1251(QByteArrayView(p + start, i - start)));
        // Steps over the LF of a CR LF pair, which would otherwise add an empty line.
        if (c == '\r' && i + 1 < n && p[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // After a final line end start equals n, so no extra empty line appears.
    if (start < n)
        lines.append(decodeCp1251(QByteArrayView(p + start, n - start)));
    return lines;
}

QStringList readTextLines(const QString &filePath, const QString &shownName)
{
    return splitTextLines(readDiscFile(filePath, readlimit::ListFileBytes, shownName));
}

QStringList readDiscTextLines(const DiscPaths &disc, const QString &discPath)
{
    if (!disc.exists(discPath))
        throw Error(QStringLiteral("Файл \"%1\" не найден.").arg(discPath));
    return splitTextLines(readDiscFile(disc, discPath, readlimit::ListFileBytes));
}

void writeTextLines(const QString &filePath, const QStringList &lines)
{
    QByteArray bytes;
    // An empty list gives an empty file, which reads back as no lines.
    for (const QString &line : lines) {
        bytes += encodeCp1251(line);
        bytes += "\r\n";
    }
    writeFileAtomically(filePath, bytes);
}

} // namespace kraeved
