#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace kraeved {

// The number of frames an AVI file's main header states (dwTotalFrames of 'avih', byte offset
// 48 of the file). The film length the cinema shows is this figure: the media library's own
// estimate is taken from the longest track and comes out higher when the sound outlasts the
// picture. Empty when the file cannot be read or does not begin with RIFF 'AVI ' / 'hdrl' /
// 'avih'.
std::optional<qint64> readAviTotalFrames(const QString &path);

// The same figure from the first bytes of a file (at least AviHeaderBytes of them).
constexpr qsizetype AviHeaderBytes = 52;
std::optional<qint64> aviTotalFrames(QByteArrayView head);

} // namespace kraeved
