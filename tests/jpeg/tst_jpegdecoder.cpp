#include "platform/files/error.h"
#include "platform/jpeg/jpegdecoder.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>
#include <thread>

using namespace kraeved;

namespace {

const QString samplesDir = QStringLiteral(KRAEVED_SHARED_DIR "/jpeg-samples");

// The shared samples live beside the project (../shared). A clone without that folder skips
// the cases that read them, with this message, and runs the rest; empty when the folder is there.
QByteArray missingSamples()
{
    if (QDir(samplesDir).exists())
        return {};
    return QStringLiteral("no shared JPEG samples: the folder %1 is missing")
        .arg(QDir::cleanPath(samplesDir))
        .toUtf8();
}

// Every sample djpeg decodes with a warning, and what we make of it. Stray bytes before a
// marker are skipped without losing pixels (the picture decodes); a file cut short decodes as
// far as it goes (shown in part); every other warning means lost pixels (a data segment ends
// early, a progression lacks coefficients) and the picture is refused. The manifest shows only
// djpeg's first warning, so the full story of each file is written here.
const QHash<QString, bool> warnedSampleDecodes = {
    {"017-mjpeg-frame-no-dht.jpg", true}, // stray bytes before RST markers only
    {"021-broken-progressive-missing-dc.jpg", false},
    {"022-broken-partial-progressive.jpg", false}, // data segments end early
    {"029-broken-garbage-in-scan.jpg", true},      // stray bytes after complete intervals
    {"043-broken-truncated-22mp.jpg", true},       // cut short: shown in part
    {"044-broken-truncated-single-row.jpg", true}, // cut short: shown in part
    {"046-broken-gray-bad-sos.jpg", true},         // odd SOS fields, then cut short: in part
    {"056-broken-corrupt-10mp-photo.jpg", false},  // entropy data ends early, RST out of order
};

struct ManifestRow {
    QSize size;      // from the identify column; invalid when identify failed
    QString djpeg;   // the djpeg column
};

QHash<QString, ManifestRow> readManifest()
{
    QHash<QString, ManifestRow> rows;
    QFile f(samplesDir + "/MANIFEST.tsv");
    if (!f.open(QIODevice::ReadOnly))
        return rows;
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> cols = lines[i].split('\t');
        if (cols.size() < 8)
            continue;
        ManifestRow row;
        const QList<QByteArray> wh = cols[5].split('x');
        bool okW = false, okH = false;
        if (wh.size() == 2) {
            const int w = wh[0].toInt(&okW), h = wh[1].toInt(&okH);
            if (okW && okH)
                row.size = QSize(w, h);
        }
        row.djpeg = QString::fromUtf8(cols[7]);
        rows.insert(QString::fromUtf8(cols[0]), row);
    }
    return rows;
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A picture with detail in every block, so scaling and corruption show in the pixels.
QImage testPattern(QSize size, int seed)
{
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const int r = (x * 255) / std::max(1, size.width() - 1);
            const int g = (y * 255) / std::max(1, size.height() - 1);
            const int b = ((x / 7 + y / 5 + seed) % 3) * 120;
            line[x] = qRgb(r, g, b);
        }
    }
    return img;
}

QByteArray encodeJpeg(const QImage &img, bool progressive = false, int quality = 85)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    writer.write(img);
    return bytes;
}

// Rewrites the frame header's dimensions, walking the marker segments up to the SOF.
bool patchFrameSize(QByteArray &jpeg, int width, int height)
{
    qsizetype pos = 2;
    while (pos + 4 <= jpeg.size()) {
        if (uchar(jpeg[pos]) != 0xFF)
            return false;
        const uchar marker = uchar(jpeg[pos + 1]);
        const int length = (uchar(jpeg[pos + 2]) << 8) | uchar(jpeg[pos + 3]);
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8
            && marker != 0xCC) {
            jpeg[pos + 5] = char(height >> 8);
            jpeg[pos + 6] = char(height & 0xFF);
            jpeg[pos + 7] = char(width >> 8);
            jpeg[pos + 8] = char(width & 0xFF);
            return true;
        }
        pos += 2 + length;
    }
    return false;
}

// Runs a call that must fail and returns the message; empty when it did not throw.
template <typename F>
QString errorOf(F &&call)
{
    try {
        call();
    } catch (const Error &e) {
        return e.message().isEmpty() ? QStringLiteral("(empty message)") : e.message();
    }
    return {};
}

int maxChannelDifference(const QImage &a, const QImage &b)
{
    int worst = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *la = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            worst = std::max({worst, std::abs(qRed(la[x]) - qRed(lb[x])),
                              std::abs(qGreen(la[x]) - qGreen(lb[x])),
                              std::abs(qBlue(la[x]) - qBlue(lb[x]))});
        }
    }
    return worst;
}

} // namespace

class TestJpegDecoder : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString fixture(const QString &name, QSize size, bool progressive = false, int seed = 0)
    {
        const QString path = m_dir.filePath(name);
        if (!QFile::exists(path))
            writeAll(path, encodeJpeg(testPattern(size, seed), progressive));
        return path;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qputenv("KRAEVED_WINDIR", m_dir.filePath("win").toLocal8Bit());
        QStandardPaths::setTestModeEnabled(true);
    }

    // Every file of the shared sample folder: decodes where djpeg decodes it cleanly, to the
    // size identify reports, with the header's size agreeing; the rest raise kraeved::Error.
    // One decoder serves all rows, so each row also shows it recovers from the previous error.
    void samples_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<QSize>("size");
        if (const QByteArray missing = missingSamples(); !missing.isEmpty())
            QSKIP(missing.constData());
        const QHash<QString, ManifestRow> manifest = readManifest();
        QVERIFY(!manifest.isEmpty());
        const QStringList files = QDir(samplesDir).entryList({"*.jpg", "*.jpeg", "*.JPG"},
                                                             QDir::Files, QDir::Name);
        QVERIFY(files.size() >= manifest.size());
        for (const QString &file : files) {
            QVERIFY2(manifest.contains(file), qPrintable("not in MANIFEST.tsv: " + file));
            const ManifestRow &row = manifest[file];
            bool decodes;
            if (row.djpeg == "ok")
                decodes = true;
            else if (row.djpeg.startsWith("FAILS"))
                decodes = false;
            else {
                QVERIFY2(warnedSampleDecodes.contains(file),
                         qPrintable("classify the warning of " + file + ": " + row.djpeg));
                decodes = warnedSampleDecodes[file];
            }
            QTest::newRow(qPrintable(file)) << samplesDir + '/' + file << decodes << row.size;
        }
    }

    void samples()
    {
        QFETCH(QString, path);
        QFETCH(bool, decodes);
        QFETCH(QSize, size);
        JpegDecoder &decoder = JpegDecoder::forThisThread();
        const QByteArray bytes = readAll(path);
        const QString name = QFileInfo(path).fileName();

        if (!decodes) {
            const QString fromFile = errorOf([&] { decoder.decode(path); });
            QVERIFY2(fromFile.contains(path), qPrintable(fromFile));
            QVERIFY(!errorOf([&] { decoder.decode(bytes, name); }).isEmpty());
            QVERIFY(!errorOf([&] { decoder.decode(path, QSize(16, 16)); }).isEmpty());
            return;
        }

        QVERIFY(size.isValid());
        QCOMPARE(JpegDecoder::naturalSize(path), size);
        QCOMPARE(JpegDecoder::naturalSize(bytes, name), size);

        const DecodedPicture full = decoder.decode(path);
        QCOMPARE(full.image.size(), size);
        QCOMPARE(full.naturalSize, size);
        QCOMPARE(full.scaleEighths, 8);
        QCOMPARE(full.image.format(), QImage::Format_RGB32);
        const DecodedPicture fromBytes = decoder.decode(bytes, name);
        QVERIFY(fromBytes.image == full.image);

        // A reduced view: libjpeg's output must be what the rule promises.
        const QSize want(std::max(1, size.width() / 3), std::max(1, size.height() / 3));
        const DecodedPicture reduced = decoder.decode(path, want);
        const int m = JpegDecoder::scaleEighthsFor(size, want);
        QCOMPARE(reduced.scaleEighths, m);
        QCOMPARE(reduced.image.size(), JpegDecoder::scaledSize(size, m));
        QCOMPARE(reduced.naturalSize, size);
        QVERIFY(reduced.image.width() >= want.width() && reduced.image.height() >= want.height());
    }

    // Colour models against Qt's own JPEG reader (same libjpeg underneath): channel order,
    // grayscale expansion and the inverted-CMYK conversion must agree.
    void pixelsMatchQtReader_data()
    {
        QTest::addColumn<QString>("file");
        if (const QByteArray missing = missingSamples(); !missing.isEmpty())
            QSKIP(missing.constData());
        QTest::newRow("baseline 4:2:0") << "001-libjpeg-testorig-baseline-420.jpg";
        QTest::newRow("arithmetic") << "002-libjpeg-arithmetic-sequential.jpg";
        QTest::newRow("grayscale") << "005-tower-grayscale.jpg";
        QTest::newRow("progressive") << "006-progressive-11-scans.jpg";
        QTest::newRow("Adobe RGB components") << "008-adobe-rgb-no-ycc.jpg";
        QTest::newRow("YCCK") << "009-adobe-ycck-photoshop.jpg";
        QTest::newRow("CMYK") << "010-adobe-cmyk-32x32.jpg";
        QTest::newRow("CMYK subsampled") << "011-adobe-cmyk-subsampled.jpg";
        QTest::newRow("arithmetic progressive") << "047-mozilla-arithmetic-progressive-small.jpg";
    }

    void pixelsMatchQtReader()
    {
        QFETCH(QString, file);
        const QString path = samplesDir + '/' + file;
        QImageReader reader(path);
        reader.setAutoTransform(false);
        const QImage qt = reader.read().convertToFormat(QImage::Format_RGB32);
        QVERIFY2(!qt.isNull(), qPrintable(reader.errorString()));
        const QImage ours = JpegDecoder::forThisThread().decode(path).image;
        QCOMPARE(ours.size(), qt.size());
        // Qt truncates in its CMYK formula where we round: one step apart at most.
        QVERIFY2(maxChannelDifference(ours, qt) <= 1,
                 qPrintable(QString::number(maxChannelDifference(ours, qt))));
        if (file.contains("gray")) {
            for (int y = 0; y < ours.height(); ++y)
                for (int x = 0; x < ours.width(); ++x) {
                    const QRgb p = ours.pixel(x, y);
                    QVERIFY(qRed(p) == qGreen(p) && qGreen(p) == qBlue(p));
                }
        }
    }

    // The DCT scale rule, and libjpeg's real output at that scale for a fixture of the size.
    void scaleRule_data()
    {
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<QSize>("request");
        QTest::addColumn<int>("eighths");
        QTest::addColumn<QSize>("output");
        QTest::newRow("no request: full size") << QSize(800, 600) << QSize() << 8
                                               << QSize(800, 600);
        QTest::newRow("exact quarter: 2/8") << QSize(800, 600) << QSize(200, 150) << 2
                                            << QSize(200, 150);
        QTest::newRow("one pixel over a quarter: 3/8") << QSize(800, 600) << QSize(201, 150) << 3
                                                       << QSize(300, 225);
        QTest::newRow("exact eighth: 1/8") << QSize(800, 600) << QSize(100, 75) << 1
                                           << QSize(100, 75);
        QTest::newRow("height decides: 4/8") << QSize(800, 600) << QSize(100, 300) << 4
                                             << QSize(400, 300);
        QTest::newRow("7/8 is the last reduction") << QSize(800, 600) << QSize(700, 1) << 7
                                                   << QSize(700, 525);
        QTest::newRow("one pixel short of full: 8/8") << QSize(800, 600) << QSize(701, 1) << 8
                                                      << QSize(800, 600);
        QTest::newRow("same as natural") << QSize(800, 600) << QSize(800, 600) << 8
                                         << QSize(800, 600);
        QTest::newRow("larger than natural: never enlarged") << QSize(800, 600)
                                                             << QSize(1600, 1200) << 8
                                                             << QSize(800, 600);
        QTest::newRow("odd sides round up: 227x149 at 1/8") << QSize(227, 149) << QSize(29, 19)
                                                            << 1 << QSize(29, 19);
        QTest::newRow("odd sides: 30 wide needs 2/8") << QSize(227, 149) << QSize(30, 19) << 2
                                                      << QSize(57, 38);
        QTest::newRow("8 MP photo in a 1024x768 view: 3/8") << QSize(3264, 2448)
                                                           << QSize(1024, 768) << 3
                                                           << QSize(1224, 918);
        QTest::newRow("landscape stretched into a portrait box: 3/8")
            << QSize(3264, 2448) << QSize(600, 800) << 3 << QSize(1224, 918);
        QTest::newRow("landscape fitted inside that box asks 600x450: 2/8")
            << QSize(3264, 2448) << QSize(3264, 2448).scaled(600, 800, Qt::KeepAspectRatio) << 2
            << QSize(816, 612);
        QTest::newRow("width only") << QSize(3264, 2448) << QSize(500, 0) << 2 << QSize(816, 612);
        QTest::newRow("height only") << QSize(3264, 2448) << QSize(-1, 400) << 2
                                     << QSize(816, 612);
        QTest::newRow("1x1000 strip") << QSize(1, 1000) << QSize(1, 100) << 1 << QSize(1, 125);
        QTest::newRow("1x1 picture") << QSize(1, 1) << QSize(1, 1) << 1 << QSize(1, 1);
    }

    void scaleRule()
    {
        QFETCH(QSize, natural);
        QFETCH(QSize, request);
        QFETCH(int, eighths);
        QFETCH(QSize, output);
        QCOMPARE(JpegDecoder::scaleEighthsFor(natural, request), eighths);
        QCOMPARE(JpegDecoder::scaledSize(natural, eighths), output);

        const QString path = fixture(QStringLiteral("scale-%1x%2.jpg")
                                         .arg(natural.width())
                                         .arg(natural.height()),
                                     natural);
        const DecodedPicture pic = JpegDecoder::forThisThread().decode(path, request);
        QCOMPARE(pic.image.size(), output);
        QCOMPARE(pic.scaleEighths, eighths);
        QCOMPARE(pic.naturalSize, natural);
    }

    // A file cut short inside its header raises an error naming the file and the reason. Cut
    // after the header it decodes as far as it goes, the rest grey, marked partial, at every
    // scale (also when only the final marker is missing).
    void truncated_data()
    {
        QTest::addColumn<bool>("progressive");
        QTest::addColumn<double>("keep");
        QTest::addColumn<int>("dropBytes");
        QTest::addColumn<int>("outcome"); // 0 refused, 1 partial
        QTest::newRow("baseline, half") << false << 0.5 << 0 << 1;
        QTest::newRow("baseline, 95%") << false << 0.95 << 0 << 1;
        QTest::newRow("baseline, only EOI missing") << false << 1.0 << 2 << 1;
        QTest::newRow("baseline, inside the header") << false << 0.0 << 0 << 0;
        QTest::newRow("progressive, half") << true << 0.5 << 0 << 1;
        QTest::newRow("progressive, last scan cut") << true << 1.0 << 40 << 1;
        QTest::newRow("progressive, only EOI missing") << true << 1.0 << 2 << 1;
    }

    void truncated()
    {
        QFETCH(bool, progressive);
        QFETCH(double, keep);
        QFETCH(int, dropBytes);
        QFETCH(int, outcome);
        const QByteArray whole = encodeJpeg(testPattern(QSize(320, 240), 1), progressive);
        QVERIFY(whole.endsWith("\xFF\xD9"));
        qsizetype size = keep == 0.0 ? 100 : qsizetype(whole.size() * keep) - dropBytes;
        const QString path =
            m_dir.filePath(QStringLiteral("cut-%1-%2.jpg").arg(progressive).arg(size));
        QVERIFY(writeAll(path, whole.left(size)));

        JpegDecoder decoder;
        if (outcome == 0) {
            const QString message = errorOf([&] { decoder.decode(path); });
            QVERIFY2(message.contains(path), qPrintable(message));
            QVERIFY2(message.contains("обрывается"), qPrintable(message));
            QVERIFY(!errorOf([&] { decoder.decode(path, QSize(40, 30)); }).isEmpty());
        } else {
            const DecodedPicture full = decoder.decode(path);
            QCOMPARE(full.image.size(), QSize(320, 240));
            QVERIFY(full.partial);
            const DecodedPicture reduced =
                decoder.decode(whole.left(size), "cut.jpg", QSize(40, 30));
            QCOMPARE(reduced.image.size(), QSize(40, 30));
            QVERIFY(reduced.partial);
            if (!progressive && keep == 0.5) {
                // The bottom row lies past the cut: the grey libjpeg fills in.
                const QRgb bottom = full.image.pixel(160, 239);
                QVERIFY(qAbs(qRed(bottom) - 128) <= 2 && qAbs(qGreen(bottom) - 128) <= 2 &&
                        qAbs(qBlue(bottom) - 128) <= 2);
            }
        }
        // The same decoder then decodes the whole file.
        QVERIFY(writeAll(path, whole));
        const DecodedPicture again = decoder.decode(path);
        QCOMPARE(again.image.size(), QSize(320, 240));
        QVERIFY(!again.partial);
    }

    void garbage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QByteArray noise(4096, '\0');
        QRandomGenerator rng(42);
        for (char &c : noise)
            c = char(rng.bounded(256));
        noise[0] = 'x';
        QTest::newRow("random bytes") << noise << "это не файл JPEG";
        QTest::newRow("empty file") << QByteArray() << "файл пуст";
        QTest::newRow("text") << QByteArray("hello, world\n") << "это не файл JPEG";
        QTest::newRow("SOI then random bytes") << QByteArray("\xFF\xD8", 2) + noise << "";
        QTest::newRow("SOI and EOI only") << QByteArray("\xFF\xD8\xFF\xD9", 4) << "";
    }

    void garbage()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const QString path = m_dir.filePath(QStringLiteral("garbage.jpg"));
        QVERIFY(writeAll(path, bytes));
        JpegDecoder &decoder = JpegDecoder::forThisThread();
        const QString message = errorOf([&] { decoder.decode(path); });
        QVERIFY2(message.contains(path) && message.contains(reason), qPrintable(message));
        QVERIFY(!errorOf([&] { JpegDecoder::naturalSize(path); }).isEmpty());
        QVERIFY(!errorOf([&] { decoder.decode(bytes, "garbage.jpg"); }).isEmpty());
    }

    // Damaged bytes anywhere in a small baseline and a progressive file: each decode either
    // succeeds at the right size or raises kraeved::Error; nothing crashes or hangs.
    void corruptedBytesNeverCrash()
    {
        JpegDecoder decoder;
        QRandomGenerator rng(2024);
        for (bool progressive : {false, true}) {
            const QByteArray good = encodeJpeg(testPattern(QSize(64, 48), 2), progressive);
            int failures = 0;
            for (int round = 0; round < 300; ++round) {
                QByteArray bad = good;
                const int flips = 1 + int(rng.bounded(4));
                for (int i = 0; i < flips; ++i)
                    bad[rng.bounded(int(bad.size()))] = char(rng.bounded(256));
                try {
                    const DecodedPicture pic = decoder.decode(bad, "bad.jpg", QSize(17, 13));
                    QVERIFY(!pic.image.isNull());
                    QCOMPARE(pic.image.size(),
                             JpegDecoder::scaledSize(pic.naturalSize, pic.scaleEighths));
                } catch (const Error &) {
                    ++failures;
                }
            }
            QVERIFY(failures > 0); // the damage was noticed at least sometimes
        }
    }

    // A frame header claiming a huge picture is refused from the header, before any pixel
    // buffer is taken; sizes within the limits are accepted by the header check.
    void dimensionLimits_data()
    {
        QTest::addColumn<QSize>("claimed");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("65000x65000 bomb") << QSize(65000, 65000) << false;
        QTest::newRow("side over 30000") << QSize(30001, 8) << false;
        QTest::newRow("108 MP") << QSize(12000, 9000) << false;
        QTest::newRow("30000 wide strip") << QSize(30000, 8) << true;
        QTest::newRow("exactly 100 MP") << QSize(10000, 10000) << true;
    }

    void dimensionLimits()
    {
        QFETCH(QSize, claimed);
        QFETCH(bool, accepted);
        QByteArray bytes = encodeJpeg(testPattern(QSize(16, 16), 3));
        QVERIFY(patchFrameSize(bytes, claimed.width(), claimed.height()));
        const QString path = m_dir.filePath(QStringLiteral("claims-%1x%2.jpg")
                                                .arg(claimed.width())
                                                .arg(claimed.height()));
        QVERIFY(writeAll(path, bytes));

        if (accepted) {
            QCOMPARE(JpegDecoder::naturalSize(path), claimed);
            return;
        }
        const JpegBufferStats before = JpegDecoder::bufferStats();
        const QString header = errorOf([&] { JpegDecoder::naturalSize(path); });
        QVERIFY2(header.contains(path) && header.contains("слишком велик"), qPrintable(header));
        const QString decode = errorOf([&] { JpegDecoder::forThisThread().decode(path); });
        QVERIFY2(decode.contains(path) && decode.contains("слишком велик"), qPrintable(decode));
        QVERIFY(!errorOf([&] { JpegDecoder::forThisThread().decode(bytes, "x.jpg", {64, 64}); })
                     .isEmpty());
        const JpegBufferStats after = JpegDecoder::bufferStats();
        QCOMPARE(after.allocations, before.allocations);
        QCOMPARE(after.reuses, before.reuses);
        QCOMPARE(after.outstanding, before.outstanding);
    }

    // Pixel buffers go back to the pool only when the image is gone: a held image never
    // changes under a later decode, and a decode into a reused buffer gives the same pixels.
    void reusedBuffers()
    {
        const QString a = fixture("reuse-a.jpg", QSize(640, 480), false, 4);
        const QString b = fixture("reuse-b.jpg", QSize(600, 470), true, 5);
        JpegDecoder decoder;

        DecodedPicture first = decoder.decode(a);
        const QImage expectedA = first.image.copy();
        DecodedPicture second = decoder.decode(b);
        const QImage expectedB = second.image.copy();
        QVERIFY(first.image.constBits() != second.image.constBits());
        QVERIFY(first.image == expectedA);

        const JpegBufferStats held = JpegDecoder::bufferStats();
        first = {};
        second = {};
        QCOMPARE(JpegDecoder::bufferStats().outstanding, held.outstanding - 2);

        for (int round = 0; round < 3; ++round) {
            const DecodedPicture againB = decoder.decode(b);
            QVERIFY(againB.image == expectedB);
            const DecodedPicture againA = decoder.decode(a);
            QVERIFY(againA.image == expectedA);
        }
        const JpegBufferStats after = JpegDecoder::bufferStats();
        QCOMPARE(after.allocations, held.allocations);
        QCOMPARE(after.reuses, held.reuses + 6);

        // Writing into a returned image changes nothing for the next decode of the buffer.
        DecodedPicture scribbled = decoder.decode(a);
        const uchar *pooled = scribbled.image.constBits();
        scribbled.image.fill(Qt::red);
        QCOMPARE(scribbled.image.constBits(), pooled); // written in place, not detached
        scribbled = {};
        QVERIFY(decoder.decode(a).image == expectedA);

        // A scaled decode into a reused, larger and dirty buffer gives the pixels a fresh
        // buffer gets.
        JpegDecoder::setBufferRetainLimit(0);
        const QImage freshSmall = decoder.decode(a, QSize(320, 240)).image.copy();
        JpegDecoder::setBufferRetainLimit(JpegDecoder::DefaultBufferRetainLimit);
        decoder.decode(a).image.fill(Qt::blue);
        const JpegBufferStats dirty = JpegDecoder::bufferStats();
        const DecodedPicture small = decoder.decode(a, QSize(320, 240));
        QCOMPARE(JpegDecoder::bufferStats().reuses, dirty.reuses + 1);
        QCOMPARE(small.image.size(), QSize(320, 240));
        QVERIFY(small.image == freshSmall);
    }

    // The image outlives its decoder and may be dropped on another thread.
    void imageOutlivesDecoder()
    {
        const QString a = fixture("reuse-a.jpg", QSize(640, 480), false, 4);
        QImage image;
        {
            JpegDecoder decoder;
            image = decoder.decode(a).image;
        }
        QVERIFY(image == JpegDecoder::forThisThread().decode(a).image);
        const qint64 outstanding = JpegDecoder::bufferStats().outstanding;
        std::thread([img = std::move(image)]() mutable { img = QImage(); }).join();
        QCOMPARE(JpegDecoder::bufferStats().outstanding, outstanding - 1);
    }

    void missingFile()
    {
        const QString path = m_dir.filePath("no-such-picture.jpg");
        const QString decode = errorOf([&] { JpegDecoder::forThisThread().decode(path); });
        QVERIFY2(decode.contains(path) && decode.contains("не найден"), qPrintable(decode));
        const QString header = errorOf([&] { JpegDecoder::naturalSize(path); });
        QVERIFY2(header.contains(path) && header.contains("не найден"), qPrintable(header));
    }
};

QTEST_GUILESS_MAIN(TestJpegDecoder)
#include "tst_jpegdecoder.moc"
