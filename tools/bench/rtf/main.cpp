// bench-rtf: throughput of the RTF reader and writer on a generated Cyrillic document.
//
//   bench-rtf [--size MB] [--save FILE] [--tool PATH-TO-kraeved-rtf] [--repeat N] [--quick]
//
// The document is what a Windows rich-text control writes for Russian text: Windows-1251
// escapes (\'xx), bold and italic runs switched on and off inside paragraphs, paragraphs with
// alignment, now and then a line break, a tab or a character outside Windows-1251 (\uN?).
// Prints the reader's throughput into a QTextDocument (the way the panes read), the plain-text
// extraction, the writer's throughput, and with --tool the wall time of the whole process
// `kraeved-rtf --text FILE`.

#include "platform/rtf/rtfreader.h"
#include "platform/rtf/rtfwriter.h"
#include "platform/rtf/textlines.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <random>

#include <sys/resource.h>
#include <time.h>

namespace {

QByteArray generate(qsizetype targetBytes)
{
    std::mt19937 rng(20240611);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    static const char hex[] = "0123456789abcdef";
    QByteArray out;
    out.reserve(targetBytes + 4096);
    out += "{\\rtf1\\ansi\\ansicpg1251\\deff0\\nouicompat\\deflang1049{\\fonttbl"
           "{\\f0\\fswiss\\fprq2\\fcharset204 Arial;}{\\f1\\froman\\fprq2\\fcharset204 Times New "
           "Roman;}}\r\n{\\colortbl ;\\red192\\green0\\blue0;}\r\n"
           "{\\*\\generator Riched20 10.0.19041}\\viewkind4\\uc1 \r\n"
           "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22\\lang1049 ";
    bool bold = false, italic = false;
    int wordsInPara = 0;
    int paraLength = 40 + pick(120);
    while (out.size() < targetBytes) {
        // a word of Cyrillic letters; now and then capitalised
        const int len = 2 + pick(9);
        for (int i = 0; i < len; ++i) {
            int c = 0xE0 + pick(32); // а..я
            if (i == 0 && pick(8) == 0)
                c -= 0x20; // А..Я
            out += "\\'";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
        const int r = pick(100);
        if (r < 8)
            out += ',';
        else if (r < 11)
            out += '.';
        else if (r == 11)
            out += "\\u8470?"; // №, through \uN
        ++wordsInPara;
        if (wordsInPara >= paraLength) {
            if (bold) {
                out += "\\b0";
                bold = false;
            }
            if (italic) {
                out += "\\i0";
                italic = false;
            }
            out += "\\par\r\n";
            if (pick(6) == 0)
                out += pick(2) ? "\\pard\\qj\\sa200 " : "\\pard\\sa200 ";
            wordsInPara = 0;
            paraLength = 40 + pick(120);
            continue;
        }
        // switch bold or italic on or off between words, as the control writes it
        const int f = pick(100);
        if (f < 6) {
            out += bold ? "\\b0 " : "\\b ";
            bold = !bold;
        } else if (f < 10) {
            out += italic ? "\\i0 " : "\\i ";
            italic = !italic;
        } else if (f == 10) {
            out += "\\line ";
        } else if (f == 11) {
            out += "\\tab ";
        } else {
            out += ' ';
        }
    }
    out += "\\par\r\n}\r\n";
    return out;
}

// CPU time of this thread, in nanoseconds: a figure that other load on the machine does not
// inflate the way it inflates wall time.
qint64 threadCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// A measured step: wall and CPU time, the best of the repetitions.
struct Best {
    qint64 wall = -1, cpu = -1;
    void add(qint64 w, qint64 c)
    {
        wall = wall < 0 ? w : std::min(wall, w);
        cpu = cpu < 0 ? c : std::min(cpu, c);
    }
};

// CPU time (user and system) of the finished child processes, in nanoseconds.
qint64 childrenCpuNs()
{
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return (qint64(u.ru_utime.tv_sec) + qint64(u.ru_stime.tv_sec)) * 1000000000 +
           (qint64(u.ru_utime.tv_usec) + qint64(u.ru_stime.tv_usec)) * 1000;
}

double mbps(qsizetype bytes, qint64 ns)
{
    return ns > 0 ? double(bytes) / (1024.0 * 1024.0) / (double(ns) / 1e9) : 0.0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    double sizeMb = 10;
    int repeat = 3;
    QString save, tool;
    // A small document read once: only that the benchmark still runs
    // (scripts/run-benchmarks.sh --quick).
    if (args.contains(QLatin1String("--quick"))) {
        sizeMb = 0.5;
        repeat = 1;
    }
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--quick")) {
            --i;
            continue;
        }
        if (args[i] == QLatin1String("--size"))
            sizeMb = args[i + 1].toDouble();
        else if (args[i] == QLatin1String("--save"))
            save = args[i + 1];
        else if (args[i] == QLatin1String("--tool"))
            tool = args[i + 1];
        else if (args[i] == QLatin1String("--repeat"))
            repeat = std::max(1, args[i + 1].toInt());
    }
    const QByteArray rtf = generate(qsizetype(sizeMb * 1024 * 1024));
    std::printf("document: %.2f MB of RTF\n", double(rtf.size()) / (1024.0 * 1024.0));

    Best read, plain, write;
    qsizetype chars = 0, fragments = 0, blocks = 0, written = 0;
    for (int r = 0; r < repeat; ++r) {
        QTextDocument doc;
        QElapsedTimer t;
        t.start();
        qint64 c = threadCpuNs();
        kraeved::readRtf(rtf, doc);
        read.add(t.nsecsElapsed(), threadCpuNs() - c);
        t.restart();
        c = threadCpuNs();
        const QString text = kraeved::documentPlainText(doc);
        plain.add(t.nsecsElapsed(), threadCpuNs() - c);
        t.restart();
        c = threadCpuNs();
        const QByteArray out = kraeved::writeRtf(doc);
        write.add(t.nsecsElapsed(), threadCpuNs() - c);
        chars = text.size();
        written = out.size();
        blocks = doc.blockCount();
        fragments = 0;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                ++fragments;
    }
    std::printf("content: %lld characters, %lld paragraphs, %lld format runs\n",
                static_cast<long long>(chars), static_cast<long long>(blocks),
                static_cast<long long>(fragments));
    std::printf("reader into QTextDocument:  %7.1f ms wall %7.1f MB/s;  %7.1f ms CPU %7.1f MB/s\n",
                read.wall / 1e6, mbps(rtf.size(), read.wall), read.cpu / 1e6,
                mbps(rtf.size(), read.cpu));
    std::printf("plain text of the document: %7.1f ms wall;  %7.1f ms CPU\n", plain.wall / 1e6,
                plain.cpu / 1e6);
    std::printf("writer from QTextDocument:  %7.1f ms wall %7.1f MB/s;  %7.1f ms CPU %7.1f MB/s"
                " (%.2f MB written)\n",
                write.wall / 1e6, mbps(written, write.wall), write.cpu / 1e6,
                mbps(written, write.cpu), double(written) / (1024.0 * 1024.0));

    QTemporaryDir dir;
    QString file = save;
    if (file.isEmpty() && !tool.isEmpty())
        file = dir.filePath(QStringLiteral("bench.rtf"));
    if (!file.isEmpty()) {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly) || f.write(rtf) != rtf.size()) {
            std::fprintf(stderr, "bench-rtf: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    if (!tool.isEmpty()) {
        qint64 best = -1, bestCpu = -1;
        for (int r = 0; r < repeat; ++r) {
            const qint64 cpu0 = childrenCpuNs();
            QProcess p;
            p.setStandardOutputFile(QProcess::nullDevice());
            QElapsedTimer t;
            t.start();
            p.start(tool, {QStringLiteral("--text"), file});
            if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit ||
                p.exitCode() != 0) {
                std::fprintf(stderr, "bench-rtf: %s failed\n", qPrintable(tool));
                return 1;
            }
            const qint64 ns = t.nsecsElapsed();
            const qint64 cpu = childrenCpuNs() - cpu0;
            best = best < 0 ? ns : std::min(best, ns);
            bestCpu = bestCpu < 0 ? cpu : std::min(bestCpu, cpu);
        }
        std::printf("whole process kraeved-rtf --text: %6.1f ms wall %7.1f MB/s;"
                    "  %6.1f ms CPU %7.1f MB/s\n",
                    best / 1e6, mbps(rtf.size(), best), bestCpu / 1e6, mbps(rtf.size(), bestCpu));
    }
    return 0;
}
