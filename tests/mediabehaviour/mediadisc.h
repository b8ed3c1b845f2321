#pragma once

// Fixture discs with songs and films for the gramophone and cinema tests. The songs and films
// are made with ffmpeg once per test program; each test works on its own copy.

#include "tools/mkdisc/discbuilder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace kraeved::test {

inline bool haveFfmpeg()
{
    return !QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty();
}

// Copies a folder tree; false when a file could not be copied.
inline bool copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(info.filePath()));
        if (info.isDir()) {
            if (!QDir().mkpath(target))
                return false;
        } else if (!QFile::copy(info.filePath(), target)) {
            return false;
        }
    }
    return true;
}

// The master disc: the minimal disc plus three one-second songs and three films: 00 of 2325
// frames (93 seconds), 01 of 50 frames, 02 listed without its file.
class MediaDisc {
public:
    void build(QSize frameSize = {160, 120})
    {
        DiscBuilder b(m_dir.path());
        b.minimalDisc();
        b.songs({{QStringLiteral("Вальс"), 1},
                 {QStringLiteral("Марш"), 1},
                 {QStringLiteral("Полька"), 1}});
        b.films({{.title = QStringLiteral("Полёт"), .frames = 2325, .frameSize = frameSize},
                 {.title = QStringLiteral("Коротко"), .frames = 50, .frameSize = frameSize},
                 {.title = QStringLiteral("Утрачен"), .file = false}});
        b.infoBase();
    }

    QString path() const { return m_dir.path(); }

    // A copy of the master disc for one test, changed by `edit`.
    std::unique_ptr<QTemporaryDir> copy(const std::function<void(DiscBuilder &)> &edit = {}) const
    {
        auto dir = std::make_unique<QTemporaryDir>();
        if (!dir->isValid() || !copyTree(m_dir.path(), dir->path()))
            return nullptr;
        if (edit) {
            DiscBuilder b(dir->path());
            edit(b);
        }
        return dir;
    }

private:
    QTemporaryDir m_dir;
};

} // namespace kraeved::test
