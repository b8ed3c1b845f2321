/*
 * Keeps a small table of keys and paths in one text file and turns what the user picked into a
 * disc path. Changes go through writeChoice, which reads the table, replaces one key and writes
 * the whole file again, so the other keys survive. Lookups read the file anew and pass the stored
 * path through existing(), so no choice is held in memory between calls.
 */
#include "platform/files/discchoice.h"

#include "platform/files/atomicfile.h"
#include "platform/files/discfile.h"
#include "platform/files/discpaths.h"
#include "platform/files/error.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

namespace kraeved {

namespace {

QString choicesFile(const QString &systemDir)
{
    return QDir(systemDir).filePath(QStringLiteral("DISCS.TXT"));
}

QMap<QString, QString> readChoices(const QString &systemDir)
{
    QMap<QString, QString> choices;
    QByteArray bytes;
    try {
        bytes = readDiscFile(choicesFile(systemDir), 64 * 1024);
    } catch (const Error &) {
        // A file that is missing, unreadable or over 64 KiB counts as an empty table, so the first
        // start needs no special case.
        return choices;
    }
    for (const QString &line : QString::fromUtf8(bytes).split(u'\n', Qt::SkipEmptyParts)) {
        // The last tab splits the line because a key may hold one itself: "second\t/a\t/b" gives
        // the key "second\t/a" and the path "/b".
        const qsizetype tab = line.lastIndexOf(u'\t');
        if (tab > 0)
            choices.insert(line.left(tab), line.mid(tab + 1).trimmed());
    }
    return choices;
}

void writeChoice(const QString &systemDir, const QString &key, const QString &value)
{
    QMap<QString, QString> choices = readChoices(systemDir);
    choices.insert(key, value);
    QByteArray bytes;
    for (auto [k, v] : choices.asKeyValueRange())
        bytes += (k + u'\t' + v + u'\n').toUtf8();
    try {
        QDir().mkpath(systemDir);
        writeFileAtomically(choicesFile(systemDir), bytes);
    } catch (const Error &) {
        // Not remembered: the next start asks again.
    }
}

QString existing(const QString &path)
{
    // The empty check covers both a key never written and the empty value forgetDisc leaves.
    return !path.isEmpty() && QFileInfo::exists(path) ? path : QString();
}

} // namespace

QString findDiscBeside(const QString &first, QStringView marker)
{
    const QFileInfo firstInfo(first);
    const QDir folder = firstInfo.absoluteDir();
    const QString self = firstInfo.absoluteFilePath();
    static const QStringList imageSuffixes{QStringLiteral("iso"), QStringLiteral("cue"),
                                           QStringLiteral("nrg"), QStringLiteral("toc"),
                                           QStringLiteral("img"), QStringLiteral("bin")};
    QStringList images, folders;
    for (const QFileInfo &e :
         folder.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        // Without this the first disc could be returned as its own second one when it holds the
        // marker.
        if (e.absoluteFilePath() == self)
            continue;
        if (e.isDir())
            folders << e.absoluteFilePath();
        else if (imageSuffixes.contains(e.suffix().toLower()))
            images << e.absoluteFilePath();
    }
    for (const QString &candidate : images + folders)
        if (DiscPaths(candidate).isFile(marker))
            return candidate;
    return QString();
}

QString discOfChoice(const QString &chosen)
{
    const QFileInfo info(chosen);
    if (!info.exists())
        return QString();
    if (info.isDir())
        return info.absoluteFilePath();
    // /d/INI/KRAEVED.INF gives /d: info.dir() is the INI folder and cdUp leaves it. The same file
    // name in another folder falls through and is returned as a plain file.
    if (info.fileName().compare(QStringLiteral("KRAEVED.INF"), Qt::CaseInsensitive) == 0 &&
        info.dir().dirName().compare(QStringLiteral("INI"), Qt::CaseInsensitive) == 0) {
        QDir disc = info.dir();
        disc.cdUp();
        return disc.absolutePath();
    }
    return info.absoluteFilePath();
}

QString rememberedDisc(const QString &systemDir)
{
    return existing(readChoices(systemDir).value(QStringLiteral("last")));
}

void rememberDisc(const QString &systemDir, const QString &disc)
{
    writeChoice(systemDir, QStringLiteral("last"), QFileInfo(disc).absoluteFilePath());
}

void forgetDisc(const QString &systemDir)
{
    // Checked first so that forgetting when nothing was remembered writes no file.
    if (readChoices(systemDir).contains(QStringLiteral("last")))
        writeChoice(systemDir, QStringLiteral("last"), QString());
}

QString rememberedSecondDisc(const QString &systemDir, const QString &firstDisc)
{
    // The key must be built exactly as in rememberSecondDisc; the absolute path lets a relative
    // spelling of the first disc find the same entry.
    return existing(readChoices(systemDir).value(QStringLiteral("second\t") +
                                                 QFileInfo(firstDisc).absoluteFilePath()));
}

void rememberSecondDisc(const QString &systemDir, const QString &firstDisc,
                        const QString &secondDisc)
{
    writeChoice(systemDir, QStringLiteral("second\t") + QFileInfo(firstDisc).absoluteFilePath(),
                QFileInfo(secondDisc).absoluteFilePath());
}

} // namespace kraeved
