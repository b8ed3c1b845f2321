#pragma once

#include <QString>

namespace kraeved::web {

class DiscSource;

// The FFmpeg program to transcode films with: $KRAEVED_FFMPEG or "ffmpeg" when found on the
// path, else empty.
QString findFfmpeg();

// Transcodes a film of the disc into WebM (VP8 video, Opus sound), which every browser plays,
// through FFmpeg started without a shell: FFmpeg reads the file itself when the disc is a
// folder, and is fed it through its standard input from an image. False with the reason when
// it fails; a half-written output is removed.
bool transcodeFilm(const QString &ffmpeg, const DiscSource &disc, const QString &discPath,
                   const QString &output, QString *error);

} // namespace kraeved::web
