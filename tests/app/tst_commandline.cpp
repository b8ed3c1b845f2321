// The program's command line, run as the built executable: help, version and refused options
// end at once with the documented exit codes and need no display.

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

// One table-driven test starts the program afresh for each row and compares its exit code and both
// output streams. An expected text that is empty demands an empty stream; a non-empty one need
// only occur somewhere in it.
class TestCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void answersAndExits_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << "--disc"
                                << "";
        QTest::newRow("-h after WIN") << QStringList{"WIN", "-h"} << 0 << "--maintainer"
                                      << "";
        // The expected text stops after "1.", so a new minor number does not break the row.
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
        // The folder serves as both KRAEVED_WINDIR and the working directory, so the emptiness
        // check at the end catches files left through either of them.
        QTemporaryDir win;
        QProcess p;
        // No display at all: these answers must not need one.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("QT_QPA_PLATFORM");
        env.insert("KRAEVED_WINDIR", win.path());
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(win.path());
        p.start(QStringLiteral(KRAEVED_PROGRAM), args);
        // False comes back both after 30 seconds without an end and when the program could not be
        // started at all.
        QVERIFY(p.waitForFinished(30000));
        const QString stdOut = QString::fromUtf8(p.readAllStandardOutput());
        const QString stdErr = QString::fromUtf8(p.readAllStandardError());
        // Checked before the exit code, which means nothing after a crash.
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QVERIFY2(p.exitCode() == code, qPrintable(stdErr));
        // An empty text needs its own branch: contains("") is true for every string and would let
        // unexpected output pass.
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
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
