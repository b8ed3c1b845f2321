#include "settings/settingsfile.h"

#include "catalogue/infobase.h"
#include "platform/files/textfile.h"

namespace kraeved {

SettingsFile SettingsFile::load(const QString &filePath, const QString &shownName)
{
    const QString shown = shownName.isEmpty() ? filePath : shownName;
    return SettingsFile(readTextLines(filePath, shown), shown);
}

SettingsFile SettingsFile::load(const DiscPaths &disc, const QString &discPath)
{
    return SettingsFile(readDiscTextLines(disc, discPath), discPath);
}

bool SettingsFile::isCompatible() const
{
    if (m_lines.size() < MinCompatibleLines)
        return false;
    bool ok = false;
    const int v = m_lines[VersionLine].trimmed().toInt(&ok);
    return ok && v == Version;
}

QString SettingsFile::text(int line) const
{
    if (has(line))
        return m_lines[line];
    if (m_fallback && m_fallback->has(line))
        return m_fallback->m_lines[line];
    return QString();
}

int SettingsFile::integer(int line) const
{
    if (!has(line) && m_fallback && m_fallback->has(line))
        return m_fallback->integer(line);
    return parseDecimal(text(line), has(line) ? m_source : QString(), line);
}

qint64 SettingsFile::wideInteger(int line) const
{
    if (!has(line) && m_fallback && m_fallback->has(line))
        return m_fallback->wideInteger(line);
    const QString value = text(line);
    bool ok = false;
    const qint64 v = value.trimmed().toLongLong(&ok, 10);
    if (!ok) // the same report as for every other number of the file
        return parseDecimal(value, has(line) ? m_source : QString(), line);
    return v;
}

int SettingsFile::fallbackInteger(int line, int otherwise) const
{
    if (!m_fallback || !m_fallback->has(line))
        return otherwise;
    bool ok = false;
    const int v = m_fallback->m_lines[line].trimmed().toInt(&ok);
    return ok ? v : otherwise;
}

void SettingsFile::setText(int line, const QString &value)
{
    if (line < 0)
        return;
    while (m_lines.size() <= line)
        m_lines.append(text(int(m_lines.size())));
    m_lines[line] = value;
}

void SettingsFile::save(const QString &filePath) const
{
    QStringList out = m_lines;
    while (out.size() < LineCount)
        out.append(text(int(out.size())));
    writeTextLines(filePath, out);
}

} // namespace kraeved
