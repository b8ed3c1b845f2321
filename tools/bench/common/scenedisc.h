#pragma once

#include "tools/mkdisc/discbuilder.h"
#include "tools/mkdisc/pictures.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

namespace kraeved::bench {

// Four drawn scenes as photographs (800x533) and as their thumbnails (99x66), the pictures the
// benchmarks' large albums give their places in turn.
struct ScenePhotos {
    QList<QByteArray> photos;
    QList<QByteArray> thumbs;
};

// Starts a large album on the minimal disc: its lists and information base stay, its one
// photograph goes (the album fills the sections itself); returns the pictures to place.
inline ScenePhotos startSceneDisc(DiscBuilder &b)
{
    b.minimalDisc();
    ScenePhotos out;
    for (int seed = 0; seed < 4; ++seed) {
        mkdisc::Scene scene;
        scene.size = QSize(800, 533);
        scene.seed = seed;
        scene.kind = "SNPS"[seed];
        scene.title = QStringLiteral("Место %1").arg(seed);
        const QImage image = mkdisc::drawScene(scene);
        out.photos.append(mkdisc::encodeJpeg(image, 88));
        out.thumbs.append(mkdisc::encodeJpeg(
            image.scaled(99, 66, Qt::IgnoreAspectRatio, Qt::SmoothTransformation), 88));
    }
    b.remove(u"00\\00\\192005S.JPG");
    b.remove(u"00\\00\\192005S.RTF");
    return out;
}

} // namespace kraeved::bench
