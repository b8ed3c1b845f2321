#pragma once

#include <QtGlobal>

namespace kraeved::readlimit {

// How much of each kind of disc file the program reads. A file is read only when it is a
// regular file, and never more than its limit: a larger file is reported as damaged, with the
// same message as a file that cannot be read, except where only the start of the file is used
// (an index), which is then all that is read. No buffer is sized by what a file claims to hold:
// a buffer grows only as bytes actually arrive, up to the limit.

// The list files (themes, sections, books, articles, About, songs, films), the information
// base and the settings files. The largest real list is a few kilobytes.
inline constexpr qint64 ListFileBytes = 256 * 1024;

// A section's index: 19-byte records of which the section uses the first 500 well-formed ones.
// Only this many records are read; the rest of a longer file is never touched.
inline constexpr qint64 IndexRecordBytes = 19;
inline constexpr qint64 IndexRecordsRead = 4096;
inline constexpr qint64 IndexFileBytes = IndexRecordBytes * IndexRecordsRead;

// Descriptions of photographs, articles and About texts (RTF or plain text). The largest real
// article is well below 10 MB.
inline constexpr qint64 RichTextBytes = 16 * 1024 * 1024;

// Photographs, thumbnails and the pictures of sections and About entries: the decoder's own
// file limit (JpegDecoder::MaxFileBytes); the album shows files above 1,000,000 bytes as a
// placeholder and the strip above 300,000, so those are not read for display at all.
inline constexpr qint64 PictureBytes = 256 * 1024 * 1024;

// The start of a song or film, read before the media library is given the file, so that an
// unreadable file is told as such.
inline constexpr qint64 MediaProbeBytes = 64 * 1024;

// The start of a film, where its frame count stands: AviHeaderBytes (platform/media/aviheader.h).

// A read that answers "try again" (EAGAIN, as a slow network or removable drive may) is tried
// this many times more, this far apart, before the file counts as unreadable, so that no read
// of a disc file keeps the window away for long.
inline constexpr int AgainRetries = 20;
inline constexpr int AgainRetryMilliseconds = 10;

} // namespace kraeved::readlimit
