// The program's command line, run as the built executable: help, version and refused options
// end at once with the documented exit codes and need no display.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// Runs the executable named by KRAEVED_PROGRAM as a child process and checks its exit code, its
// output and what it leaves on disk. Each `_data` slot fills a table, and Qt Test calls the slot
// of the matching name once per row. The first pair covers answers read from stdout and stderr,
// the second covers discs that cannot be opened, read back from a message log. Every row gets
// fresh temporary folders, with KRAEVED_WINDIR pointing into them, so rows share no state.
class TestCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answersAndExits_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        // `out` and `err` are substrings to look for; an empty one demands that the stream stay
        // empty.
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << "--disc"
                                << "";
        QTest::newRow("-h after WIN") << QStringList{"WIN", "-h"} << 0 << "--maintainer"
                                      << "";
        QTest::newRow("--version") << QStringList{"--version"} << 0 << "kraeved 1."
                                   << "";
        QTest::newRow("unknown option: help on stderr") << QStringList{"--bogus"} << 2 << ""
                                                        << "--disc";
        QTest::newRow("unknown option of the main stage")
            << QStringList{"WIN", "--colour"} << 2 << ""
            << "--colour";
        QTest::newRow("--disc without its folder") << QStringList{"--disc"} << 2 << ""
                                                   << "--help";
        QTest::newRow("unknown capture") << QStringList{"WIN", "--capture", "page9"} << 2 << ""
                                         << "page9";
    }

    void answersAndExits()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QTemporaryDir win;
        QProcess p;
        // No display at all: these answers must not need one.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        // An inherited value such as "offscreen" would let a GUI start without a display and hide
        // the very dependency this test looks for.
        env.remove("QT_QPA_PLATFORM");
        env.insert("KRAEVED_WINDIR", win.path());
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(win.path());
        p.start(QStringLiteral(KRAEVED_PROGRAM), args);
        // False on a failed start as well as on a timeout, so the results below come from a
        // process that really ended.
        QVERIFY(p.waitForFinished(30000));
        const QString stdOut = QString::fromUtf8(p.readAllStandardOutput());
        const QString stdErr = QString::fromUtf8(p.readAllStandardError());
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == code, qPrintable(stdErr));
        // Every string contains the empty string, so `contains` alone would let unexpected output
        // pass.
        if (out.isEmpty())
            QCOMPARE(stdOut, QString());
        else
            QVERIFY2(stdOut.contains(out), qPrintable(stdOut));
        if (err.isEmpty())
            QCOMPARE(stdErr, QString());
        else
            QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
        // Nothing was started or copied.
        QVERIFY(QDir(win.path()).isEmpty());
    }

    // A disc that does not open, named on the command line: one message naming it and the
    // fault, exit 1, nothing remembered and nothing copied; a pipe is answered at once.
    void refusedDiscEndsWithOne_data()
    {
        QTest::addColumn<QStringList>("args"); // "@" stands for the case's folder
        QTest::addColumn<QString>("text");
        QTest::newRow("a refused image")
            << QStringList{"@/bad.iso"} << "Образ диска «@/bad.iso» не читается: это не образ";
        QTest::newRow("a refused image, main stage")
            << QStringList{"WIN", "--disc", "@/bad.iso"}
            << "Образ диска «@/bad.iso» не читается: это не образ";
        // Opening a FIFO for reading blocks while it has no writer, so a program that simply
        // opened it would hang until the time limit.
        QTest::newRow("a FIFO as the image")
            << QStringList{"@/fifo.iso"}
            << "Образ диска «@/fifo.iso» не читается: это не обычный файл, а канал (FIFO)";
        QTest::newRow("a folder named like an image")
            << QStringList{"--disc", "@/dir.iso"}
            << "Папка «@/dir.iso» — не диск энциклопедии: в ней нет файла \"INI\\KRAEVED.INF\"";
    }

    void refusedDiscEndsWithOne()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, text);
        QTemporaryDir dir;
        // A subfolder of its own, so that the fixtures and the log in `dir` don't count in the
        // check for copied files.
        const QString win = dir.filePath("win");
        QVERIFY(QDir().mkpath(win));
        {
            // The scope closes the file, which flushes its buffered bytes before the child reads
            // it.
            QFile bad(dir.filePath("bad.iso"));
            QVERIFY(bad.open(QIODevice::WriteOnly));
            bad.write(QByteArray(100 * 1024, 'x'));
        }
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("fifo.iso")).constData(), 0600), 0);
        QVERIFY(QDir().mkpath(dir.filePath("dir.iso")));
        // With the folder /tmp/t, "@/bad.iso" becomes "/tmp/t/bad.iso"; the expected text gets the
        // same replacement below.
        for (QString &a : args)
            a.replace(u'@', dir.path());
        const QString log = dir.filePath("messages.log");
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("KRAEVED_WINDIR", win);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(dir.path());
        // The log option is put in front for the child only; `args` keeps its own first element,
        // which the last check reads.
        p.start(QStringLiteral(KRAEVED_PROGRAM), QStringList{"--messages", log} + args);
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == 1, p.readAllStandardError().constData());
        QFile f(log);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Skipping empty parts drops the one after a final newline, so the size counts the lines
        // written.
        const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].contains(QString(text).replace(u'@', dir.path())), qPrintable(lines[0]));
        // Neither remembered nor copied.
        QVERIFY(!QFile::exists(win + "/DISCS.TXT"));
        // Rows starting with WIN may leave files here, but the DISCS.TXT check above still holds
        // for them.
        QVERIFY(QDir(win).entryList(QDir::Files).isEmpty() || args[0] == u"WIN");
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
