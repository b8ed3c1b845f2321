/*
 * Loads the whole file into memory, then has libjpeg decode it row by row from that block. A fatal
 * libjpeg error jumps out of the library back into the decode function, which then reports false.
 */
#include "tools/bench/common/barejpeg.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace kraeved::bench {

namespace {

struct BareError {
    // Must stay the first member: the error callback casts libjpeg's pointer to it back to
    // BareError.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

// libjpeg requires that this callback never return; the default one would exit the process.
void bareErrorExit(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<BareError *>(cinfo->err)->jump, 1);
}

} // namespace

bool bareJpegDecode(const char *path, int eighths, unsigned *outWidth, unsigned *outHeight)
{
    FILE *f = std::fopen(path, "rb");
    if (!f)
        return false;
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    // Catches an empty file and also ftell's -1 on failure.
    if (size <= 0) {
        std::fclose(f);
        return false;
    }
    auto *data = static_cast<unsigned char *>(std::malloc(size_t(size)));
    const bool read = data && std::fread(data, 1, size_t(size), f) == size_t(size);
    std::fclose(f);
    if (!read) {
        std::free(data);
        return false;
    }
    unsigned char *pixels = nullptr;
    jpeg_decompress_struct cinfo;
    BareError err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = bareErrorExit;
    bool ok = false;
    jpeg_create_decompress(&cinfo);
    if (!setjmp(err.jump)) {
        jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
        jpeg_read_header(&cinfo, TRUE);
        // Set between the two calls because reading the header resets the scale and starting fixes
        // the output size.
        cinfo.scale_num = unsigned(eighths);
        cinfo.scale_denom = 8;
        // libjpeg cannot convert CMYK or YCCK to RGB, so these stay CMYK, also four bytes a pixel.
        const bool cmyk =
            cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
        cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRA;
        jpeg_start_decompress(&cinfo);
        // A 1200-pixel-wide picture at 4 eighths gives 600 pixels, so 2400 bytes a row.
        const size_t stride = size_t(cinfo.output_width) * 4;
        pixels = static_cast<unsigned char *>(std::malloc(stride * cinfo.output_height));
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW row = pixels + size_t(cinfo.output_scanline) * stride;
            jpeg_read_scanlines(&cinfo, &row, 1);
        }
        jpeg_finish_decompress(&cinfo);
        // Reached only after a complete decode, so a failure leaves the caller's values untouched.
        if (outWidth)
            *outWidth = cinfo.output_width;
        if (outHeight)
            *outHeight = cinfo.output_height;
        ok = true;
    }
    jpeg_destroy_decompress(&cinfo);
    std::free(pixels);
    std::free(data);
    return ok;
}

} // namespace kraeved::bench
