#pragma once

#include <QString>
#include <QStringLiteral>

namespace kraeved::disc {

// The disc's fixed paths, relative to the disc folder, as the disc writes them.
inline QString infoBaseFile() { return QStringLiteral("INI\\KRAEVED.INF"); }
inline QString defaultSettingsFile() { return QStringLiteral("INI\\KRAEVED.INI"); }
inline QString themeListFile() { return QStringLiteral("INI\\THEME.INI"); }
inline QString defaultSectionPicture() { return QStringLiteral("INI\\RAZDEL.JPG"); }
inline QString placeholderPicture() { return QStringLiteral("INI\\NONE.JPG"); }
inline QString clickSound() { return QStringLiteral("INI\\CLICK.WAV"); }
inline QString listSound() { return QStringLiteral("INI\\LIST.WAV"); }
inline QString bookListFile() { return QStringLiteral("TEXT\\TEXT.INI"); }
inline QString aboutListFile() { return QStringLiteral("ABOUT\\TITLE.INI"); }
inline QString songListFile() { return QStringLiteral("MUSIC\\MUSIC.INI"); }
inline QString filmListFile() { return QStringLiteral("VIDEO\\FILMS.INI"); }

// The name of the user's settings file in the system folder.
inline QString userSettingsName() { return QStringLiteral("KRAEVED.INI"); }

// A list position as the disc numbers its folders and files: below 10 a zero and the digit,
// from 10 on the first two digits of the decimal form (so each list reaches 100 items).
inline QString twoDigits(int index)
{
    if (index >= 0 && index < 10)
        return QStringLiteral("0") + QString::number(index);
    return QString::number(index).left(2);
}

} // namespace kraeved::disc
