#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class QScreen;

namespace kraeved {

// The result of installing the program's copy into the system folder.
struct CopyResult {
    enum Status {
        Copied, // the copy is in place and executable
        Busy,   // the old copy is running: it is left alone
        Failed, // the copy could not be written (full disc, no access); the old one is kept
    };
    Status status = Failed;
    QString reason; // with Failed: a message naming the file and the system's reason
};

// Copies the executable `source` onto `target` (a read-only copy left from an earlier run is
// replaced too) and makes it executable. The new copy replaces the old one only when written
// whole, so a full disc never leaves a torn executable. A copy that is running cannot be
// opened for writing: that gives Busy and leaves it alone.
CopyResult installProgramCopy(const QString &source, const QString &target);

// True when the first argument selects the main stage: its first three characters are "WIN".
bool isMainStageArgument(const QStringList &arguments);

// The environment the program's copy is started with: this one, and where the desktop's scale
// would leave the screen fewer logical pixels than the window needs, a QT_SCALE_FACTOR that
// brings the program to the largest scale that leaves them (see fittingScale).
QProcessEnvironment programEnvironment(const QScreen *screen);

// What keeps a disc (a folder or an image) from opening as the encyclopedia, in the words of the
// message naming it; empty when it opens and holds its information base. An image is opened and
// indexed for this, so a refused one is never started, nor remembered.
QString discFault(const QString &disc);

// The disc the launcher takes when none was given and the current folder is none: a mounted
// disc, else the one opened last, else the one the user chooses in the open dialog. A remembered
// disc that no longer opens is said once (a warning naming it and the fault), forgotten, and the
// user is asked. `disc` is empty when there is none to start: `exitCode` then says how to end
// (0: the user cancelled; 1: the chosen one does not open, after the message).
struct StartDisc {
    QString disc;
    int exitCode = 0;
};
StartDisc chooseStartDisc(const QString &systemDir, const QStringList &mounts);

// The launcher stage: copies the running executable into the system folder and starts the
// copy with "WIN" and our own options in the current folder, in programEnvironment().
// Returns the exit code: 0 when the copy was started, 1 when it could not be copied or started
// (after a message box).
int runLauncher(const QStringList &passOn);

} // namespace kraeved
