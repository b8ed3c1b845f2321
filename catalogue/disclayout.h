#pragma once

#include <QByteArrayView>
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

// The section list of theme `theme` ("TT\RAZDEL.INI").
inline QString sectionListFile(int theme)
{
    return twoDigits(theme) + QStringLiteral("\\RAZDEL.INI");
}
// The files of a section folder "TT\SS\": its photo index and its picture.
inline QString sectionIndexName()
{
    return QStringLiteral("RAZDEL.IND");
}
inline QString sectionPictureName()
{
    return QStringLiteral("RAZDEL.JPG");
}

// The folder of book `book` ("TEXT\BB\"), its article list and its articles ("TEXT\BB\AA.RTF").
inline QString bookFolder(int book)
{
    return QStringLiteral("TEXT\\") + twoDigits(book) + u'\\';
}
inline QString articleListFile(int book)
{
    return bookFolder(book) + QStringLiteral("TITLE.INI");
}
inline QString articleFile(int book, int article)
{
    return bookFolder(book) + twoDigits(article) + QStringLiteral(".RTF");
}

// A section index (RAZDEL.IND) is a run of fixed records, one per old photograph: its name as
// a disc path ("TT\SS\NNNNNNS.JPG", 17 characters) and CR LF. A remainder shorter than a record
// is no record.
namespace sectionindex {

constexpr qsizetype RecordBytes = 19;
constexpr qsizetype NameBytes = 17;
constexpr qsizetype KindOffset = 12; // the S of the name

inline qsizetype recordCount(QByteArrayView bytes)
{
    return bytes.size() / RecordBytes;
}
inline qsizetype remainderBytes(QByteArrayView bytes)
{
    return bytes.size() % RecordBytes;
}

struct Record {
    QByteArrayView name; // the first 17 bytes, as they stand
    bool oldKind;        // the name's kind letter is S
    bool lineEnd;        // the record ends in CR LF
};

// Record r (0 <= r < recordCount(bytes)).
inline Record record(QByteArrayView bytes, qsizetype r)
{
    const QByteArrayView rec = bytes.sliced(r * RecordBytes, RecordBytes);
    return {rec.first(NameBytes), rec[KindOffset] == 'S',
            rec[NameBytes] == '\r' && rec[NameBytes + 1] == '\n'};
}

} // namespace sectionindex

} // namespace kraeved::disc
