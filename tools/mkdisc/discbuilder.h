#pragma once

#include "tools/mkdisc/media.h"
#include "tools/mkdisc/pictures.h"
#include "tools/mkdisc/richtext.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>

namespace kraeved {

namespace mkdisc {

// INI\KRAEVED.INF. Counts left empty are those of the photographs, articles and films this
// builder has written so far, so call it last when the counts should be true.
struct InfoBase {
    int rangeStart = 192000;
    int rangeEnd = 205100;
    QString updated = QStringLiteral("11.01.2006");
    std::optional<int> oldPhotos;
    std::optional<int> newPhotos;
    std::optional<int> plans;
    std::optional<int> documents;
    std::optional<int> films;
    int lineCount = 21;
    QMap<int, QString> lines; // any line replaced by its 0-based number, after all else
};

// One photograph of a place. photo() writes the same description for every kind it writes
// of S, N and P; call it once per kind for different ones.
struct Photo {
    QSize size{600, 400};  // picture of the S, N and P files
    qint64 fileBytes = 0;  // exact length of the S, N and P files; 0: as encoded
    QString place;         // drawn on the picture; default "Место №NNNNNN"
    QString year;          // drawn on the picture; default the date, else from the number
    QString description;   // paragraphs separated by '\n'; <b>, <i>, <u> runs
    QString date;          // the last line of the description file
    QSize thumbSize;       // the I file's size; default the picture fitted into 99x66
    qint64 thumbBytes = 0; // exact length of the I file; 0: as encoded
    int quality = 88;
    bool progressive = false;
    bool grayscale = false;
    bool trailingNul = false; // the description file ends with a zero byte after "}\r\n"
};

// Any picture: a section picture, an About picture, the INI pictures.
struct Picture {
    QSize size{270, 250};
    QString title;
    QString caption;
    char kind = 'R';
    int seed = 1;
    qint64 fileBytes = 0;
    int quality = 88;
    bool progressive = false;
};

struct AboutEntry {
    QStringList text; // ABOUT\NN.RTF, written when not empty
    QStringList side; // ABOUT\NNA.RTF, written when not empty
    bool picture = false;
    QSize pictureSize{800, 600};
};

struct Song {
    QString title;
    int seconds = 2;
    bool file = true; // false: listed in MUSIC.INI without its MP3
};

struct Film {
    QString title;
    int frames = 50;  // at 25 frames per second
    bool file = true; // false: listed in FILMS.INI without its AVI
    QSize frameSize{320, 240};
};

// What the builder has written so far (each file counted once).
struct Counts {
    int oldPhotos = 0;
    int newPhotos = 0;
    int plans = 0;
    int thumbnails = 0;
    int descriptions = 0;
    int articles = 0; // article titles listed
    int films = 0;    // film titles listed
};

} // namespace mkdisc

// Writes the files of a disc folder, one small call at a time, so that a test states only what
// it needs and the demo disc is made by the same code. Disc paths are written as the program
// reads them ("INI\KRAEVED.INF", backslashes); folders are created as needed and existing files
// are replaced. Text files are Windows-1251 with CR LF. Every failure throws Error naming the
// file. Pictures and text need a QGuiApplication (fonts); songs and films need ffmpeg.
class DiscBuilder {
public:
    using InfoBase = mkdisc::InfoBase;
    using Photo = mkdisc::Photo;
    using Picture = mkdisc::Picture;
    using AboutEntry = mkdisc::AboutEntry;
    using Song = mkdisc::Song;
    using Film = mkdisc::Film;
    using Counts = mkdisc::Counts;

    explicit DiscBuilder(QString root);

    const QString &root() const { return m_root; }
    // The file a disc path names under the root.
    QString filePath(QStringView discPath) const;
    const Counts &counts() const { return m_counts; }

    // The least a disc needs for the program to start and fill every tab without an error:
    // the INI folder, one theme with one section holding photograph 192005 (S only), one book
    // with one article, one About entry. No MUSIC and no VIDEO folder (so no ffmpeg is needed):
    // add songs() or films() when a test wants them, and call infoBase() again at the end when
    // its counts matter.
    void minimalDisc();

    // Any file.
    void file(QStringView discPath, const QByteArray &bytes);
    void textFile(QStringView discPath, const QStringList &lines);
    void richText(QStringView discPath, const QStringList &paragraphs,
                  const mkdisc::RtfStyle &style = {});
    void jpeg(QStringView discPath, const Picture &picture);
    void wav(QStringView discPath, const mkdisc::Tone &tone = {});
    void remove(QStringView discPath);
    void setFileTime(QStringView discPath, const QDateTime &modified);

    // The INI folder.
    void infoBase(const InfoBase &info = {});
    // INI\KRAEVED.INI: the default settings with `values` replacing lines by their number.
    void defaultSettings(const QMap<int, QString> &values = {}, int lineCount = 46);
    void themes(const QStringList &titles);
    void iniPictures(); // INI\RAZDEL.JPG and INI\NONE.JPG
    void iniSounds();   // INI\CLICK.WAV and INI\LIST.WAV

    // The album.
    void sections(int theme, const QStringList &titles);
    // Writes TT\SS\NNNNNNK.JPG for every letter of `kinds` (S, N, P, I) and, when the photo
    // has a description or a date, TT\SS\NNNNNNK.RTF for each of S, N and P among them.
    void photo(int theme, int section, int number, std::string_view kinds, const Photo &photo = {});
    // TT\SS\NNNNNNK.RTF: the paragraphs, then the date as the last line.
    void description(int theme, int section, int number, char kind, const QStringList &paragraphs,
                     const QString &date, const mkdisc::RtfStyle &style = {});
    // TT\SS\RAZDEL.IND: one 19-byte record per number, in the order given.
    void sectionIndex(int theme, int section, const QList<int> &numbers);
    void sectionPicture(int theme, int section, const Picture &picture = {});

    // The library.
    void books(const QStringList &titles, const QString &iconLine = {});
    void articles(int book, const QStringList &titles, const QString &iconLine = {});
    void article(int book, int article, const QStringList &paragraphs,
                 const mkdisc::RtfStyle &style = {});

    // The About tab.
    void aboutList(const QStringList &titles);
    void about(int entry, const AboutEntry &content);

    // Songs and films (need ffmpeg): the list file and the media files.
    void songs(const QList<Song> &songs);
    void films(const QList<Film> &films);

    // Names and lines, for tests that write files elsewhere (the user's settings file).
    static QString twoDigits(int n);
    static QString sectionFolder(int theme, int section);                    // "TT\SS\"
    static QString photoName(int theme, int section, int number, char kind); // "TT\SS\NNNNNNK.JPG"
    static QStringList defaultSettingsLines(const QMap<int, QString> &values = {},
                                            int lineCount = 46);
    static void writeTextFile(const QString &filePath, const QStringList &lines);
    static void writeFile(const QString &filePath, const QByteArray &bytes);
    // Renames every file and folder under `root` to its lower-case name, as a disc mounted
    // from an ISO 9660 image without extensions shows them. A lower-case name that exists
    // already is replaced.
    static void lowerCaseNames(const QString &root);

private:
    void countPhotoFile(const QString &discPath, char kind);

    QString m_root;
    Counts m_counts;
    QSet<QString> m_counted;
    QMap<int, int> m_articleTitles;
    QStringList m_aboutTitles;
};

} // namespace kraeved
