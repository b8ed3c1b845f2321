#pragma once

#include <QString>

namespace kraeved::mkdisc {

// How a disc folder is written as an ISO 9660 image, each by a Debian program:
enum class IsoFlavour {
    Joliet,    // xorriso -as mkisofs -J: Joliet names (case kept) over plain 8.3 names
    RockRidge, // genisoimage -R: Rock Ridge names, no Joliet
    Plain,     // genisoimage: plain level-1 names only, upper case with ";1"
};

// True when the program a flavour needs is installed.
bool canWriteImage(IsoFlavour flavour);

// Writes the folder as an image file. Throws Error with the program's messages when it fails.
void writeIsoImage(const QString &folder, const QString &imagePath, IsoFlavour flavour,
                   const QString &volumeId = QStringLiteral("KRAEVED"));

// Converts an ISO image of 2048-byte sectors into raw 2352-byte MODE1 frames (sync, header
// with the sector's address, the data, zero EDC/ECC) written to binPath, with a cue sheet at
// cuePath naming it.
void writeBinCue(const QString &isoPath, const QString &binPath, const QString &cuePath);

} // namespace kraeved::mkdisc
