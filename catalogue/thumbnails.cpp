/*
 * Makes the small strip pictures of a section's old photographs. A run takes the section's photo
 * list, drops the names it has no work for, and passes the others one by one through reading,
 * fitting, decoding and encoding before the result replaces the thumbnail file. Errors are
 * gathered per photograph, so the run goes on to the end of the list.
 */
#include "catalogue/thumbnails.h"

#include "catalogue/atomicfile.h"
#include "catalogue/photoname.h"
#include "catalogue/sectionlist.h"
#include "platform/files/discpaths.h"
#include "platform/files/error.h"
#include "platform/jpeg/fitsize.h"
#include "platform/jpeg/jpegdecoder.h"
#include "platform/jpeg/jpegencoder.h"
#include "platform/jpeg/picturefile.h"

namespace kraeved {

QByteArray makeThumbnail(const DiscPaths &disc, const QString &discPath, QSize cell)
{
    const QByteArray bytes = readPictureFile(disc, discPath);
    const QSize natural = JpegDecoder::naturalSize(bytes, discPath);
    const QSize fitted = fitInside(natural, cell);
    if (fitted.isEmpty())
        throw Error(QStringLiteral("Рисунок «%1» слишком мал для миниатюры.").arg(discPath));
    const DecodedPicture pic = JpegDecoder::forThisThread().decode(bytes, discPath, fitted);
    QImage image = pic.image;
    // The decoder may return a size other than the one asked for. The aspect ratio can be ignored
    // here because the fitted size was worked out from the picture's own.
    if (image.size() != fitted)
        image = image.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return encodeJpeg(image, discPath, 88);
}

ThumbnailRun makeSectionThumbnails(const DiscPaths &disc, const QString &folder, int rangeStart,
                                   int rangeEnd, bool force)
{
    ThumbnailRun run;
    const SectionLoadResult load = loadSectionPhotos(disc, folder, rangeStart, rangeEnd);
    // This listing is taken once, before anything is written, so thumbnails made during the run do
    // not count as present.
    const QHash<QString, QString> names = disc.listing(folder);
    for (const QString &name : load.photos.names()) {
        // An index may name photographs of another section; they get theirs with that section.
        if (!name.startsWith(folder))
            continue;
        const QString file = name.mid(6);
        const QString thumb = photoname::withKind(name, PhotoKind::Thumb);
        if (!names.contains(file))
            continue;
        if (names.contains(thumb.mid(6)) && !force) {
            ++run.present;
            continue;
        }
        // The try stands inside the loop so that one bad photograph costs only its own thumbnail.
        try {
            if (!disc.isFile(name))
                continue;
            const QByteArray bytes = makeThumbnail(disc, name);
            replaceFileContents(disc.pathForWrite(thumb), bytes, thumb);
            ++run.made;
        } catch (const Error &e) {
            run.failures.append(e.message());
        }
    }
    return run;
}

} // namespace kraeved
