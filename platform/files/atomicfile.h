#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace kraeved {

// Writing a file so that a failure never costs the user the old one.
//
// Every program writer of a file the user keeps goes through these two routines (the settings
// file, RTF files, the program's copy in the system folder); new writers should too.
//
// The bytes go to a temporary file in the same folder, which replaces `path` by a rename only
// when every byte reached it: each write, the final flush of Qt's buffer and the commit are
// all checked. QSaveFile::commit() on its own reports success when that last buffered flush
// fails (a full disc, a file-size limit), leaving an empty file in place of the user's one;
// here such a failure throws instead. On any failure the temporary file is removed, the old
// file stays byte for byte as it was, and Error is thrown with a Russian message naming the
// file and the system's reason. A replaced file keeps its permissions; a read-only old file is
// refused (clear its write permission first if it is to be overwritten).
void writeFileAtomically(const QString &path, QByteArrayView bytes);

// Why a write failed, for a message: "Нет места на диске" for a full disc, a quota or the
// file-size limit (errno ENOSPC, EDQUOT, EFBIG), else the library's reason, or the system's
// when the library has none ("Unknown error").
QString writeFailureReason(int code, const QString &libraryReason);

// The same for a copy of the file `source` onto `target`, read and written in pieces so that a
// large file (an executable) is never held whole in memory. A source that cannot be read
// throws Error naming the source; a target that cannot be written throws Error naming the
// target. Either way the old target is left untouched.
void copyFileAtomically(const QString &source, const QString &target);
// The same for a file of the disc, named by its disc path.
class DiscPaths;
void copyFileAtomically(const DiscPaths &disc, QStringView discPath, const QString &target);

} // namespace kraeved
