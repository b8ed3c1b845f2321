// Where the program finds its discs when no folder is given: the disc a chosen file names, the
// disc opened last and an image's second disc remembered in the system folder, and a disc with
// the film list found beside the first.
#include "platform/files/discchoice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kraeved;

namespace {

void touch(const QString &path, const QByteArray &bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestDiscChoice : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void chosenFileNamesItsDisc_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("disc");
        QTest::newRow("an image") << "one/disc1.iso"
                                  << "one/disc1.iso";
        QTest::newRow("the information base of a folder") << "folder/INI/KRAEVED.INF"
                                                          << "folder";
        QTest::newRow("in lower case") << "lower/ini/kraeved.inf"
                                       << "lower";
        QTest::newRow("a folder") << "folder"
                                  << "folder";
        QTest::newRow("nothing there") << "gone.iso"
                                       << "";
    }

    void chosenFileNamesItsDisc()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, disc);
        QTemporaryDir dir;
        touch(dir.filePath(QStringLiteral("one/disc1.iso")));
        touch(dir.filePath(QStringLiteral("folder/INI/KRAEVED.INF")));
        touch(dir.filePath(QStringLiteral("lower/ini/kraeved.inf")));
        QCOMPARE(discOfChoice(dir.filePath(chosen)),
                 disc.isEmpty() ? QString() : dir.filePath(disc));
    }

    // What was remembered comes back for the same first disc only, and not once it is gone.
    void choicesAreRemembered()
    {
        QTemporaryDir dir;
        const QString system = dir.filePath(QStringLiteral("system"));
        const QString first = dir.filePath(QStringLiteral("a/disc1.iso"));
        const QString other = dir.filePath(QStringLiteral("b/other.iso"));
        const QString second = dir.filePath(QStringLiteral("c/disc2.iso"));
        touch(first);
        touch(other);
        touch(second);
        QVERIFY(rememberedDisc(system).isEmpty());
        rememberDisc(system, first);
        rememberSecondDisc(system, first, second);
        QCOMPARE(rememberedDisc(system), first);
        QCOMPARE(rememberedSecondDisc(system, first), second);
        QVERIFY(rememberedSecondDisc(system, other).isEmpty());
        rememberDisc(system, other);
        QCOMPARE(rememberedDisc(system), other);
        QCOMPARE(rememberedSecondDisc(system, first), second);
        QVERIFY(QFile::remove(second));
        QVERIFY(rememberedSecondDisc(system, first).isEmpty());
    }

    // Beside the first disc: the disc that holds the marker, images before folders; never the
    // first disc itself, nor a file that is no image.
    void discBesideHoldsTheMarker()
    {
        QTemporaryDir dir;
        touch(dir.filePath(QStringLiteral("disc1/INI/KRAEVED.INF")));
        touch(dir.filePath(QStringLiteral("disc1/VIDEO/FILMS.INI")));
        touch(dir.filePath(QStringLiteral("notes.txt")));
        touch(dir.filePath(QStringLiteral("photos/VIDEO/README")));
        const QString films = dir.filePath(QStringLiteral("video/VIDEO/FILMS.INI"));
        touch(films);
        QCOMPARE(findDiscBeside(dir.filePath(QStringLiteral("disc1")), u"VIDEO\\FILMS.INI"),
                 dir.filePath(QStringLiteral("video")));
        QVERIFY(QFile::remove(films));
        QVERIFY(
            findDiscBeside(dir.filePath(QStringLiteral("disc1")), u"VIDEO\\FILMS.INI").isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDiscChoice)
#include "tst_discchoice.moc"
