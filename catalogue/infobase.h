#pragma once

#include "catalogue/disclayout.h"

#include <QString>
#include <QStringList>

namespace kraeved {

class DiscPaths;

// The disc's information base (INI\KRAEVED.INF): the photo number range and the disc maker's
// statements about the content, by 0-based line number.
class InfoBase {
public:
    // Until the file is read the range is the disc's usual one.
    static constexpr int DefaultRangeStart = 192000;
    static constexpr int DefaultRangeEnd = 205100;

    void setLines(QStringList lines) { m_lines = std::move(lines); }
    const QStringList &lines() const { return m_lines; }

    // Line i as text; throws Error when the file has no such line.
    QString line(int i) const;
    // Line i as a decimal integer; throws Error for a missing line or a non-number.
    int integer(int i) const;

    int rangeStart() const { return integer(3); }
    int rangeEnd() const { return integer(5); }
    QString updateDate() const { return line(7); }
    QString totalPhotos() const { return line(9); }
    int oldCount() const { return integer(11); }
    int newCount() const { return integer(13); }
    int planCount() const { return integer(15); }
    QString documentCount() const { return line(17); }
    QString filmCount() const { return line(19); }

    QString sourceName() const { return m_source; }
    void setSourceName(const QString &name) { m_source = name; }

private:
    QStringList m_lines;
    QString m_source = disc::infoBaseFile();
};

// Reads the disc's INI\KRAEVED.INF; throws Error when it cannot be read.
InfoBase readInfoBase(const DiscPaths &disc);

// A decimal integer as the settings and information files hold it (blanks around it allowed,
// an optional sign); throws Error naming the file and line otherwise.
int parseDecimal(const QString &text, const QString &file, int line);

} // namespace kraeved
