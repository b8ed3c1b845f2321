#pragma once

#include <QString>

namespace kraeved::web {

// The FFmpeg program to transcode films with: $KRAEVED_FFMPEG or "ffmpeg" when found on the
// path, else empty.
QString findFfmpeg();

// Transcodes a film into WebM (VP8 video, Opus sound), which every browser plays, through
// FFmpeg started without a shell. False with the reason when it fails; a half-written output
// is removed.
bool transcodeFilm(const QString &ffmpeg, const QString &input, const QString &output,
                   QString *error);

} // namespace kraeved::web
