#pragma once

#include <QString>
#include <QStringList>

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
// `extra` goes to genisoimage for the plain flavour ("-C 0,750": a session mastered for a
// later place on the disc).
void writeIsoImage(const QString &folder, const QString &imagePath, IsoFlavour flavour,
                   const QString &volumeId = QStringLiteral("KRAEVED"),
                   const QStringList &extra = {});

// The frames a CD image's data track is stored in.
enum class FrameKind {
    Cooked,   // 2048 bytes of user data, as an ISO image holds them
    Mode1Raw, // 2352: sync, header with the sector's address, data, zero EDC/ECC
    Mode2Raw, // 2352: sync, header, the mode 2 form 1 subheader, data, zero EDC/ECC
    Mode2,    // 2336: subheader, data, zero EDC/ECC (no sync and no header)
};

// Converts an ISO image's 2048-byte sectors into raw frames (the first numbered `firstLsn`),
// written to binPath or appended to it. Returns the number of frames.
qint64 writeRawFrames(const QString &isoPath, const QString &binPath, FrameKind kind,
                      qint64 firstLsn = 0, bool append = false);

// Writes (or appends) `frames` 2352-byte frames of an audio track.
void writeAudioFrames(const QString &binPath, qint64 frames, bool append = false);

// An NRG image of one data track in the given frames, with its DAOX track list and footer.
void writeNrg(const QString &isoPath, const QString &nrgPath, FrameKind kind);

// Converts an ISO image of 2048-byte sectors into raw 2352-byte MODE1 frames (sync, header
// with the sector's address, the data, zero EDC/ECC) written to binPath, with a cue sheet at
// cuePath naming it.
void writeBinCue(const QString &isoPath, const QString &binPath, const QString &cuePath);

} // namespace kraeved::mkdisc
