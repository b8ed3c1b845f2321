// The demo disc: runs kraeved-mkdisc as a user would and checks that every file the program
// reads is there with the property the tests of the other parts rely on.

#include "tests/mkdisc/discchecks.h"

#include "platform/files/cp1251.h"
#include "tools/mkdisc/demodisc.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kraeved;
using discchecks::crlfLines;
using discchecks::readAll;

namespace {

// The path is joined from string literals at compile time, so KRAEVED_BINARY_DIR must be a quoted
// macro, and the test runs the generator of the same build tree.
const QString kGenerator = QStringLiteral(KRAEVED_BINARY_DIR "/tools/mkdisc/kraeved-mkdisc");

// Result of one generator run; output holds standard output and standard error together, decoded
// as UTF-8.
struct Run {
    int exitCode = -1;
    QString output;
};

// Runs the generator to its end and collects what it printed. A non-empty ffmpeg is passed on in
// KRAEVED_FFMPEG; otherwise the child just inherits this process's environment, including the
// KRAEVED_WINDIR that initTestCase sets.
Run runGenerator(const QStringList &arguments, const QString &ffmpeg = QString())
{
    QProcess process;
    if (!ffmpeg.isEmpty()) {
        // setProcessEnvironment replaces the whole environment, so the one extra variable is added
        // to a copy of the current one.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KRAEVED_FFMPEG"), ffmpeg);
        process.setProcessEnvironment(environment);
    }
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(kGenerator, arguments);
    // -1 switches off QProcess's default 30-second limit, which encoding the films could exceed.
    process.waitForFinished(-1);
    // A crash is reported as -1, so it cannot pass for one of the exit codes 0, 1 or 2 that the
    // tests expect.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

// Takes a snapshot of a folder tree as SHA-256 per file. Keys are relative to root, so snapshots
// of different temporary folders can be compared, and QMap keeps them sorted, so two keys() lists
// match exactly when the same files are present.
QMap<QString, QByteArray> checksums(const QString &root)
{
    QMap<QString, QByteArray> sums;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        sums.insert(QDir(root).relativeFilePath(path),
                    QCryptographicHash::hash(readAll(path), QCryptographicHash::Sha256));
    }
    return sums;
}

// Decodes a CP1251 text file into lines. A missing, empty or wrongly broken file gives a single
// marker line naming the path instead of an empty list, so callers can index the first or last
// line, and the check that then fails can show which file it was.
QStringList textLines(const QString &path)
{
    bool ok = false;
    const QList<QByteArray> raw = crlfLines(readAll(path), &ok);
    if (!ok)
        return {QStringLiteral("<not CR LF: %1>").arg(path)};
    QStringList lines;
    for (const QByteArray &line : raw)
        lines.append(decodeCp1251(line));
    return lines;
}

bool hasCyrillic(const QString &text)
{
    // Ё and ё lie outside the contiguous А-я block in Unicode, so they are listed separately. The
    // expression is static to be compiled only once.
    static const QRegularExpression cyrillic(QStringLiteral("[А-Яа-яЁё]"));
    return text.contains(cyrillic);
}

// The text of the last paragraph of RTF as the rich-text control writes it.
QString lastParagraph(QByteArray rtf)
{
    // Some files end with a NUL after the closing brace; it must go first, because the next step
    // cuts a fixed number of bytes from the end.
    if (rtf.endsWith('\0'))
        rtf.chop(1);
    // Cuts the final paragraph mark, closing brace and line break, 9 bytes, without comparing
    // them, so the caller must pass RTF that ends this way. With that mark gone, the search below
    // finds the break before the last paragraph.
    rtf.chop(QByteArray("\\par\r\n}\r\n").size());
    const qsizetype start = rtf.lastIndexOf("\\par\r\n");
    // The 6 is the length of the paragraph mark with its CR LF. If there is no earlier mark, the
    // whole remaining text is taken.
    const QByteArray body = rtf.mid(start < 0 ? 0 : start + 6);
    // Bytes are gathered first and decoded once at the end, since escaped and literal characters
    // are both CP1251.
    QByteArray bytes;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c != '\\') {
            bytes += c;
            continue;
        }
        const char next = i + 1 < body.size() ? body[i + 1] : '\0';
        if (next == '\'') {
            // Turns a hex escape into its byte: \'c0 gives 0xC0, which decodes to А. The step of 3
            // plus the loop's own increment passes all four characters.
            bytes += char(body.mid(i + 2, 2).toInt(nullptr, 16));
            i += 3;
        } else if (next == '\\' || next == '{' || next == '}') {
            bytes += next;
            ++i;
        } else {
            // A control word with its optional number and delimiting blank.
            ++i;
            // Formatting words add nothing to the text. In "\b0 Text" the letter and the digit are
            // skipped and i stops on the blank, which the loop's increment then swallows.
            while (i < body.size() && QChar::isLetter(uchar(body[i])))
                ++i;
            while (i < body.size() && (body[i] == '-' || QChar::isDigit(uchar(body[i]))))
                ++i;
            // Without a delimiting blank, i already stands on the next character. Stepping back
            // lets the loop's increment land on it, so in "\b\f0" the second backslash is still
            // seen as the start of a control word.
            if (i < body.size() && body[i] != ' ')
                --i;
        }
    }
    return decodeCp1251(bytes);
}

// What initTestCase found on the disc for one section. It comes from the files and not from the
// generator's tables, so the tests can hold the two against each other. theme and section are
// zero-based line positions in THEME.INI and RAZDEL.INI, and also the two-digit folder names.
struct SectionFacts {
    int theme = 0;
    int section = 0;
    QString title;
    bool index = false;
    bool picture = false;
    QList<int> numbers; // S files in the number range, ascending
    QList<int> strays;  // S files outside it
};

} // namespace

// Qt Test runs the private slots in declaration order, after initTestCase has filled the shared
// folders and members. The checks in between only read m_disc; the last slot removes its VIDEO
// folder, which iniFolder, films and others need, so new tests belong before it.
class TestDemoDisc : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void iniFolder();
    void themesAndSections();
    void sectionIndexFiles();
    void photographs();
    void descriptions();
    void library();
    void aboutTab();
    void songs();
    void films();
    void secondDiscHoldsOnlyVideo();
    void badCommandLines();
    // Runs the generator again over the same folder: keep it last.
    void filmsMovedToTheSecondDiscAndSameBytes();

private:
    // Maps a path written with backslashes, as on the disc, to a file below m_disc. The case of
    // letters is kept, so on a case-sensitive file system the generator must write the names
    // exactly as the tests spell them.
    QString disc(QStringView discPath) const
    {
        QString relative = discPath.toString();
        relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
        return QDir(m_disc.path()).filePath(relative);
    }
    // In theme order, then section order; themesAndSections walks the album table with one running
    // index and depends on this.
    QList<SectionFacts> m_sections;
    QTemporaryDir m_windir;
    QTemporaryDir m_disc;
    QTemporaryDir m_second;
    // Checksums of m_disc straight after the first run, the reference for the second disc and for
    // the repeated run.
    QMap<QString, QByteArray> m_firstRun;
};

// Generates both discs once and surveys the sections for the other tests. If a check fails here,
// Qt Test skips the remaining test functions, so none of them works on a half-written disc.
void TestDemoDisc::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_windir.isValid() && m_disc.isValid() && m_second.isValid());
    // Must come before the first run, because the generator receives the variable by inheriting
    // this process's environment.
    qputenv("KRAEVED_WINDIR", m_windir.path().toUtf8());
    QVERIFY2(QFileInfo(kGenerator).isExecutable(), qPrintable(kGenerator));

    const Run run = runGenerator({m_disc.path(), QStringLiteral("--second-disc"), m_second.path()});
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    m_firstRun = checksums(m_disc.path());

    const QStringList themes = textLines(disc(u"INI\\THEME.INI"));
    for (int t = 0; t < themes.size(); ++t) {
        // Two digits with a leading zero: theme 3 becomes "03".
        const QString tt = QStringLiteral("%1").arg(t, 2, 10, QLatin1Char('0'));
        const QStringList sections = textLines(disc(QString(tt + QStringLiteral("\\RAZDEL.INI"))));
        for (int s = 0; s < sections.size(); ++s) {
            SectionFacts facts;
            facts.theme = t;
            facts.section = s;
            facts.title = sections[s];
            const QString folder =
                disc(QStringLiteral("%1\\%2").arg(tt).arg(s, 2, 10, QLatin1Char('0')));
            facts.index = QFileInfo::exists(folder + QStringLiteral("/RAZDEL.IND"));
            facts.picture = QFileInfo::exists(folder + QStringLiteral("/RAZDEL.JPG"));
            const QStringList names =
                QDir(folder).entryList({QStringLiteral("??????S.JPG")}, QDir::Files, QDir::Name);
            for (const QString &name : names) {
                // Both bounds belong to the range. A name that is not a number converts to 0 and
                // so lands among the strays.
                const int number = name.left(6).toInt();
                (number >= 192000 && number <= 205100 ? facts.numbers : facts.strays)
                    .append(number);
            }
            m_sections.append(facts);
        }
    }
}

// Checks the two settings files, then the pictures and sounds beside them. In both text files the
// values stand at odd zero-based positions. The statistics in KRAEVED.INF are compared with a
// fresh count of the files, except the article count at position 17, which library checks.
void TestDemoDisc::iniFolder()
{
    const QStringList info = textLines(disc(u"INI\\KRAEVED.INF"));
    QVERIFY(info.size() >= 20);
    QCOMPARE(info[3], QStringLiteral("192000"));
    QCOMPARE(info[5], QStringLiteral("205100"));

    // The statistics lines state what the disc holds.
    int oldPhotos = 0;
    // Only numbers inside the range are counted, and N and P pictures only where the S picture
    // exists; strays are left out of the statistics.
    int newPhotos = 0;
    int plans = 0;
    for (const SectionFacts &s : std::as_const(m_sections)) {
        for (int number : s.numbers) {
            const QString base = disc(QStringLiteral("%1\\%2\\%3")
                                          .arg(s.theme, 2, 10, QLatin1Char('0'))
                                          .arg(s.section, 2, 10, QLatin1Char('0'))
                                          .arg(number));
            ++oldPhotos;
            // exists() adds 0 or 1.
            newPhotos += QFileInfo::exists(base + QStringLiteral("N.JPG"));
            plans += QFileInfo::exists(base + QStringLiteral("P.JPG"));
        }
    }
    QCOMPARE(info[9].toInt(), oldPhotos + newPhotos + plans);
    QCOMPARE(info[11].toInt(), oldPhotos);
    QCOMPARE(info[13].toInt(), newPhotos);
    QCOMPARE(info[15].toInt(), plans);
    // The figure counts titles, so the film whose AVI is absent is included.
    QCOMPARE(info[19].toInt(), textLines(disc(u"VIDEO\\FILMS.INI")).size());

    const QStringList settings = textLines(disc(u"INI\\KRAEVED.INI"));
    // 46 lines make 23 pairs, a Russian caption at each even position and its value at the
    // following odd one.
    QCOMPARE(settings.size(), 46);
    QCOMPARE(settings[1], QStringLiteral("2"));
    QCOMPARE(settings[13], QStringLiteral("S"));
    // Position 1 was compared above, and position 13 holds a letter; every other value must parse
    // as an integer.
    for (int line = 3; line <= 45; line += 2) {
        if (line != 13) {
            bool number = false;
            settings[line].toInt(&number);
            QVERIFY2(number,
                     qPrintable(QStringLiteral("line %1: %2").arg(line).arg(settings[line])));
        }
    }
    for (int line = 0; line <= 44; line += 2)
        QVERIFY2(hasCyrillic(settings[line]), qPrintable(settings[line]));

    for (const char16_t *picture : {u"INI\\RAZDEL.JPG", u"INI\\NONE.JPG"}) {
        // The picture is decoded in full, so a truncated or mislabelled file fails and not only a
        // missing one.
        QImageReader reader(disc(picture));
        QVERIFY2(!reader.read().isNull(), qPrintable(reader.fileName()));
    }
    for (const char16_t *sound : {u"INI\\CLICK.WAV", u"INI\\LIST.WAV"}) {
        const QByteArray wav = readAll(disc(sound));
        QVERIFY(wav.startsWith("RIFF") && wav.mid(8, 4) == "WAVE");
        // With the plain 44-byte WAV header, offset 40 holds the length of the sample data. It
        // must equal the rest of the file: 1044 bytes in all would need the value 1000. An extra
        // chunk before or after the samples would break this.
        QCOMPARE(discchecks::le32(wav, 40), quint32(wav.size() - 44));
        QVERIFY(wav.size() > 500);
    }
}

// Checks that the album offers each variety the other tests need, then that it matches the
// demoAlbum tables entry by entry.
void TestDemoDisc::themesAndSections()
{
    const QStringList themes = textLines(disc(u"INI\\THEME.INI"));
    QVERIFY(themes.size() >= 3);
    for (const QString &theme : themes)
        QVERIFY2(hasCyrillic(theme), qPrintable(theme));
    QVERIFY(m_sections.size() >= 8);

    // Each pair of flags records which of two cases occurred; a conditional picks the flag to set,
    // and both must be set at the end.
    bool withIndex = false, withoutIndex = false, withPicture = false, withoutPicture = false;
    bool moreThan14 = false, exactly14 = false;
    for (const SectionFacts &s : std::as_const(m_sections)) {
        QVERIFY2(hasCyrillic(s.title), qPrintable(s.title));
        (s.index ? withIndex : withoutIndex) = true;
        (s.picture ? withPicture : withoutPicture) = true;
        moreThan14 |= s.numbers.size() > 14;
        exactly14 |= s.numbers.size() == 14;
    }
    QVERIFY(withIndex && withoutIndex && withPicture && withoutPicture);
    QVERIFY(moreThan14);
    QVERIFY(exactly14);

    // The tables the other tests read describe what was written.
    const QList<mkdisc::DemoTheme> &album = mkdisc::demoAlbum();
    QCOMPARE(themes.size(), album.size());
    int i = 0;
    for (const mkdisc::DemoTheme &theme : album) {
        for (const mkdisc::DemoSection &section : theme.sections) {
            // m_sections and the nested loops run in the same order, so one index pairs them.
            const SectionFacts &s = m_sections.at(i++);
            QCOMPARE(s.title, QString::fromUtf8(section.title));
            QCOMPARE(s.index, section.index);
            QCOMPARE(s.picture, section.picture);
            QCOMPARE(s.numbers.size(), section.places.size());
            // Order counts here too: the strays were read in ascending order, so the table must
            // list them that way.
            QCOMPARE(s.strays, section.strays);
        }
    }
    // Catches sections that are on the disc but not in the table.
    QCOMPARE(i, m_sections.size());
}

// An index must list exactly the section's in-range photographs, in ascending order and without
// repeats. Sections without an index are only searched for one that has both range bounds and
// strays.
void TestDemoDisc::sectionIndexFiles()
{
    bool boundsScanned = false;
    for (const SectionFacts &s : std::as_const(m_sections)) {
        const QString folder = QStringLiteral("%1\\%2\\")
                                   .arg(s.theme, 2, 10, QLatin1Char('0'))
                                   .arg(s.section, 2, 10, QLatin1Char('0'));
        if (!s.index) {
            // A scanned section: what a scan of the range finds is the list.
            boundsScanned |=
                s.numbers.contains(192000) && s.numbers.contains(205100) && !s.strays.isEmpty();
            continue;
        }
        const QByteArray bytes = readAll(disc(QString(folder + QStringLiteral("RAZDEL.IND"))));
        // Each record has 19 bytes: 6 for the folder, 6 for the number, 5 for "S.JPG" and 2 for CR
        // LF, for example "01\04\192000S.JPG" and the line break.
        QCOMPARE(bytes.size() % 19, 0);
        QList<int> listed;
        for (qsizetype r = 0; r < bytes.size(); r += 19) {
            const QByteArray record = bytes.mid(r, 19);
            QVERIFY(record.endsWith("\r\n"));
            QCOMPARE(record.left(6), folder.toLatin1());
            QCOMPARE(record.mid(12, 7), QByteArray("S.JPG\r\n"));
            listed.append(record.mid(6, 6).toInt());
        }
        QCOMPARE(listed, s.numbers);
    }
    QVERIFY2(boundsScanned, "a scanned section holds the range bounds and numbers outside it");
}

// Compares each picture of the album table with its file, then requires that the set as a whole
// covers the sizes, shapes and combinations of kinds that the flags stand for.
void TestDemoDisc::photographs()
{
    bool exact600x400 = false, portrait = false, between = false, over = false;
    bool withN = false, withoutN = false, withP = false, withoutP = false, withI = false,
         withoutI = false;
    bool describedOld = false, undescribedOld = false, describedNew = false, undescribedNew = false;
    QSet<qint64> exactSizes;
    int files = 0;
    const QList<mkdisc::DemoTheme> &album = mkdisc::demoAlbum();
    for (int t = 0; t < album.size(); ++t) {
        for (int s = 0; s < album[t].sections.size(); ++s) {
            for (const mkdisc::DemoPlace &place : album[t].sections[s].places) {
                const QString base = disc(QStringLiteral("%1\\%2\\%3")
                                              .arg(t, 2, 10, QLatin1Char('0'))
                                              .arg(s, 2, 10, QLatin1Char('0'))
                                              .arg(place.number));
                for (char kind : {'S', 'N', 'P', 'I'}) {
                    const QString path = base + QChar(kind) + QStringLiteral(".JPG");
                    const bool listed = QByteArray(place.kinds).contains(kind);
                    // Works both ways: a listed kind must exist, and an unlisted one must not.
                    QCOMPARE(QFileInfo::exists(path), listed);
                    if (!listed)
                        continue;
                    QImageReader reader(path);
                    const QSize size = reader.size();
                    const QImage image = reader.read();
                    QVERIFY2(!image.isNull(), qPrintable(path + reader.errorString()));
                    // The size the reader announced before decoding must agree with the decoded
                    // image.
                    QCOMPARE(image.size(), size);
                    ++files;
                    const qint64 bytes = QFileInfo(path).size();
                    if (kind == 'I') {
                        QVERIFY(size.width() <= 120 && size.height() <= 80);
                        continue;
                    }
                    QCOMPARE(size, QSize(place.width, place.height));
                    // A byte size of zero in the table means that no exact size is demanded.
                    if (kind == 'S' && place.oldBytes)
                        QCOMPARE(bytes, place.oldBytes);
                    if (kind == 'N' && place.newBytes)
                        QCOMPARE(bytes, place.newBytes);
                    exactSizes.insert(bytes);
                    exact600x400 |= size == QSize(600, 400);
                    portrait |= size.height() > size.width();
                    // Files of exactly 300000 or 1000000 bytes set neither flag; those edges are
                    // checked through exactSizes.
                    between |= bytes > 300000 && bytes < 1000000;
                    over |= bytes > 1000000;
                }
                const QByteArray kinds(place.kinds);
                (kinds.contains('N') ? withN : withoutN) = true;
                (kinds.contains('P') ? withP : withoutP) = true;
                (kinds.contains('I') ? withI : withoutI) = true;
                const bool oldText = QFileInfo::exists(base + QStringLiteral("S.RTF"));
                (oldText ? describedOld : undescribedOld) = true;
                QCOMPARE(oldText, QByteArray(place.described).contains('S'));
                // A missing N.RTF counts as undescribed only when the N picture itself exists.
                if (kinds.contains('N'))
                    (QFileInfo::exists(base + QStringLiteral("N.RTF")) ? describedNew
                                                                       : undescribedNew) = true;
            }
        }
    }
    QVERIFY(files > 150);
    QVERIFY(exact600x400 && portrait && between && over);
    QVERIFY(withN && withoutN && withP && withoutP && withI && withoutI);
    QVERIFY(describedOld && undescribedOld && describedNew && undescribedNew);
    // Each limit needs one file exactly on it and one a single byte above, so code that confuses
    // "greater" with "greater or equal" can be told apart.
    for (qint64 limit : {300000, 300001, 1000000, 1000001})
        QVERIFY2(exactSizes.contains(limit), qPrintable(QString::number(limit)));
}

// Checks that S, N and P descriptions exist just where the table says so, and that each has the
// expected header, formatting and closing date.
void TestDemoDisc::descriptions()
{
    int checked = 0;
    int withNul = 0;
    const QList<mkdisc::DemoTheme> &album = mkdisc::demoAlbum();
    for (int t = 0; t < album.size(); ++t) {
        for (int s = 0; s < album[t].sections.size(); ++s) {
            for (const mkdisc::DemoPlace &place : album[t].sections[s].places) {
                for (char kind : {'S', 'N', 'P'}) {
                    const QString path = disc(QStringLiteral("%1\\%2\\%3%4.RTF")
                                                  .arg(t, 2, 10, QLatin1Char('0'))
                                                  .arg(s, 2, 10, QLatin1Char('0'))
                                                  .arg(place.number)
                                                  .arg(QChar(kind)));
                    QCOMPARE(QFileInfo::exists(path), QByteArray(place.described).contains(kind));
                    if (!QFileInfo::exists(path))
                        continue;
                    const QByteArray rtf = readAll(path);
                    QVERIFY(rtf.startsWith(
                        "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fnil"
                        "\\fcharset204 Arial;}}\r\n\\viewkind4\\uc1\\pard"));
                    // A hex escape must occur, which is how the Russian letters are written in
                    // this RTF.
                    QVERIFY(rtf.contains("\\'"));
                    QVERIFY(rtf.contains("\\b\\f0") && rtf.contains("\\b0"));
                    QVERIFY(rtf.count("\\par\r\n") >= 3);
                    if (kind == 'S')
                        QVERIFY(rtf.contains("\\i") && rtf.contains("\\i0"));
                    // The explicit length 4 keeps the NUL in the pattern; without it the array
                    // would end at the line break and match both kinds of file.
                    withNul += rtf.endsWith(QByteArray("}\r\n\0", 4));
                    QVERIFY(rtf.endsWith("}\r\n") || rtf.endsWith(QByteArray("}\r\n\0", 4)));
                    QCOMPARE(lastParagraph(rtf), mkdisc::demoDate(place, kind));
                    ++checked;
                }
            }
        }
    }
    QVERIFY(checked > 80);
    QVERIFY(withNul > 0);
}

// Walks the books and their articles. The position of a title gives the file name, so one absent
// article does not shift the numbers of those after it.
void TestDemoDisc::library()
{
    const QStringList books = textLines(disc(u"TEXT\\TEXT.INI"));
    QVERIFY(books.size() >= 3);
    QVERIFY2(books.last().at(0).isDigit(), "the book list ends with an icon line");
    int missing = 0;
    int plain = 0;
    int iconLines = 0;
    int articles = 0;
    // The last line of TEXT.INI is the icon line, not a book, so it is left out.
    for (int b = 0; b < books.size() - 1; ++b) {
        QVERIFY(hasCyrillic(books[b]));
        const QString bb = QStringLiteral("%1").arg(b, 2, 10, QLatin1Char('0'));
        QStringList titles =
            textLines(disc(QString(QStringLiteral("TEXT\\") + bb + QStringLiteral("\\TITLE.INI"))));
        QVERIFY(!titles.isEmpty());
        // The icon line is optional here and is recognised only by its leading digit, so a final
        // title in the demo data must not begin with one. It is removed before the titles are
        // counted.
        if (titles.last().at(0).isDigit()) {
            ++iconLines;
            titles.removeLast();
        }
        // Counted before the files are looked at, so the missing and the plain article are part of
        // the total in KRAEVED.INF.
        articles += titles.size();
        for (int a = 0; a < titles.size(); ++a) {
            const QString path =
                disc(QStringLiteral("TEXT\\%1\\%2.RTF").arg(bb).arg(a, 2, 10, QLatin1Char('0')));
            if (!QFileInfo::exists(path)) {
                ++missing;
                continue;
            }
            const QByteArray text = readAll(path);
            if (!text.startsWith("{\\rtf1")) {
                ++plain;
                continue;
            }
            // Several pages of the reading pane.
            QVERIFY2(text.count("\\par\r\n") >= 20 && text.size() > 8000, qPrintable(path));
            // The character after the letter is checked so that "\b0" or a longer control word
            // starting with b does not pass for bold being switched on.
            QVERIFY(text.contains("\\b\\") || text.contains("\\b "));
            QVERIFY(text.contains("\\i\\") || text.contains("\\i "));
        }
    }
    QCOMPARE(missing, 1);
    QCOMPARE(plain, 1);
    // Some books have an icon line and at least one has none; books.size() - 1 is the number of
    // books.
    QVERIFY(iconLines >= 2 && iconLines < books.size() - 1);
    QCOMPARE(textLines(disc(u"INI\\KRAEVED.INF"))[17].toInt(), articles);
}

// Each entry must have its main RTF. The side text (A.RTF) and the picture are optional, and both
// the presence and the absence of each must occur.
void TestDemoDisc::aboutTab()
{
    const QStringList entries = textLines(disc(u"ABOUT\\TITLE.INI"));
    QVERIFY(entries.size() >= 3);
    bool side = false, noSide = false, picture = false, noPicture = false;
    for (int i = 0; i < entries.size(); ++i) {
        const QString nn = QStringLiteral("ABOUT\\%1").arg(i, 2, 10, QLatin1Char('0'));
        QVERIFY(readAll(disc(QString(nn + QStringLiteral(".RTF"))))
                    .startsWith("{\\rtf1\\ansi\\ansicpg1251"));
        (QFileInfo::exists(disc(QString(nn + QStringLiteral("A.RTF")))) ? side : noSide) = true;
        const QString jpg = disc(QString(nn + QStringLiteral(".JPG")));
        (QFileInfo::exists(jpg) ? picture : noPicture) = true;
        if (QFileInfo::exists(jpg))
            QVERIFY(!QImage(jpg).isNull());
    }
    QVERIFY(side && noSide && picture && noPicture);
}

void TestDemoDisc::songs()
{
    const QStringList titles = textLines(disc(u"MUSIC\\MUSIC.INI"));
    QVERIFY(titles.size() >= 2);
    for (int i = 0; i < titles.size(); ++i) {
        const QByteArray mp3 =
            readAll(disc(QStringLiteral("MUSIC\\%1.MP3").arg(i, 2, 10, QLatin1Char('0'))));
        QVERIFY(mp3.startsWith("ID3"));
        QVERIFY(mp3.size() > 10000);
    }
}

// Reads the AVI headers directly and compares them with demoFilms. Exactly one title must lack its
// file; its position still counts, so i stays in step with the table.
void TestDemoDisc::films()
{
    const QStringList titles = textLines(disc(u"VIDEO\\FILMS.INI"));
    QVERIFY(titles.size() >= 3);
    bool ninetyThree = false;
    int missing = 0;
    for (int i = 0; i < titles.size(); ++i) {
        const QString path = disc(QStringLiteral("VIDEO\\%1.AVI").arg(i, 2, 10, QLatin1Char('0')));
        if (!QFileInfo::exists(path)) {
            ++missing;
            continue;
        }
        const discchecks::AviFacts avi = discchecks::aviFacts(readAll(path));
        QVERIFY(avi.riff);
        // 40000 microseconds a frame is 25 frames a second.
        QCOMPARE(avi.microSecPerFrame, quint32(40000));
        QCOMPARE(avi.videoHandler, QByteArray("DX50"));
        QCOMPARE(avi.videoCompression, QByteArray("DX50"));
        QCOMPARE(avi.audioFormat, quint16(0x55));
        QCOMPARE(avi.totalFrames, quint32(mkdisc::demoFilms().at(i).frames));
        // 2325 frames at 25 a second last 93 seconds.
        ninetyThree |= avi.totalFrames == 2325;
    }
    QVERIFY(ninetyThree);
    QCOMPARE(missing, 1);
}

void TestDemoDisc::secondDiscHoldsOnlyVideo()
{
    QCOMPARE(QDir(m_second.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"VIDEO"});
    const QMap<QString, QByteArray> second = checksums(m_second.path());
    QVERIFY(second.size() >= 3);
    // A file unknown to the first disc yields an empty value, which never equals a 32-byte hash,
    // so extra files fail as well.
    for (auto it = second.cbegin(); it != second.cend(); ++it)
        QCOMPARE(it.value(), m_firstRun.value(it.key()));
}

// Uses its own folder, so the shared discs stay untouched. Each refused run must leave it empty,
// which also lets the next run start from an empty folder.
void TestDemoDisc::badCommandLines()
{
    QTemporaryDir dir;
    // Moving the films needs a second disc, and none is named here.
    Run run = runGenerator({dir.path(), QStringLiteral("--films-on-second-disc")});
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.output.contains(QStringLiteral("второй диск")), qPrintable(run.output));
    QVERIFY(QDir(dir.path()).isEmpty());
    // No arguments at all gives exit code 2, distinct from the 1 of the other failures.
    run = runGenerator({});
    QCOMPARE(run.exitCode, 2);

    // Without ffmpeg nothing is written and the message says what is missing.
    run = runGenerator({dir.path()}, QStringLiteral("/nonexistent/ffmpeg"));
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.output.contains(QStringLiteral("ffmpeg")), qPrintable(run.output));
    QVERIFY(QDir(dir.path()).isEmpty());
}

// Repeats the run with the films sent to a fresh second folder. It shows that the generator clears
// its earlier VIDEO folder from the first disc and that its output, encoded media included, is the
// same from run to run.
void TestDemoDisc::filmsMovedToTheSecondDiscAndSameBytes()
{
    QTemporaryDir second;
    const Run run = runGenerator({m_disc.path(), QStringLiteral("--second-disc"), second.path(),
                                  QStringLiteral("--films-on-second-disc")});
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    QVERIFY(!QFileInfo::exists(disc(u"VIDEO")));

    // Everything else came out byte for byte as in the first run, songs included.
    QMap<QString, QByteArray> expected = m_firstRun;
    // keys() returns a separate list, so removing entries from expected does not disturb the loop.
    for (const QString &key : m_firstRun.keys()) {
        if (key.startsWith(QStringLiteral("VIDEO/")))
            expected.remove(key);
    }
    const QMap<QString, QByteArray> now = checksums(m_disc.path());
    // Comparing the key lists first catches missing and surplus files; the loop below then needs
    // to compare contents only.
    QCOMPARE(now.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QVERIFY2(now.value(it.key()) == it.value(), qPrintable(it.key()));

    // The films, encoded afresh, are the same bytes too.
    const QMap<QString, QByteArray> films = checksums(second.path());
    QCOMPARE(films.keys(), checksums(m_second.path()).keys());
    // The first run put the same films on m_disc, so their sums are found under the same VIDEO/
    // keys.
    for (auto it = films.cbegin(); it != films.cend(); ++it)
        QVERIFY2(it.value() == m_firstRun.value(it.key()), qPrintable(it.key()));
}

// Supplies main(). The moc output has to be included in this source because the Q_OBJECT class is
// declared here and not in a header.
QTEST_MAIN(TestDemoDisc)
#include "tst_demodisc.moc"
