// The demo disc written with every name in lower case, as a disc mounted from an ISO image
// shows it: the program finds every file by its upper-case disc path and fills every tab.
// Once in-process, and once as the real executable started on it.

#include "album/albumcursor.h"
#include "app/mainstage.h"
#include "platform/files/error.h"
#include "tests/support/stagerun.h"
#include "tools/mkdisc/demodisc.h"
#include "ui/mainwindow.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kraeved;
using kraeved::test::StageRun;

class TestLowerCaseDisc : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
        m_disc = m_dir.filePath(QStringLiteral("cdrom"));
        try {
            mkdisc::writeDemoDisc(m_disc, {.lowerCaseNames = true});
        } catch (const Error &e) {
            QSKIP(qPrintable(QStringLiteral("no demo disc: ") + e.message()));
        }
    }

    void everyNameIsLowerCase()
    {
        QVERIFY(QFileInfo::exists(m_disc + QStringLiteral("/ini/kraeved.inf")));
        QVERIFY(!QFileInfo::exists(m_disc + QStringLiteral("/INI")));
        int entries = 0;
        QDirIterator it(m_disc, QDir::AllEntries | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            ++entries;
            QVERIFY2(it.fileName() == it.fileName().toLower(), qPrintable(it.filePath()));
        }
        QVERIFY(entries > 100);
    }

    void programFillsEveryTab()
    {
        StageRun run(m_disc);
        QVERIFY(run.start());
        QVERIFY(run.loaded);
        for (const MessageRequest &m : std::as_const(run.messages))
            QVERIFY2(m.icon != QMessageBox::Critical, qPrintable(m.title + u' ' + m.text));
        MainWindow &f = run.stage().form1();

        QCOMPARE(f.contents.themeList->count(), int(mkdisc::demoAlbum().size()));
        QVERIFY(f.contents.sectionList->count() > 0);
        QCOMPARE(f.album.songList->count(), int(mkdisc::demoSongs().size()));
        QCOMPARE(f.cinema.filmList->count(), int(mkdisc::demoFilms().size()));

        // The album shows a photograph of the section, not the placeholder, with its description.
        QVERIFY(run.parts().cursor().hasPhoto());
        QVERIFY(f.album.photo->hasPicture());
        QVERIFY(f.album.photo->naturalSize().width() > 100);
        QVERIFY(!f.album.descriptionPane->toPlainText().trimmed().isEmpty());
        // The song and film lists were found and can be chosen from.
        QVERIFY(f.album.songList->isEnabled());
        QVERIFY(f.cinema.filmList->isEnabled());
        run.close();
    }

    void realProgramStartsOnIt()
    {
        QTemporaryDir win;
        const QString shot = win.filePath(QStringLiteral("album.png"));
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("KRAEVED_WINDIR", win.path());
        env.insert("KRAEVED_MPV_VO", "null");
        env.insert("KRAEVED_MPV_AO", "null");
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(m_disc);
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start(QStringLiteral(KRAEVED_PROGRAM),
                {QStringLiteral("WIN"), QStringLiteral("--screenshot"), shot,
                 QStringLiteral("--capture"), QStringLiteral("page2")});
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        // The album page with its photograph: far more than a blank window compresses to.
        QVERIFY(QFileInfo(shot).size() > 20000);
        QImage image(shot);
        QVERIFY(!image.isNull());
        QVERIFY(image.width() >= 792);
        // The run was counted and the settings written at close.
        QVERIFY(QFileInfo(win.filePath(QStringLiteral("KRAEVED.INI"))).size() > 0);
    }

private:
    QTemporaryDir m_dir;
    QString m_disc;
};

QTEST_MAIN(TestLowerCaseDisc)
#include "tst_lowercasedisc.moc"
