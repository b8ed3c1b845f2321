// bench-startup [--rounds N] [--quick] [--disc DIR] [--kraeved PATH]
//
// The program's start as a user meets it: the real executable is started with
// `WIN --screenshot FILE` in a disc folder, runs its start-up sequence to the loaded state,
// saves the main window and ends. The yardstick is a bare Qt window doing the same
// (startup-bare-window: the application, one window shown over the screen, a screenshot saved).
//
// Both runs wait alike: the start prescribes its waits (the loading sequence 100 ms after the
// main window's creation, the full progress bar held 500 ms) and the screenshot run adds its
// own (1500 ms after loading, 800 ms to settle); the bare window waits as long in one. Each
// run's own work is its wall time less those waits; the figure is the program's own work against
// the bare window's, the median of the program's rounds against the median of the bare
// window's. The two take turns in each of 9 rounds, the first of the pair alternating, so load
// from other processes falls on both; the bare window's own work is short (tens of
// milliseconds) and swings several times over on a shared machine, so one round's pair would
// let that swing decide the figure, while the medians of the rounds do not. Printed beside it:
// the median of the rounds' own ratios (the figure as it was measured before), the bare
// window's lowest and highest own work, and each child's processor time (wait4's rusage: user
// and system time of all its threads), which other processes' load hardly moves, and its
// ratio. The peak memory is the child's resident-set high-water mark (wait4's rusage). Both
// save their screenshots as BMP, written as it is: PNG's compression grows with what the window
// shows (a third of the program's processor time on the demo disc, next to nothing for the empty
// bare window), and the picture's encoding is the measurement's, not the start's; the first
// disc is measured with PNG screenshots too, as before, and printed beside.
//
// Discs: the demo disc (DIR, or written into a temporary folder) and a generated disc of
// 5,000 photographs (100 sections of 50 places, thumbnails and descriptions). --quick runs one
// round on a small generated disc only, to show that the benchmark still works.
//
// The runs need a display: the one in DISPLAY, else a virtual X server (Xvfb) this benchmark
// starts at 1280x1024, else Qt's offscreen platform (said in the first line). The last line is
// the worse disc's ratio to the limit, as "ratio to limit: X.XX"; the line before it the peak
// memory on the demo disc (the target is at most 120 MB under an X server). Before them, the
// first disc once more at 200 %, as a desktop sets it (a virtual X server of 2560x2048 with
// "Xft.dpi: 192"), against the bare window at the same scale (the target is at most 2).

#include "app/capture.h"
#include "app/startup.h"
#include "platform/files/error.h"
#include "tools/bench/common/scenedisc.h"
#include "tools/mkdisc/demodisc.h"
#include "tools/mkdisc/discbuilder.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

using namespace kraeved;

namespace {

// Every wait the screenshot run of the program makes on its way, in milliseconds.
constexpr int PrescribedWaitMs = Startup::LoadingDelayMs + Startup::FullBarMs;
constexpr int ScreenshotWaitMs = CaptureTarget::AfterLoadingMs + CaptureTarget::SettleMs;
constexpr int AllWaitsMs = PrescribedWaitMs + ScreenshotWaitMs;

struct RunResult {
    double wallMs = 0;
    double cpuMs = 0; // the child's processor time, user and system, all its threads
    double peakMb = 0;
};

// Starts `program` with `args` in `workDir` with the extra environment `env`, its output into
// `log`, and waits for it. Throws Error when it cannot be started or does not end with 0.
RunResult runChild(const QString &program, const QStringList &args, const QString &workDir,
                   const QList<QPair<QByteArray, QByteArray>> &env, const QString &log)
{
    QList<QByteArray> argBytes{QFile::encodeName(program)};
    for (const QString &a : args)
        argBytes.append(QFile::encodeName(a));
    std::vector<char *> argv;
    for (QByteArray &a : argBytes)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    QList<QByteArray> envBytes;
    for (char **e = environ; *e; ++e) {
        const QByteArray entry(*e);
        const QByteArray name = entry.left(entry.indexOf('='));
        const bool replaced = std::any_of(env.begin(), env.end(),
                                          [&](const auto &pair) { return pair.first == name; });
        if (!replaced)
            envBytes.append(entry);
    }
    for (const auto &[name, value] : env)
        envBytes.append(name + '=' + value);
    std::vector<char *> envp;
    for (QByteArray &e : envBytes)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    const QByteArray dir = QFile::encodeName(workDir);
    const QByteArray logName = QFile::encodeName(log);
    QElapsedTimer clock;
    clock.start();
    const pid_t pid = fork();
    if (pid < 0)
        throw Error(QStringLiteral("fork: %1").arg(QString::fromLocal8Bit(strerror(errno))));
    if (pid == 0) {
        const int out = open(logName.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
            close(out);
        }
        if (chdir(dir.constData()) != 0)
            _exit(126);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) < 0)
        throw Error(QStringLiteral("wait4: %1").arg(QString::fromLocal8Bit(strerror(errno))));
    RunResult r;
    r.wallMs = double(clock.nsecsElapsed()) / 1e6;
    r.peakMb = double(usage.ru_maxrss) / 1024.0;
    r.cpuMs = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
              double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        QFile f(log);
        const QString tail = f.open(QIODevice::ReadOnly)
                                 ? QString::fromLocal8Bit(f.readAll().right(2000))
                                 : QString();
        throw Error(QStringLiteral("%1 ended with status %2:\n%3")
                        .arg(QFileInfo(program).fileName())
                        .arg(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status))
                        .arg(tail));
    }
    return r;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A virtual X server for the runs, when there is no display. Stopped with the object.
class VirtualDisplay {
public:
    ~VirtualDisplay()
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            m_server.waitForFinished(3000);
        }
    }

    // Starts Xvfb on the first free display number from 90 on, with a screen of `size` device
    // pixels and, when dpi is given, the resource "Xft.dpi: dpi" (a desktop's scale of dpi/96,
    // set as GNOME and KDE set it); the display name, or nothing.
    std::optional<QByteArray> start(QSize size = QSize(1280, 1024), int dpi = 0)
    {
        QString xrdb;
        if (dpi > 0) {
            xrdb = QStandardPaths::findExecutable(QStringLiteral("xrdb"));
            if (xrdb.isEmpty())
                return std::nullopt;
        }
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            return std::nullopt;
        for (int n = 90; n < 140; ++n) {
            if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) ||
                QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
                continue;
            m_server.setProgram(xvfb);
            m_server.setArguments({QStringLiteral(":%1").arg(n), QStringLiteral("-screen"),
                                   QStringLiteral("0"),
                                   QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height()),
                                   QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                   // The resources stay when xrdb, the first client, leaves.
                                   QStringLiteral("-noreset")});
            m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            m_server.setStandardOutputFile(QProcess::nullDevice());
            m_server.start();
            if (!m_server.waitForStarted(5000))
                return std::nullopt;
            const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
            for (int i = 0; i < 100 && !QFile::exists(socket); ++i) {
                if (m_server.state() == QProcess::NotRunning)
                    break;
                QThread::msleep(50);
            }
            if (QFile::exists(socket)) {
                const QByteArray name = QByteArray(":") + QByteArray::number(n);
                if (dpi > 0 && !setDpi(xrdb, name, dpi))
                    return std::nullopt;
                return name;
            }
            m_server.kill();
            m_server.waitForFinished(3000);
        }
        return std::nullopt;
    }

private:
    static bool setDpi(const QString &xrdb, const QByteArray &display, int dpi)
    {
        QProcess merge;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(display));
        merge.setProcessEnvironment(env);
        merge.start(xrdb, {QStringLiteral("-nocpp"), QStringLiteral("-merge")});
        if (!merge.waitForStarted(5000))
            return false;
        merge.write(QByteArray("Xft.dpi: ") + QByteArray::number(dpi) + '\n');
        merge.closeWriteChannel();
        return merge.waitForFinished(5000) && merge.exitCode() == 0;
    }

    QProcess m_server;
};

// The generated album: 10 themes x 10 sections x 50 places, each place an old photograph
// (800x533) with its thumbnail and description, every other one a new photograph too.
void makeLargeDisc(const QString &root)
{
    DiscBuilder b(root);
    const auto [photos, thumbs] = bench::startSceneDisc(b);
    QStringList themes;
    for (int t = 0; t < 10; ++t) {
        themes.append(QStringLiteral("Тема %1").arg(t + 1));
        QStringList sections;
        for (int s = 0; s < 10; ++s) {
            sections.append(QStringLiteral("Раздел %1").arg(s + 1));
            for (int p = 0; p < 50; ++p) {
                const int n = 192000 + p * 211;
                const int k = (t + s + p) % 4;
                b.file(DiscBuilder::photoName(t, s, n, 'S'), photos[k]);
                b.file(DiscBuilder::photoName(t, s, n, 'I'), thumbs[k]);
                if (p % 2)
                    b.file(DiscBuilder::photoName(t, s, n, 'N'), photos[(k + 1) % 4]);
                b.description(t, s, n, 'S',
                              {QStringLiteral("<b>Место %1</b>").arg(n),
                               QStringLiteral("Вид на улицу с колокольни, слева торговые ряды, "
                                              "справа гостиный двор.")},
                              QStringLiteral("%1 год").arg(1880 + p));
            }
        }
        b.sections(t, sections);
    }
    b.themes(themes);
    b.infoBase();
}

struct Disc {
    QString name;
    QString root;
};

struct DiscFigures {
    double programWall = 0;
    double programOwn = 0;
    double programCpu = 0;
    double programPeak = 0;
    double bareWall = 0;
    double bareOwn = 0;
    double bareOwnLow = 0;
    double bareOwnHigh = 0;
    double bareCpu = 0;
    double barePeak = 0;
    double ratio = 0;       // median own work against median own work: the figure
    double pairedRatio = 0; // the median of the rounds' own ratios (the earlier figure)
    double cpuRatio = 0;    // median processor time against median processor time
};

// Each run saves its screenshot as `format` ("bmp" unless told): BMP is written as it is, while
// PNG's compression takes longer the more the window shows, which is not the start's own work.
DiscFigures measureDisc(const Disc &disc, int rounds, const QString &program, const QString &bare,
                        const QList<QPair<QByteArray, QByteArray>> &display,
                        const QString &format = QStringLiteral("bmp"))
{
    QTemporaryDir work;
    if (!work.isValid())
        throw Error(QStringLiteral("no temporary folder"));
    const QString system = QDir(work.path()).filePath(QStringLiteral("system"));
    QDir().mkpath(system);
    const QString settings = QDir(system).filePath(QStringLiteral("KRAEVED.INI"));
    const QString savedSettings = QDir(work.path()).filePath(QStringLiteral("KRAEVED.INI"));
    const QString shot = QDir(work.path()).filePath(QStringLiteral("shot.") + format);
    const QString log = QDir(work.path()).filePath(QStringLiteral("run.log"));

    auto env = display;
    env.emplaceBack(QByteArray("KRAEVED_WINDIR"), QByteArray(QFile::encodeName(system)));
    const auto runProgram = [&] {
        QFile::remove(shot);
        const RunResult r =
            runChild(program, {QStringLiteral("WIN"), QStringLiteral("--screenshot"), shot},
                     disc.root, env, log);
        if (!QFile::exists(shot))
            throw Error(
                QStringLiteral("the program saved no screenshot on the disc %1").arg(disc.name));
        return r;
    };
    const auto runBare = [&] {
        QFile::remove(shot);
        const RunResult r = runChild(bare,
                                     {QStringLiteral("--screenshot"), shot,
                                      QStringLiteral("--wait"), QString::number(AllWaitsMs)},
                                     work.path(), display, log);
        if (!QFile::exists(shot))
            throw Error(QStringLiteral("the bare window saved no screenshot"));
        return r;
    };

    // The first start writes the user's settings (and shows the first run's notice); every
    // measured start begins from those settings, as the second start of the program, which
    // shows no notice.
    runProgram();
    if (!QFile::copy(settings, savedSettings))
        throw Error(QStringLiteral("the program wrote no settings into %1").arg(system));
    runBare();

    std::vector<double> programWall, bareWall, programOwn, bareOwn, ratios, programPeak, barePeak,
        programCpu, bareCpu;
    for (int r = 0; r < rounds; ++r) {
        QFile::remove(settings);
        QFile::copy(savedSettings, settings);
        // The two take turns, and which goes first alternates: neither always starts on a
        // machine the other has just warmed or loaded.
        RunResult p, b;
        if (r % 2 == 0) {
            p = runProgram();
            b = runBare();
        } else {
            b = runBare();
            p = runProgram();
        }
        programCpu.push_back(p.cpuMs);
        bareCpu.push_back(b.cpuMs);
        programWall.push_back(p.wallMs);
        bareWall.push_back(b.wallMs);
        programOwn.push_back(std::max(1.0, p.wallMs - AllWaitsMs));
        bareOwn.push_back(std::max(1.0, b.wallMs - AllWaitsMs));
        ratios.push_back(programOwn.back() / bareOwn.back());
        programPeak.push_back(p.peakMb);
        barePeak.push_back(b.peakMb);
    }
    DiscFigures d;
    d.programWall = median(programWall);
    d.programOwn = median(programOwn);
    d.programPeak = *std::max_element(programPeak.begin(), programPeak.end());
    d.bareWall = median(bareWall);
    d.bareOwn = median(bareOwn);
    d.bareOwnLow = *std::min_element(bareOwn.begin(), bareOwn.end());
    d.bareOwnHigh = *std::max_element(bareOwn.begin(), bareOwn.end());
    d.barePeak = *std::max_element(barePeak.begin(), barePeak.end());
    d.programCpu = median(programCpu);
    d.bareCpu = median(bareCpu);
    d.ratio = d.programOwn / d.bareOwn;
    d.pairedRatio = median(ratios);
    d.cpuRatio = d.programCpu / std::max(1.0, d.bareCpu);
    return d;
}

void printFigures(const DiscFigures &d)
{
    std::printf(
        "  program      wall %7.0f  own work %6.0f  processor %6.0f  peak memory %6.1f MB\n",
        d.programWall, d.programOwn, d.programCpu, d.programPeak);
    std::printf("  bare window  wall %7.0f  own work %6.0f  processor %6.0f  peak memory %6.1f MB "
                "(own work %.0f to %.0f over the rounds)\n",
                d.bareWall, d.bareOwn, d.bareCpu, d.barePeak, d.bareOwnLow, d.bareOwnHigh);
    std::printf("  own work, ratio to the bare window: %.2f (median against median; the median of "
                "the rounds' own ratios, as measured before: %.2f); processor time: %.2f\n",
                d.ratio, d.pairedRatio, d.cpuRatio);
}

} // namespace

int main(int argc, char **argv)
{
    // Only the discs' pictures are drawn here; the runs are separate processes.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int rounds = 9;
    bool quick = false;
    QString demoDir;
    QString program = QStringLiteral(KRAEVED_PROGRAM);
    const QString bare = QStringLiteral(KRAEVED_BARE_WINDOW);
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == u"--rounds" && i + 1 < args.size()) {
            rounds = std::max(1, args[++i].toInt());
        } else if (args[i] == u"--quick") {
            quick = true;
        } else if (args[i] == u"--disc" && i + 1 < args.size()) {
            demoDir = QDir(args[++i]).absolutePath();
        } else if (args[i] == u"--kraeved" && i + 1 < args.size()) {
            program = QFileInfo(args[++i]).absoluteFilePath();
        } else {
            std::fprintf(stderr, "usage: bench-startup [--rounds N] [--quick] [--disc DIR] "
                                 "[--kraeved PATH]\n");
            return 2;
        }
    }
    if (quick)
        rounds = 1;

    try {
        // The display of the runs: the user's, a virtual X server of our own, or none.
        VirtualDisplay ownServer;
        QList<QPair<QByteArray, QByteArray>> display;
        QString where;
        const QByteArray platform = qgetenv("KRAEVED_BENCH_PLATFORM");
        if (platform == "offscreen") {
            display.emplaceBack(QByteArray("QT_QPA_PLATFORM"), QByteArray("offscreen"));
            where = QStringLiteral("offscreen (asked for)");
        } else if (!qEnvironmentVariableIsEmpty("DISPLAY")) {
            display.emplaceBack(QByteArray("QT_QPA_PLATFORM"), QByteArray("xcb"));
            where = QStringLiteral("X server %1").arg(qEnvironmentVariable("DISPLAY"));
        } else if (const auto name = ownServer.start()) {
            display.emplaceBack(QByteArray("DISPLAY"), QByteArray(*name));
            display.emplaceBack(QByteArray("QT_QPA_PLATFORM"), QByteArray("xcb"));
            where = QStringLiteral("Xvfb %1 at 1280x1024 (started here)")
                        .arg(QString::fromLatin1(*name));
        } else {
            display.emplaceBack(QByteArray("QT_QPA_PLATFORM"), QByteArray("offscreen"));
            where = QStringLiteral("offscreen (no X server and no Xvfb)");
        }
        // As a user runs it: no forced media outputs.
        display.emplaceBack(QByteArray("KRAEVED_MPV_VO"), QByteArray(""));
        display.emplaceBack(QByteArray("KRAEVED_MPV_AO"), QByteArray(""));

        QTemporaryDir temp;
        std::vector<Disc> discs;
        QElapsedTimer made;
        made.start();
        if (quick) {
            const QString root = QDir(temp.path()).filePath(QStringLiteral("small"));
            DiscBuilder b(root);
            b.minimalDisc();
            discs.push_back({QStringLiteral("small generated disc"), root});
        } else {
            if (demoDir.isEmpty()) {
                demoDir = QDir(temp.path()).filePath(QStringLiteral("demo"));
                mkdisc::writeDemoDisc(demoDir);
            }
            discs.push_back({QStringLiteral("demo disc"), demoDir});
            const QString large = QDir(temp.path()).filePath(QStringLiteral("large"));
            makeLargeDisc(large);
            discs.push_back({QStringLiteral("5,000 photographs"), large});
        }
        std::fprintf(stderr, "discs ready in %.1f s\n", made.elapsed() / 1000.0);

        std::printf("bench-startup: %s, %d round%s, program %s\n", qPrintable(where), rounds,
                    rounds == 1 ? "" : "s", qPrintable(program));
        std::printf("waits of each run, left out of the own work: %d ms prescribed by the start "
                    "(loading %d after the window's creation, full bar %d) + %d ms of the "
                    "screenshot run (%d after loading, %d settling)\n",
                    PrescribedWaitMs, Startup::LoadingDelayMs, Startup::FullBarMs, ScreenshotWaitMs,
                    CaptureTarget::AfterLoadingMs, CaptureTarget::SettleMs);
        double worst = 0;
        double firstPeak = 0;
        for (const Disc &disc : discs) {
            const DiscFigures d = measureDisc(disc, rounds, program, bare, display);
            std::printf("%s (median of %d, milliseconds; peak memory the highest):\n",
                        qPrintable(disc.name), rounds);
            printFigures(d);
            worst = std::max(worst, d.ratio);
            if (firstPeak == 0)
                firstPeak = d.programPeak;
        }
        // The first disc once more with PNG screenshots, as this benchmark measured before: the
        // difference is the compression of the two pictures.
        if (!quick) {
            const DiscFigures d =
                measureDisc(discs.front(), rounds, program, bare, display, QStringLiteral("png"));
            std::printf("%s with PNG screenshots, as measured before (median of %d):\n",
                        qPrintable(discs.front().name), rounds);
            printFigures(d);
        }
        // The same start at 200 % on a desktop that says so (Xft.dpi 192), on a screen of twice
        // the device pixels, against the bare window at the same scale.
        QString atScale2 = QStringLiteral("not run (asked for offscreen)");
        if (platform != "offscreen") {
            VirtualDisplay scaledServer;
            if (const auto name = scaledServer.start(QSize(2560, 2048), 192)) {
                QList<QPair<QByteArray, QByteArray>> scaled{
                    {QByteArray("DISPLAY"), *name},
                    {QByteArray("QT_QPA_PLATFORM"), QByteArray("xcb")},
                    {QByteArray("KRAEVED_MPV_VO"), QByteArray("")},
                    {QByteArray("KRAEVED_MPV_AO"), QByteArray("")}};
                const DiscFigures d = measureDisc(discs.front(), rounds, program, bare, scaled);
                std::printf("%s at 200 %% (Xvfb %s at 2560x2048 with Xft.dpi 192, started here; "
                            "median of %d, milliseconds):\n",
                            qPrintable(discs.front().name), name->constData(), rounds);
                printFigures(d);
                atScale2 = QString::number(d.ratio, 'f', 2);
            } else {
                atScale2 = QStringLiteral("not run (no Xvfb or no xrdb)");
            }
        }
        std::printf("ratio to the bare window at 200 %%: %s\n", qPrintable(atScale2));
        std::printf("peak memory on the %s: %.1f MB (target at most 120 MB under an X server)\n",
                    qPrintable(discs.front().name), firstPeak);
        std::printf("ratio to limit: %.2f\n", worst);
    } catch (const Error &e) {
        std::fprintf(stderr, "bench-startup: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
