#pragma once

#include <QString>
#include <QStringList>

namespace kraeved {

// The result of installing the program's copy into the system folder.
enum class CopyResult { Copied, Busy };

// Copies the executable `source` onto `target`, overwriting it in place (a read-only copy
// left from an earlier run too) and making it executable. A copy that is running cannot be
// opened for writing: that gives Busy.
CopyResult installProgramCopy(const QString &source, const QString &target);

// True when the first argument selects the main stage: its first three characters are "WIN".
bool isMainStageArgument(const QStringList &arguments);

// The launcher stage: copies the running executable into the system folder and starts the
// copy with "WIN" and our own options in the current folder. Returns the exit code: 0 when
// the copy was started, 1 when it could not be copied or started (after a message box).
int runLauncher(const QStringList &passOn);

} // namespace kraeved
