/*
 * Keeps the information base as plain lines and interprets them only on access, so a short file or
 * a non-number raises Error in line() or integer(), not in readInfoBase.
 */
#include "catalogue/infobase.h"

#include "platform/files/error.h"
#include "platform/files/textfile.h"

namespace kraeved {

InfoBase readInfoBase(const DiscPaths &disc)
{
    InfoBase info;
    info.setLines(readDiscTextLines(disc, disc::infoBaseFile()));
    return info;
}

int parseDecimal(const QString &text, const QString &file, int line)
{
    bool ok = false;
    // Base 10 is explicit, so "010" reads as 10; a value too large for int clears ok too.
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw Error(QStringLiteral("\"%1\" не является целым числом (файл \"%2\", строка %3).")
                        .arg(text, file)
                        .arg(line));
    return value;
}

QString InfoBase::line(int i) const
{
    if (i < 0 || i >= m_lines.size())
        throw Error(QStringLiteral("В файле \"%1\" нет строки %2.").arg(m_source).arg(i));
    return m_lines[i];
}

int InfoBase::integer(int i) const
{
    return parseDecimal(line(i), m_source, i);
}

} // namespace kraeved
