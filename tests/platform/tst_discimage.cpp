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
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <atomic>
#include <memory>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

    // A CD image of the fixture disc in a folder of its own, made as `kind` says; returns the
    // file to open (the sheet, or the image itself).
    QString cdImage(const QString &kind)
    {
        using mkdisc::FrameKind;
        const QString dir = tempPath(kind);
        QDir().mkpath(dir + QStringLiteral("/bins"));
        const auto in = [&](const QString &name) { return dir + u'/' + name; };
        const auto sheet = [&](const QString &name, const QString &text) {
            writeAll(in(name), text.toUtf8());
            return in(name);
        };
        const QString cueTrack =
            QStringLiteral("FILE \"%1\" BINARY\r\n  TRACK 01 %2\r\n    INDEX 01 00:00:00\r\n");
        if (kind == u"cue-redump") {
            mkdisc::writeRawFrames(m_plainIso, in(QStringLiteral("Game (Track 1).bin")),
                                   FrameKind::Mode1Raw);
            return sheet(
                QStringLiteral("Game.cue"),
                cueTrack.arg(QStringLiteral("Game (Track 1).bin"), QStringLiteral("MODE1/2352")));
        }
        if (kind == u"cue-case") {
            mkdisc::writeRawFrames(m_plainIso, in(QStringLiteral("DISC.BIN")), FrameKind::Mode1Raw);
            return sheet(QStringLiteral("Disc.cue"),
                         cueTrack.arg(QStringLiteral("disc.bin"), QStringLiteral("MODE1/2352")));
        }
        if (kind == u"cue-folder") {
            mkdisc::writeRawFrames(m_plainIso, in(QStringLiteral("bins/rel.bin")),
                                   FrameKind::Mode1Raw);
            QDir().mkpath(in(QStringLiteral("cue")));
            return sheet(
                QStringLiteral("cue/disc.cue"),
                cueTrack.arg(QStringLiteral("../bins/rel.bin"), QStringLiteral("MODE1/2352")));
        }
        if (kind == u"cue-mixed") {
            mkdisc::writeRawFrames(m_plainIso, in(QStringLiteral("data.bin")), FrameKind::Mode1Raw);
            mkdisc::writeAudioFrames(in(QStringLiteral("song.bin")), 300);
            return sheet(QStringLiteral("mixed.cue"),
                         cueTrack.arg(QStringLiteral("data.bin"), QStringLiteral("MODE1/2352")) +
                             QStringLiteral("FILE \"song.bin\" BINARY\r\n  TRACK 02 AUDIO\r\n"
                                            "    PREGAP 00:02:00\r\n    INDEX 01 00:00:00\r\n"));
        }
        if (kind == u"cue-2048") {
            QFile::copy(m_plainIso, in(QStringLiteral("disc.iso")));
            return sheet(QStringLiteral("disc.cue"),
                         cueTrack.arg(QStringLiteral("disc.iso"), QStringLiteral("MODE1/2048")));
        }
        if (kind == u"cue-2336" || kind == u"cue-mode2") {
            const bool raw = kind == u"cue-mode2";
            mkdisc::writeRawFrames(m_plainIso, in(QStringLiteral("disc.bin")),
                                   raw ? FrameKind::Mode2Raw : FrameKind::Mode2);
            return sheet(
                QStringLiteral("disc.cue"),
                cueTrack.arg(QStringLiteral("disc.bin"),
                             raw ? QStringLiteral("MODE2/2352") : QStringLiteral("MODE2/2336")));
        }
        if (kind == u"cue-extra" || kind == u"cue-extra-relative" || kind == u"toc-extra") {
            // 750 sectors (10 seconds) of audio, then the data track: mastered for sector 750
            // (its records count from the disc's start), or an image made on its own.
            QString data = m_plainIso;
            if (kind != u"cue-extra-relative") {
                data = in(QStringLiteral("session.iso"));
                mkdisc::writeIsoImage(m_folder, data, IsoFlavour::Plain, QStringLiteral("KRAEVED"),
                                      {QStringLiteral("-C"), QStringLiteral("0,750")});
            }
            const QString bin = in(QStringLiteral("extra.bin"));
            mkdisc::writeAudioFrames(bin, 750);
            mkdisc::writeRawFrames(data, bin, FrameKind::Mode1Raw, 750, true);
            if (kind == u"toc-extra")
                return sheet(QStringLiteral("extra.toc"),
                             QStringLiteral("CD_ROM_XA\n\nTRACK AUDIO\nFILE \"extra.bin\" 0 "
                                            "00:10:00\n\nTRACK MODE1_RAW\nDATAFILE \"extra.bin\" "
                                            "#%1\n")
                                 .arg(750 * 2352));
            return sheet(QStringLiteral("extra.cue"),
                         QStringLiteral("FILE \"extra.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX "
                                        "01 00:00:00\n  TRACK 02 MODE1/2352\n    INDEX 01 "
                                        "00:10:00\n"));
        }
        if (kind.startsWith(u"raw-")) {
            const QString image =
                in(kind == u"raw-iso" ? QStringLiteral("raw.iso") : QStringLiteral("raw.bin"));
            mkdisc::writeRawFrames(m_plainIso, image,
                                   kind == u"raw-iso"     ? FrameKind::Mode1Raw
                                   : kind == u"raw-mode2" ? FrameKind::Mode2Raw
                                                          : FrameKind::Mode2);
            return image;
        }
        if (kind == u"toc-mode1") {
            QFile::copy(m_plainIso, in(QStringLiteral("data.iso")));
            return sheet(QStringLiteral("disc.toc"),
                         QStringLiteral("// written by hand\nCD_ROM\n\nTRACK MODE1\n"
                                        "DATAFILE \"data.iso\"\n"));
        }
        const QString nrg = in(QStringLiteral("disc.nrg"));
        mkdisc::writeNrg(m_plainIso, nrg,
                         kind == u"nrg-mode1"  ? FrameKind::Cooked
                         : kind == u"nrg-2336" ? FrameKind::Mode2
                                               : FrameKind::Mode2Raw);
        return nrg;
    }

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
        // A folder whose records fill several sectors, read as one piece from raw frames.
        for (int i = 0; i < 150; ++i)
            b.file(QStringLiteral("MANY\\F%1.TXT").arg(i, 3, 10, QLatin1Char('0')),
                   QByteArray::number(i));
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
        // CD images as rippers write them, each by a sheet or footer of our own writing.
        QTest::newRow("CUE naming a redump-style file") << "cue-redump";
        QTest::newRow("CUE naming its file in another case") << "cue-case";
        QTest::newRow("CUE naming a file in another folder") << "cue-folder";
        QTest::newRow("CUE with two FILE lines, data then audio") << "cue-mixed";
        QTest::newRow("CUE MODE1/2048 over an .iso") << "cue-2048";
        QTest::newRow("CUE MODE2/2336") << "cue-2336";
        QTest::newRow("CUE MODE2/2352") << "cue-mode2";
        QTest::newRow("CD-Extra CUE: audio, then data mastered at 750") << "cue-extra";
        QTest::newRow("CD-Extra CUE: data counted from its own track") << "cue-extra-relative";
        QTest::newRow("raw MODE1/2352 frames saved as .iso") << "raw-iso";
        QTest::newRow("raw MODE2/2352 frames without a CUE") << "raw-mode2";
        QTest::newRow("raw 2336-byte frames without a CUE") << "raw-2336";
        QTest::newRow("TOC MODE1, relative DATAFILE") << "toc-mode1";
        QTest::newRow("TOC audio, then MODE1_RAW mastered at 750") << "toc-extra";
        QTest::newRow("NRG mode 1") << "nrg-mode1";
        QTest::newRow("NRG mode 2 (2336)") << "nrg-2336";
        QTest::newRow("NRG raw MODE2/2352") << "nrg-mode2";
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
        else if (kind == u"bincue" || kind == u"bin") {
            const QString bin = tempPath(kind + QStringLiteral(".bin"));
            const QString cue = tempPath(kind + QStringLiteral(".cue"));
            mkdisc::writeBinCue(m_plainIso, bin, cue);
            image = kind == u"bincue" ? cue : bin;
        } else {
            image = cdImage(kind);
        }

        if (image.endsWith(QStringLiteral(".toc")) &&
            !QStandardPaths::findExecutable(QStringLiteral("cdrdao")).isEmpty()) {
            // The TOC file is one cdrdao itself reads.
            QProcess cdrdao;
            cdrdao.setWorkingDirectory(QFileInfo(image).path());
            cdrdao.start(QStringLiteral("cdrdao"), {QStringLiteral("show-toc"), image});
            QVERIFY(cdrdao.waitForFinished(20000));
            QVERIFY2(cdrdao.exitCode() == 0, cdrdao.readAllStandardError().constData());
        }
        // Opened from another folder: relative names are the sheet's, not the current folder's.
        const QString before = QDir::currentPath();
        QDir::setCurrent(QDir::rootPath());
        const DiscPaths disc(image);
        QDir::setCurrent(before);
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

    // What a sheet names, or the image itself, that is no regular file or not there: refused at
    // once with a message naming the image and the file at fault. Nothing waits on a pipe and
    // nothing reads a device.
    void notARegularFileIsRefusedAtOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason"); // "@" stands for the case's folder
        QTest::newRow("a FIFO as the image") << "fifo-image"
                                             << "это не обычный файл, а канал (FIFO)";
        QTest::newRow("a FIFO as the CUE sheet") << "fifo-cue"
                                                 << "это не обычный файл, а канал (FIFO)";
        QTest::newRow("a FIFO as the CUE's BIN")
            << "fifo-bin"
            << "файл данных «@/disc.bin» — не обычный файл, а канал (FIFO)";
        QTest::newRow("a FIFO as the TOC's DATAFILE")
            << "fifo-toc"
            << "файл данных «@/data.iso» — не обычный файл, а канал (FIFO)";
        QTest::newRow("a device as the TOC's DATAFILE")
            << "device-toc"
            << "файл данных «/dev/zero» — не обычный файл, а устройство";
        QTest::newRow("a link to a device as the CUE's BIN")
            << "device-link"
            << "файл данных «@/disc.bin» — не обычный файл, а устройство";
        QTest::newRow("a folder as the CUE's BIN")
            << "folder-bin"
            << "файл данных «@/disc.bin» — не обычный файл, а папка";
        QTest::newRow("an absolute DATAFILE is looked for beside the TOC")
            << "absolute-toc"
            << "файл данных «@/shadow» не найден";
        QTest::newRow("the CUE's file missing") << "missing-bin"
                                                << "файл данных «@/Disc (Track 1).bin» не найден";
        QTest::newRow("a CUE of audio tracks only") << "audio-cue"
                                                    << "на образе нет дорожки данных (только звук)";
        QTest::newRow("a CUE whose data track holds no file system")
            << "no-filesystem"
            << "в дорожке данных (файл данных «@/disc.bin») нет файловой системы ISO 9660";
    }

    void notARegularFileIsRefusedAtOnce()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        const QString dir = tempPath(QStringLiteral("refused-") + kind);
        QVERIFY(QDir().mkpath(dir));
        const auto in = [&](const QString &name) { return dir + u'/' + name; };
        const auto fifo = [&](const QString &name) {
            QCOMPARE(::mkfifo(QFile::encodeName(in(name)).constData(), 0600), 0);
        };
        const QString cue = QStringLiteral(
            "FILE \"disc.bin\" BINARY\n  TRACK 01 MODE1/2352\n    INDEX 01 00:00:00\n");
        QString image = in(QStringLiteral("disc.cue"));
        if (kind == u"fifo-image") {
            image = in(QStringLiteral("fifo.iso"));
            fifo(QStringLiteral("fifo.iso"));
        } else if (kind == u"fifo-cue") {
            fifo(QStringLiteral("disc.cue"));
        } else if (kind == u"fifo-bin") {
            fifo(QStringLiteral("disc.bin"));
            writeAll(image, cue.toUtf8());
        } else if (kind == u"fifo-toc" || kind == u"device-toc" || kind == u"absolute-toc") {
            image = in(QStringLiteral("disc.toc"));
            QString name = QStringLiteral("data.iso");
            if (kind == u"fifo-toc")
                fifo(name);
            else if (kind == u"device-toc")
                name = QStringLiteral("../../../../../../../../../../../../dev/zero");
            else
                name = QStringLiteral("/etc/shadow");
            writeAll(image,
                     QStringLiteral("CD_ROM\nTRACK MODE1\nDATAFILE \"%1\"\n").arg(name).toUtf8());
        } else if (kind == u"device-link") {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), in(QStringLiteral("disc.bin"))));
            writeAll(image, cue.toUtf8());
        } else if (kind == u"folder-bin") {
            QVERIFY(QDir().mkpath(in(QStringLiteral("disc.bin"))));
            writeAll(image, cue.toUtf8());
        } else if (kind == u"missing-bin") {
            writeAll(image,
                     QString(cue)
                         .replace(QStringLiteral("disc.bin"), QStringLiteral("Disc (Track 1).bin"))
                         .toUtf8());
        } else if (kind == u"no-filesystem") {
            writeAll(in(QStringLiteral("disc.bin")), QByteArray(100 * 2352, '\0'));
            writeAll(image, cue.toUtf8());
        } else if (kind == u"audio-cue") {
            mkdisc::writeAudioFrames(in(QStringLiteral("disc.bin")), 100);
            writeAll(image, QString(cue)
                                .replace(QStringLiteral("MODE1/2352"), QStringLiteral("AUDIO"))
                                .toUtf8());
        }

        // Opened on a thread of its own: a hang would be seen here, and the pipes then get a
        // writer so that the thread can end.
        auto done = std::make_shared<std::atomic<bool>>(false);
        QString failure;
        std::thread opening([&, done] {
            failure = DiscPaths(image).failure();
            done->store(true);
        });
        QTRY_VERIFY_WITH_TIMEOUT(done->load(), 10000);
        if (!done->load())
            for (const QString &name : QDir(dir).entryList(QDir::System))
                ::close(::open(QFile::encodeName(in(name)).constData(), O_RDWR | O_NONBLOCK));
        opening.join();
        QCOMPARE(failure, imageFailureMessage(image, QString(reason).replace(u'@', dir)));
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
        QTest::newRow("the root at sector 0") << "root0"
                                              << "корневой каталог указывает на служебную область";
        QTest::newRow("two folders at one place") << "shared"
                                                  << "каталоги «INI» и «MUSIC» записаны на одном "
                                                     "месте образа";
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
        } else if (damage == u"root0") {
            setExtent(iso, 16 * 2048 + 156, 0);
        } else if (damage == u"shared") {
            setExtent(iso, music, qFromLittleEndian<quint32>(iso.constData() + ini + 2));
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
