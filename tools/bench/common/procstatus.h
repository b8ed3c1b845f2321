#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstring>

namespace kraeved::bench {

// A figure of this process's /proc/self/status in kB ("VmRSS:" the resident size, "VmHWM:" its
// peak), -1 where it cannot be read.
inline long statusKb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The peak resident size ("VmHWM:") counts again from the present one.
inline void resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

} // namespace kraeved::bench
