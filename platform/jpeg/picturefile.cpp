/*
 * Loads a picture whole through the general disc reader, adding only the size cap.
 */
#include "platform/jpeg/picturefile.h"

#include "platform/files/discfile.h"
#include "platform/files/readlimits.h"
#include "platform/jpeg/jpegdecoder.h"

namespace kraeved {

// Changing either limit alone stops the build.
static_assert(readlimit::PictureBytes == JpegDecoder::MaxFileBytes);

QByteArray readPictureFile(const DiscPaths &disc, const QString &discPath)
{
    return readDiscFile(disc, discPath, readlimit::PictureBytes);
}

} // namespace kraeved
