#pragma once

#include <QByteArray>
#include <QString>

namespace kraeved {

// Replaces a file's content as one step: the bytes go into a temporary file in the same folder,
// which then takes the file's place by a rename. A failure at any point (a read-only folder or
// file, a full disk) leaves the old file whole and throws Error naming discPath and the reason.
// The checks of the folder and of a write-protected file come first (they also hold for a
// privileged process); the write itself is writeFileAtomically's.
void replaceFileContents(const QString &fsPath, const QByteArray &bytes, const QString &discPath);

} // namespace kraeved
