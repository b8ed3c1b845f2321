#pragma once

#include <QString>

#include <functional>
#include <memory>

class QTemporaryDir;

namespace kraeved {

class DiscPaths;

// Files of the disc handed to another program (the film to the desktop's player, a photograph
// to the image editor, a text to the text editor), which needs a file of its own: a file of a
// disc folder is handed as it is; a file inside an image is copied out once per run into a
// folder of the user's cache ($XDG_CACHE_HOME/kraeved), which is removed with this object at the
// end of the run. The run holds a lock on a file in its folder while it lives, so the folders
// of runs that ended without removing theirs (killed, the display lost) are known and removed
// when the next one starts.
class LocalCopies {
public:
    LocalCopies();
    ~LocalCopies();
    LocalCopies(const LocalCopies &) = delete;
    LocalCopies &operator=(const LocalCopies &) = delete;

    // (bytes copied, bytes in all), called after every piece of a copy.
    using Progress = std::function<void(qint64, qint64)>;

    // The file system path of a disc file for another program. Throws Error as an unreadable
    // file (or a copy that cannot be written) when the file cannot be had.
    QString localFile(const DiscPaths &disc, const QString &discPath,
                      const Progress &progress = {});

    // Whether localFile would copy this file (an image's file not copied yet).
    bool needsCopy(const DiscPaths &disc, const QString &discPath) const;

    // Removes the run folders whose runs no longer live (done by every new object).
    static void removeStaleCopies();

private:
    QString copyPath(const QString &discPath) const;

    std::unique_ptr<QTemporaryDir> m_folder;
    int m_lock = -1; // the run's lock, held while the folder lives
};

} // namespace kraeved
