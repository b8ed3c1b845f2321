// Disc images read through the disc's reading layer: each kind of image a Debian program writes
// reads exactly as the folder it was made from, and damaged images are refused with one message
// naming the image, without a hang.
#include "platform/files/discfile.h"
#include "platform/files/discimage.h"
#include "platform/files/discpaths.h"
#include "platform/files/error.h"
#include "platform/files/readlimits.h"
#include "platform/files/textfile.h"
#include "tools/mkdisc/discbuilder.h"
#include "tools/mkdisc/imagewriter.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <atomic>
#include <thread>

using namespace kraeved;
using mkdisc::IsoFlavour;

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Every file and folder under a folder, as disc paths in upper case ("TEXT\00\00.RTF").
QMap<QString, QString> discTree(const QString &root)
{
    QMap<QString, QString> tree; // disc path -> file system path (empty for a folder)
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString rel =
            QDir(root).relativeFilePath(it.filePath()).toUpper().replace(u'/', u'\\');
        tree.insert(rel, it.fileInfo().isDir() ? QString() : it.filePath());
    }
    return tree;
}

// The directory record of `name` in the root folder of a plain ISO image (no Joliet): its byte
// offset in the image, or -1.
qint64 rootRecord(const QByteArray &iso, const QByteArray &name)
{
    const auto *p = reinterpret_cast<const uchar *>(iso.constData());
    const qint64 pvd = 16 * 2048;
    const qint64 rootLba = qFromLittleEndian<quint32>(p + pvd + 156 + 2);
    const qint64 rootSize = qFromLittleEndian<quint32>(p + pvd + 156 + 10);
    for (qint64 at = rootLba * 2048; at < rootLba * 2048 + rootSize;) {
        const int len = p[at];
        if (len == 0) {
            at = (at / 2048 + 1) * 2048;
            continue;
        }
        const QByteArray recordName(iso.constData() + at + 33, p[at + 32]);
        if (recordName == name || recordName == name + ";1")
            return at;
        at += len;
    }
    return -1;
}

void setExtent(QByteArray &iso, qint64 record, quint32 lba)
{
    qToLittleEndian<quint32>(lba, iso.data() + record + 2);
    qToBigEndian<quint32>(lba, iso.data() + record + 6);
}

} // namespace

class TestDiscImage : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_folder;      // the fixture disc
    QString m_lowerFolder; // the same with every name in lower case
    QString m_plainIso;    // written from m_folder with plain level-1 names

    QString tempPath(const QString &name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    void initTestCase()
    {
        for (IsoFlavour f : {IsoFlavour::Joliet, IsoFlavour::RockRidge, IsoFlavour::Plain})
            if (!mkdisc::canWriteImage(f))
                QSKIP("xorriso and genisoimage are needed to write the images");
        m_folder = tempPath(QStringLiteral("disc"));
        DiscBuilder b(m_folder);
        b.minimalDisc();
        // A file larger than one read of the image layer, read in pieces below.
        QByteArray big(300 * 1024 + 17, '\0');
        for (qsizetype i = 0; i < big.size(); ++i)
            big[i] = char(i * 7 + i / 2048);
        b.file(u"MUSIC\\00.MP3", big);
        m_lowerFolder = tempPath(QStringLiteral("lower"));
        QVERIFY(QDir().mkpath(m_lowerFolder));
        for (auto [disc, fs] : discTree(m_folder).asKeyValueRange())
            if (!fs.isEmpty())
                DiscBuilder::writeFile(
                    QDir(m_lowerFolder).filePath(QString(disc).replace(u'\\', u'/')),
                    fileBytes(fs));
        DiscBuilder::lowerCaseNames(m_lowerFolder);
        m_plainIso = tempPath(QStringLiteral("plain.iso"));
        mkdisc::writeIsoImage(m_folder, m_plainIso, IsoFlavour::Plain);
    }

    // Every kind of image reads as its folder: the same names (whatever their letter case on
    // the image), kinds, sizes and bytes, a file read in pieces at any position, and the same
    // messages for a missing file and a folder in a file's place.
    void imageReadsAsItsFolder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("Joliet (xorriso)") << "joliet";
        QTest::newRow("Rock Ridge (genisoimage)") << "rockridge";
        QTest::newRow("plain level 1 with ;1") << "plain";
        QTest::newRow("lower-case Joliet names") << "lower";
        QTest::newRow("BIN/CUE, raw MODE1/2352") << "bincue";
        QTest::newRow("raw .bin without its cue") << "bin";
    }

    void imageReadsAsItsFolder()
    {
        QFETCH(QString, kind);
        QString image = tempPath(kind + QStringLiteral(".iso"));
        if (kind == u"joliet")
            mkdisc::writeIsoImage(m_folder, image, IsoFlavour::Joliet);
        else if (kind == u"rockridge")
            mkdisc::writeIsoImage(m_folder, image, IsoFlavour::RockRidge);
        else if (kind == u"plain")
            image = m_plainIso;
        else if (kind == u"lower")
            mkdisc::writeIsoImage(m_lowerFolder, image, IsoFlavour::Joliet);
        else {
            const QString bin = tempPath(kind + QStringLiteral(".bin"));
            const QString cue = tempPath(kind + QStringLiteral(".cue"));
            mkdisc::writeBinCue(m_plainIso, bin, cue);
            image = kind == u"bincue" ? cue : bin;
        }

        const DiscPaths disc(image);
        QVERIFY(disc.isImage());
        QVERIFY2(disc.failure().isEmpty(), qPrintable(disc.failure()));
        const QMap<QString, QString> tree = discTree(m_folder);
        for (auto [discPath, fs] : tree.asKeyValueRange()) {
            QVERIFY2(disc.exists(discPath), qPrintable(discPath));
            QCOMPARE(disc.isFolder(discPath), fs.isEmpty());
            if (fs.isEmpty()) {
                // The folder's names, in upper case, are those of the folder on disc.
                QStringList want;
                const QDir folder(QDir(m_folder).filePath(QString(discPath).replace(u'\\', u'/')));
                for (const QString &name :
                     folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
                    want << name.toUpper();
                QStringList got = disc.listing(discPath).keys();
                want.sort();
                got.sort();
                QCOMPARE(got, want);
                continue;
            }
            const QByteArray bytes = fileBytes(fs);
            QCOMPARE(disc.size(discPath), bytes.size());
            // The record's date is the file's, to the second (the lower-case image is made
            // of copies written later).
            const QDateTime written = QFileInfo(fs).lastModified();
            if (kind != u"lower")
                QCOMPARE(disc.modified(discPath),
                         written.addMSecs(-written.time().msec()).toTimeSpec(Qt::LocalTime));
            else
                QVERIFY(disc.modified(discPath).isValid());
            QCOMPARE(readDiscFile(disc, discPath, readlimit::PictureBytes), bytes);
            // Lower case asks the same.
            QCOMPARE(readDiscFileHead(disc, discPath.toLower(), 5), bytes.left(5));
        }
        // A long file read as the media library reads it: pieces at positions here and there.
        DiscFile song(disc, u"MUSIC\\00.MP3");
        const QByteArray whole = fileBytes(tree.value(QStringLiteral("MUSIC\\00.MP3")));
        QCOMPARE(song.size(), whole.size());
        for (qint64 pos :
             {qint64(0), qint64(2047), qint64(2048), qint64(100000), qint64(whole.size() - 5)}) {
            QVERIFY(song.seek(pos));
            QByteArray piece(70000, Qt::Uninitialized);
            piece.resize(song.readFully(piece.data(), piece.size()));
            QCOMPARE(piece, whole.mid(pos, 70000));
        }
        QVERIFY(song.seek(whole.size()));
        char c;
        QCOMPARE(song.read(&c, 1), 0);

        const auto messageOf = [&](const QString &discPath) {
            try {
                readDiscFile(disc, discPath, 100);
            } catch (const Error &e) {
                return e.message();
            }
            return QString();
        };
        QCOMPARE(messageOf(QStringLiteral("INI\\NOPE.INI")),
                 unreadableFileMessage(QStringLiteral("INI\\NOPE.INI"),
                                       QStringLiteral("файл не найден")));
        QCOMPARE(
            messageOf(QStringLiteral("INI")),
            unreadableFileMessage(QStringLiteral("INI"), QStringLiteral("это папка, а не файл")));
        QVERIFY(messageOf(QStringLiteral("INI\\KRAEVED.INF"))
                    .contains(QStringLiteral("слишком велик")));
        QVERIFY(!disc.exists(QStringLiteral("..\\disc\\INI")));
        QVERIFY(!disc.find(QStringLiteral("INI\\KRAEVED.INF")));
        try {
            disc.pathForWrite(QStringLiteral("INI\\KRAEVED.INF"));
            QFAIL("an image was written");
        } catch (const Error &e) {
            QCOMPARE(e.message(), readOnlyImageMessage());
        }
    }

    // The index builder reads one image from several threads at once.
    void threadsReadOneImageAtOnce()
    {
        const DiscPaths disc(m_plainIso);
        QVERIFY2(disc.failure().isEmpty(), qPrintable(disc.failure()));
        const QByteArray want = fileBytes(QDir(m_folder).filePath(QStringLiteral("MUSIC/00.MP3")));
        std::atomic<int> wrong{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&, t] {
                for (int round = 0; round < 10; ++round) {
                    const DiscPaths copy = disc; // copies share the open image
                    DiscFile f(copy, u"MUSIC\\00.MP3");
                    f.seek(t * 4099);
                    QByteArray got(50000, Qt::Uninitialized);
                    got.resize(f.readFully(got.data(), got.size()));
                    if (got != want.mid(t * 4099, 50000))
                        ++wrong;
                }
            });
        for (std::thread &t : threads)
            t.join();
        QCOMPARE(wrong.load(), 0);
    }

    // A damaged image, or a file that is no image at all, is refused as a whole: one message
    // naming the image and the reason, and every read of it fails with that message.
    void damagedImageIsRefused_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("reason");
        QTest::newRow("cut short") << "cut"
                                   << "обрезан";
        QTest::newRow("a file record past the end") << "past"
                                                    << "указывает за его конец";
        QTest::newRow("a folder pointing at the root") << "loop"
                                                       << "петля";
        QTest::newRow("a folder pointing at itself") << "self"
                                                     << "петля";
        QTest::newRow("random bytes") << "random"
                                      << "не образ";
        QTest::newRow("empty file") << "empty"
                                    << "не образ";
        QTest::newRow("a broken record length") << "record"
                                                << "повреждены";
    }

    void damagedImageIsRefused()
    {
        QFETCH(QString, damage);
        QFETCH(QString, reason);
        QByteArray iso = fileBytes(m_plainIso);
        QVERIFY(iso.size() > 40 * 2048);
        const qint64 ini = rootRecord(iso, "INI");
        const qint64 music = rootRecord(iso, "MUSIC");
        QVERIFY(ini > 0 && music > 0);
        const quint32 rootLba = qFromLittleEndian<quint32>(iso.constData() + 16 * 2048 + 156 + 2);
        // The song's record: the third of MUSIC's (after "." and "..").
        const qint64 musicLba = qFromLittleEndian<quint32>(iso.constData() + music + 2);
        qint64 song = musicLba * 2048;
        song += uchar(iso[song]);
        song += uchar(iso[song]);
        const qint64 songLba = qFromLittleEndian<quint32>(iso.constData() + song + 2);
        if (damage == u"cut") {
            iso.truncate(songLba * 2048 + 50 * 1024);
        } else if (damage == u"past") {
            setExtent(iso, song, 0x00FFFFFF);
        } else if (damage == u"loop") {
            setExtent(iso, music, rootLba);
        } else if (damage == u"self") {
            // MUSIC's file becomes a folder at MUSIC's own place.
            setExtent(iso, song, quint32(musicLba));
            iso[song + 25] = char(uchar(iso[song + 25]) | 0x02);
        } else if (damage == u"random") {
            iso.resize(200 * 1024);
            for (qsizetype i = 0; i < iso.size(); ++i)
                iso[i] = char((i * 2654435761u) >> 13);
        } else if (damage == u"empty") {
            iso.clear();
        } else if (damage == u"record") {
            iso[ini + 32] = char(200); // a name longer than its record
        }
        const QString image = tempPath(QStringLiteral("damaged-%1.iso").arg(damage));
        writeAll(image, iso);

        const DiscPaths disc(image);
        QVERIFY(disc.isImage());
        QVERIFY2(
            disc.failure().startsWith(QStringLiteral("Образ диска «%1» не читается: ").arg(image)),
            qPrintable(disc.failure()));
        QVERIFY2(disc.failure().contains(reason), qPrintable(disc.failure()));
        QVERIFY(!disc.exists(QStringLiteral("INI\\KRAEVED.INF")));
        QVERIFY(disc.listing(QString()).isEmpty());
        try {
            readDiscFile(disc, QStringLiteral("INI\\KRAEVED.INF"), 1000);
            QFAIL("a refused image was read");
        } catch (const Error &e) {
            QVERIFY2(e.message().contains(disc.failure()), qPrintable(e.message()));
        }
    }
};

QTEST_MAIN(TestDiscImage)
#include "tst_discimage.moc"
