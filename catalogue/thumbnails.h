#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

namespace kraeved {

class DiscPaths;

// The strip's cell as the disc's thumbnails are made for it.
inline constexpr QSize ThumbnailCell{99, 66};

// A thumbnail of a photograph: the picture fitted into the cell (shrunk, never enlarged, as the
// strip fits it), decoded with DCT scaling and smoothed to its size, encoded as JPEG. Throws
// Error naming discPath when the photograph cannot be read or decoded.
QByteArray makeThumbnail(const DiscPaths &disc, const QString &discPath,
                         QSize cell = ThumbnailCell);

struct ThumbnailRun {
    int made = 0;         // I files written
    int present = 0;      // photographs that had one already (left alone without force)
    QStringList failures; // one message per photograph that could not be done
};

// Writes the missing I file of every old photograph the section's list holds (the index, or a
// scan of the range), or every one with force. Each file is replaced as one step.
ThumbnailRun makeSectionThumbnails(const DiscPaths &disc, const QString &folder, int rangeStart,
                                   int rangeEnd, bool force);

} // namespace kraeved
