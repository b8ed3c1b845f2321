#pragma once

#include <QString>

class QWidget;

namespace kraeved {

class DiscPaths;
class LocalCopies;

// The file system path of a disc file for another program (LocalCopies::localFile), with a
// progress bar over `parent` while a file of more than HandOffProgressBytes is copied out of an
// image. Throws Error when the file cannot be had.
inline constexpr qint64 HandOffProgressBytes = 4 * 1024 * 1024;
QString handOffFile(QWidget *parent, LocalCopies &copies, const DiscPaths &disc,
                    const QString &discPath);

} // namespace kraeved
