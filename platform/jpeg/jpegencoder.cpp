/*
 * Compresses a QImage to JPEG bytes in memory and turns libjpeg's C-style failures into an Error
 * exception. Rows of a 32-bit copy go one at a time to the compressor, whose malloc'ed output is
 * copied into the result. A fatal libjpeg error enters onError, which saves the message and jumps
 * back into encodeJpeg, where the throw happens.
 */
#include "platform/jpeg/jpegencoder.h"

#include "platform/files/error.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace kraeved {

namespace {

struct ErrorManager {
    // Must stay the first member, because onError casts the jpeg_error_mgr pointer back to the
    // whole struct.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char reason[JMSG_LENGTH_MAX];
};

void onError(j_common_ptr cinfo)
{
    auto *err = reinterpret_cast<ErrorManager *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->reason);
    // libjpeg requires that error_exit never returns; its default handler would end the process.
    std::longjmp(err->jump, 1);
}

// Replaces libjpeg's default handler, which can print warnings to stderr.
void onMessage(j_common_ptr, int)
{
}

} // namespace

QByteArray encodeJpeg(const QImage &image, const QString &name, int quality)
{
    if (image.isNull() || image.width() <= 0 || image.height() <= 0)
        throw Error(QStringLiteral("Нечего записать в рисунок «%1»: изображение пусто.").arg(name));
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);

    jpeg_compress_struct cinfo{};
    ErrorManager err{};
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = onError;
    err.pub.emit_message = onMessage;
    unsigned char *out = nullptr;
    unsigned long outSize = 0;
    // Everything that must survive the jump is set up before setjmp.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(out);
        throw Error(QStringLiteral("Не удалось записать рисунок «%1»: %2.")
                        .arg(name, QString::fromLocal8Bit(err.reason)));
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &out, &outSize);
    cinfo.image_width = JDIMENSION(rgb.width());
    cinfo.image_height = JDIMENSION(rgb.height());
    cinfo.input_components = 4;
    // QImage::Format_RGB32 is 0xffRRGGBB in native order: B, G, R, X in memory on little-endian
    // machines, X, R, G, B on big-endian ones.
    cinfo.in_color_space =
        QSysInfo::ByteOrder == QSysInfo::LittleEndian ? JCS_EXT_BGRX : JCS_EXT_XRGB;
    // Chooses the JPEG colour space from in_color_space, so that field must be set first; the
    // quality call then replaces the default tables.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray bytes(reinterpret_cast<const char *>(out), qsizetype(outSize));
    std::free(out);
    return bytes;
}

} // namespace kraeved
