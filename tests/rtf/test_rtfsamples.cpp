// The reader over every shared sample written by other programs (word processors, rich-text
// controls, converters, damaged and hostile files): no crash, and the round trip through our
// writer gives back the same text and formats.

#include "platform/rtf/rtfreader.h"
#include "platform/rtf/rtfwriter.h"
#include "platform/rtf/textlines.h"
#include "tests/rtf/signature.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTextDocument>

using namespace kraeved;

class TestRtfSamples : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void samples_data();
    void samples();
};

void TestRtfSamples::samples_data()
{
    QTest::addColumn<QString>("path");
    const QDir dir(QDir::cleanPath(QStringLiteral(KRAEVED_SHARED_DIR "/rtf-samples")));
    // The shared samples live beside the project (../shared); a clone without them skips.
    if (!dir.exists())
        QSKIP(qPrintable(
            QStringLiteral("no shared RTF samples: the folder %1 is missing").arg(dir.path())));
    const QStringList files =
        dir.entryList({QStringLiteral("*.rtf"), QStringLiteral("*.RTF")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        QSKIP(qPrintable(QStringLiteral("no RTF samples in the folder %1").arg(dir.path())));
    for (const QString &name : files)
        QTest::newRow(qPrintable(name)) << dir.filePath(name);
}

void TestRtfSamples::samples()
{
    QFETCH(QString, path);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();

    QTextDocument doc;
    readRichOrPlain(data, doc);
    const QString text = documentPlainText(doc);
    // Whatever the file, the text never carries the document model's own marks.
    QVERIFY(!text.contains(QChar(0xFDD0)) && !text.contains(QChar(0xFDD1)));
    // The reading for the search index, without a document, gives the same text.
    QCOMPARE(readRichOrPlainText(data), text);

    const QByteArray rtf = writeRtf(doc);
    QVERIFY(isRtf(rtf));
    QTextDocument back;
    readRtf(rtf, back);
    QCOMPARE(documentPlainText(back), text);
    QCOMPARE(test::signature(back), test::signature(doc));
}

QTEST_MAIN(TestRtfSamples)
#include "test_rtfsamples.moc"
