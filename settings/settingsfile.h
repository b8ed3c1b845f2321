#pragma once

#include "catalogue/photoname.h"

#include <QString>
#include <QStringList>

namespace kraeved {

// The values of a settings file by name; the defaults are what a file of zeros holds. Only the
// settings file code (SettingsFile::values, setValues) knows on which line each one stands.
struct Settings {
    int runCount = 0; // the runs before this one
    int activePage = 0;
    // Where the user left the pages: list positions, -1 for a list left empty (which does not
    // write over the stored choice).
    int theme = 0;
    int section = 0;
    int photo = 0;
    PhotoKind variant = PhotoKind::Old;
    int book = 0;
    int article = 0;
    int film = 0;
    int aboutEntry = 0;
    bool eventSounds = false;
    bool preview = false;
    bool previewHints = false;
    bool blinkNew = false;
    bool blinkPlan = false;
    bool continuousMusic = false;
    int musicOrder = 0;
    bool flashDescription = false;
    int flashMode = 0;
    int exports = 0;
    qint64 workingSeconds = 0;
    bool maximise = false;
};

class DiscPaths;

// The settings line store: the lines of a 46-line settings file (values on odd lines, free
// text on even lines), kept whole so that lines the program does not use are written back
// unchanged.
class SettingsFile {
public:
    static constexpr int Version = 2;
    static constexpr int LineCount = 46;
    static constexpr int MinCompatibleLines = 20;

    // The meaning of each value line.
    enum Line {
        VersionLine = 1,
        RunCount = 3,
        ActivePage = 5,
        Theme = 7,
        Section = 9,
        Photo = 11,
        Variant = 13,
        Book = 15,
        Article = 17,
        Film = 19,
        AboutEntry = 21,
        EventSounds = 23,
        Preview = 25,
        PreviewHints = 27,
        BlinkNew = 29,
        BlinkPlan = 31,
        ContinuousMusic = 33,
        MusicOrder = 35,
        FlashDescription = 37,
        FlashMode = 39,
        Exports = 41,
        WorkingSeconds = 43,
        Maximise = 45,
    };

    SettingsFile() = default;
    SettingsFile(QStringList lines, QString source)
        : m_lines(std::move(lines)), m_source(std::move(source))
    {
    }

    // Reads a file (Windows-1251, any line ends); throws Error when it cannot be read.
    static SettingsFile load(const QString &filePath, const QString &shownName = {});
    // The disc's default settings file, by its disc path.
    static SettingsFile load(const DiscPaths &disc, const QString &discPath);

    // At least 20 lines and line 1 holding the version number.
    bool isCompatible() const;

    // Lines missing from a short file are taken from the fallback (the disc's defaults).
    void setFallback(const SettingsFile *fallback) { m_fallback = fallback; }

    int lineCount() const { return int(m_lines.size()); }
    const QStringList &lines() const { return m_lines; }
    const QString &source() const { return m_source; }

    // The text of a line; from the fallback when this file is too short; empty otherwise.
    QString text(int line) const;
    bool has(int line) const { return line >= 0 && line < m_lines.size(); }
    // The value of a line as a decimal integer; throws Error for a non-number.
    int integer(int line) const;
    // The same for a counter that may outgrow 32 bits.
    qint64 wideInteger(int line) const;
    // The value of a line from the fallback file, or `otherwise` without one.
    int fallbackInteger(int line, int otherwise) const;

    // Every value by name; throws Error, naming the file and the line, for a value that is not
    // a number.
    Settings values() const;
    // The fallback file's values, read leniently: 0 where it has no number (or there is no
    // fallback). What a stored list position beyond its list falls back to.
    Settings fallbackValues() const;
    // Writes every value to its line; a list position of -1 leaves the stored one.
    void setValues(const Settings &values);

    void setText(int line, const QString &value);
    void setInteger(int line, int value) { setText(line, QString::number(value)); }
    void setWideInteger(int line, qint64 value) { setText(line, QString::number(value)); }

    // Writes all lines (at least 46, short files completed from the fallback) through a
    // temporary file that replaces the old one only when it was written whole.
    void save(const QString &filePath) const;

private:
    QStringList m_lines;
    QString m_source;
    const SettingsFile *m_fallback = nullptr;
};

} // namespace kraeved
