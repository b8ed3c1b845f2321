#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace kraeved::mkdisc {

// What a generated picture shows. The layout (buildings, streets) follows the seed, so the old
// photograph, the new photograph and the plan of one place share it; the palette follows the
// kind, and the texts say which place, which variant and which year a person is looking at.
struct Scene {
    QSize size{600, 400};
    int seed = 0;
    // 'S' old photograph (sepia, grain), 'N' new photograph (colour), 'P' plan-scheme,
    // 'R' a section's or the disc's own picture, anything else a neutral colour picture.
    char kind = 'S';
    QString title;    // the big line: the place's name
    QString caption;  // the second line: variant and year
    QString footnote; // a small line in a corner (the photo's file name)
    bool grayscale = false;
};

// Draws the scene with QPainter. Needs a QGuiApplication (fonts).
QImage drawScene(const Scene &scene);

// The caption text for a variant letter: "Старое фото", "Новое фото", "План-схема", "Миниатюра".
QString variantLabel(char kind);

// JPEG bytes of an image, written by QImageWriter.
QByteArray encodeJpeg(const QImage &image, int quality, bool progressive = false);

// Makes a JPEG exactly fileBytes long by inserting comment segments after the SOI marker (and
// after a JFIF APP0 segment when there is one), so every decoder still reads the picture.
// Throws Error when the JPEG is already longer than fileBytes or the padding would be 1 to 3
// bytes (a comment segment takes at least 4).
QByteArray padJpeg(const QByteArray &jpeg, qint64 fileBytes);

// JPEG bytes of exactly fileBytes (0 or less: as encoded). When the encoding at `quality` is too
// long for the size, the quality is lowered step by step until it fits; throws Error when even
// the lowest quality does not fit.
QByteArray jpegOfSize(const QImage &image, qint64 fileBytes, int quality, bool progressive = false);

} // namespace kraeved::mkdisc
