/*
 * Holds the settings as a list of text lines, where the position of a line gives its meaning, and
 * converts between those lines and a Settings value. A line the file lacks is taken from a second
 * SettingsFile reached through m_fallback, which must stay alive while it is set. Changes made by
 * setValues stay in memory until save writes the lines out.
 */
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
    // Only the file's own lines count here, not the fallback's, and a short file is refused before
    // its version is read. The version must be equal, so a higher number is refused too.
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
    // The file that has the line also parses it, so a bad number is reported with that file's name
    // and not this one's.
    if (!has(line) && m_fallback && m_fallback->has(line))
        return m_fallback->integer(line);
    return parseDecimal(text(line), has(line) ? m_source : QString(), line);
}

// Same lookup as integer with a 64-bit result: 3000000000 would not fit in a 32-bit int.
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

// Skips parseDecimal on purpose: a missing or unreadable default position quietly gives
// `otherwise`.
int SettingsFile::fallbackInteger(int line, int otherwise) const
{
    if (!m_fallback || !m_fallback->has(line))
        return otherwise;
    bool ok = false;
    const int v = m_fallback->m_lines[line].trimmed().toInt(&ok);
    return ok ? v : otherwise;
}

Settings SettingsFile::values() const
{
    const auto flag = [this](int line) { return integer(line) != 0; };
    Settings v;
    v.runCount = integer(RunCount);
    v.activePage = integer(ActivePage);
    v.theme = integer(Theme);
    v.section = integer(Section);
    v.photo = integer(Photo);
    // Only the first letter counts, and its case matters; any other text leaves the variant at its
    // initial value.
    const QString variant = text(Variant);
    if (variant.startsWith(u'N'))
        v.variant = PhotoKind::New;
    else if (variant.startsWith(u'P'))
        v.variant = PhotoKind::Plan;
    v.book = integer(Book);
    v.article = integer(Article);
    v.film = integer(Film);
    v.aboutEntry = integer(AboutEntry);
    v.eventSounds = flag(EventSounds);
    v.preview = flag(Preview);
    v.previewHints = flag(PreviewHints);
    v.blinkNew = flag(BlinkNew);
    v.blinkPlan = flag(BlinkPlan);
    v.continuousMusic = flag(ContinuousMusic);
    v.musicOrder = integer(MusicOrder);
    v.flashDescription = flag(FlashDescription);
    v.flashMode = integer(FlashMode);
    v.exports = integer(Exports);
    v.workingSeconds = wideInteger(WorkingSeconds);
    v.maximise = flag(Maximise);
    return v;
}

// Fills in the list positions only, so the options and counters in the result say nothing about
// the file.
Settings SettingsFile::fallbackValues() const
{
    const auto n = [this](int line) { return fallbackInteger(line, 0); };
    Settings v;
    v.activePage = n(ActivePage);
    v.theme = n(Theme);
    v.section = n(Section);
    v.photo = n(Photo);
    v.book = n(Book);
    v.article = n(Article);
    v.film = n(Film);
    v.aboutEntry = n(AboutEntry);
    return v;
}

void SettingsFile::setValues(const Settings &v)
{
    // A negative index means no choice: with 4 stored for the section and -1 passed in, the line
    // keeps 4.
    const auto choice = [this](int line, int index) {
        if (index >= 0)
            setInteger(line, index);
    };
    setInteger(RunCount, v.runCount);
    setInteger(ActivePage, v.activePage);
    choice(Theme, v.theme);
    choice(Section, v.section);
    choice(Photo, v.photo);
    // The kind's own value is the letter written. A thumbnail is stored as the old photograph,
    // since values has no reading for it.
    setText(Variant,
            QString(QChar(char16_t(v.variant == PhotoKind::Thumb ? PhotoKind::Old : v.variant))));
    choice(Book, v.book);
    choice(Article, v.article);
    choice(Film, v.film);
    choice(AboutEntry, v.aboutEntry);
    setInteger(EventSounds, v.eventSounds);
    setInteger(Preview, v.preview);
    setInteger(PreviewHints, v.previewHints);
    setInteger(BlinkNew, v.blinkNew);
    setInteger(BlinkPlan, v.blinkPlan);
    setInteger(ContinuousMusic, v.continuousMusic);
    setInteger(MusicOrder, v.musicOrder);
    setInteger(FlashDescription, v.flashDescription);
    setInteger(FlashMode, v.flashMode);
    setInteger(Exports, v.exports);
    setWideInteger(WorkingSeconds, v.workingSeconds);
    setInteger(Maximise, v.maximise);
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
    // The file gets at least LineCount lines, the missing ones from the fallback or empty; m_lines
    // itself is not changed.
    while (out.size() < LineCount)
        out.append(text(int(out.size())));
    writeTextLines(filePath, out);
}

} // namespace kraeved
