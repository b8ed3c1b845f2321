#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace kraeved {

// The tracks a CD image's sheet describes: a CUE sheet or a cdrdao TOC file, read by our own
// code (the text only; no data file is opened here). Each track names the file that holds its
// sectors, looked for from the sheet's own folder: relative names as they are, `..` included,
// then each part of the name without regard to letter case; an absolute name (often the
// ripping machine's own path) by its file name in the sheet's folder.
struct SheetTrack {
    QString file;       // the data file's path (may not exist: the message names it)
    bool data = true;   // false for an audio track
    int frame = 0;      // bytes per sector in the file: 2048, 2336 or 2352
    int dataOffset = 0; // where the 2048 user bytes start in a sector of the file
    qint64 start = 0;   // byte of the track's first sector (its index 1) in the file
    qint64 end = -1;    // byte after the track's last sector, -1 for the end of the file
    qint64 lsn = 0;     // the disc's address of that first sector
};

// What is wrong with a sheet, in words for the message naming the image.
struct SheetError {
    QString reason;
};

// Throws SheetError when the text is no sheet of its kind or names no track.
std::vector<SheetTrack> readCueSheet(const QByteArray &text, const QString &folder);
std::vector<SheetTrack> readTocSheet(const QByteArray &text, const QString &folder);

// The file a sheet's name means, found from the sheet's folder as described above.
QString sheetFile(const QString &folder, const QString &name);

} // namespace kraeved
