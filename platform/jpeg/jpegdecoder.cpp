#include "platform/jpeg/jpegdecoder.h"

#include "platform/files/discfile.h"
#include "platform/files/error.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace kraeved {

namespace {

// QImage::Format_RGB32 is 0xffRRGGBB in a native 32-bit word. libjpeg-turbo writes that layout
// directly; the alpha variant is used because it sets the fourth byte to 0xff, which
// Format_RGB32 requires, while the "X" variants leave it undefined.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
constexpr J_COLOR_SPACE Rgb32Space = JCS_EXT_BGRA;
constexpr int RedByte = 2, GreenByte = 1, BlueByte = 0, AlphaByte = 3;
#else
constexpr J_COLOR_SPACE Rgb32Space = JCS_EXT_ARGB;
constexpr int RedByte = 1, GreenByte = 2, BlueByte = 3, AlphaByte = 0;
#endif

// libjpeg's own working memory (progressive coefficient buffers above all). Beyond this it
// would need a backing store, which this libjpeg lacks, so it stops with an error instead of
// allocating more. A 100-megapixel progressive 4:4:4 picture needs about 600 MB.
constexpr long MaxLibjpegMemory = 640L * 1024 * 1024;

constexpr size_t BufferAlignment = 64;

// ---------------------------------------------------------------------------------------------
// Pixel buffers shared by every decoder. A decoded QImage owns its buffer until its last copy is
// destroyed; the cleanup function then hands the buffer back here, where the next decode of a
// similar size takes it with its pages already mapped.

class ImagePool {
public:
    static ImagePool &instance()
    {
        // Never destroyed: images may outlive static destruction order.
        static ImagePool *pool = new ImagePool;
        return *pool;
    }

    unsigned char *acquire(size_t bytes)
    {
        {
            std::lock_guard lock(m_mutex);
            const size_t upper = std::max(bytes * 2, bytes + (size_t(1) << 20));
            auto best = m_free.end();
            for (auto it = m_free.begin(); it != m_free.end(); ++it) {
                const size_t cap = capacityOf(*it);
                if (cap >= bytes && cap <= upper
                    && (best == m_free.end() || cap < capacityOf(*best)))
                    best = it;
            }
            if (best != m_free.end()) {
                unsigned char *data = *best;
                m_free.erase(best);
                m_retained -= capacityOf(data);
                ++m_reuses;
                ++m_outstanding;
                return data;
            }
        }
        const size_t step = bytes >= (size_t(1) << 20) ? 256 * 1024 : 4096;
        const size_t capacity = (bytes + step - 1) / step * step;
        auto *block = static_cast<unsigned char *>(
            std::aligned_alloc(BufferAlignment, capacity + BufferAlignment));
        if (!block)
            return nullptr;
        std::memcpy(block, &capacity, sizeof capacity);
        std::lock_guard lock(m_mutex);
        ++m_allocations;
        ++m_outstanding;
        return block + BufferAlignment;
    }

    void release(unsigned char *data)
    {
        std::vector<unsigned char *> toFree;
        {
            std::lock_guard lock(m_mutex);
            --m_outstanding;
            m_free.push_back(data);
            m_retained += capacityOf(data);
            trimToLimit(toFree);
        }
        for (unsigned char *p : toFree)
            std::free(p - BufferAlignment);
    }

    JpegBufferStats stats()
    {
        std::lock_guard lock(m_mutex);
        JpegBufferStats s;
        s.allocations = m_allocations;
        s.reuses = m_reuses;
        s.retainedBytes = qint64(m_retained);
        s.outstanding = m_outstanding;
        return s;
    }

    void setLimit(size_t bytes)
    {
        std::vector<unsigned char *> toFree;
        {
            std::lock_guard lock(m_mutex);
            m_limit = bytes;
            trimToLimit(toFree);
        }
        for (unsigned char *p : toFree)
            std::free(p - BufferAlignment);
    }

private:
    // Takes retained buffers off the free list until the rest fits the limit; the caller frees
    // them once the lock is released. Oldest first: the most recently returned buffer is the
    // likeliest to fit the next picture. Called with the lock held.
    void trimToLimit(std::vector<unsigned char *> &toFree)
    {
        while (m_retained > m_limit && !m_free.empty()) {
            unsigned char *victim = m_free.front();
            m_free.erase(m_free.begin());
            m_retained -= capacityOf(victim);
            toFree.push_back(victim);
        }
    }

    static size_t capacityOf(const unsigned char *data)
    {
        size_t cap;
        std::memcpy(&cap, data - BufferAlignment, sizeof cap);
        return cap;
    }

    std::mutex m_mutex;
    std::vector<unsigned char *> m_free;
    size_t m_retained = 0;
    size_t m_limit = size_t(JpegDecoder::DefaultBufferRetainLimit);
    qint64 m_allocations = 0;
    qint64 m_reuses = 0;
    qint64 m_outstanding = 0;
};

void releaseImageBuffer(void *info)
{
    ImagePool::instance().release(static_cast<unsigned char *>(info));
}

// Holds a pool buffer until an image takes it over; gives it back on every error path.
class PooledBuffer {
public:
    explicit PooledBuffer(size_t bytes) : m_data(ImagePool::instance().acquire(bytes)) {}
    ~PooledBuffer()
    {
        if (m_data)
            ImagePool::instance().release(m_data);
    }
    PooledBuffer(const PooledBuffer &) = delete;
    PooledBuffer &operator=(const PooledBuffer &) = delete;

    unsigned char *data() const { return m_data; }
    void handOver() { m_data = nullptr; }

private:
    unsigned char *m_data;
};

// ---------------------------------------------------------------------------------------------
// Error handling. libjpeg reports a fatal error through error_exit, which must not return; we
// longjmp back to the phase function that called libjpeg. Those functions keep only plain C
// data alive across setjmp, so no destructor is skipped; the C++ caller then turns the recorded
// reason into a kraeved::Error and aborts the decompression, which frees libjpeg's memory.

struct ErrorManager {
    jpeg_error_mgr pub; // first, so libjpeg's pointer is also ours
    std::jmp_buf jump;
    int failureCode;    // the JERR_ or JWRN_ code that stopped the decode
    bool allowTruncation; // set while the pixels are decoded: an early end is shown in part
    bool truncated;       // the data ended early (libjpeg put in an end marker of its own)
    char reason[JMSG_LENGTH_MAX];
};

ErrorManager *errorsOf(j_common_ptr cinfo)
{
    return reinterpret_cast<ErrorManager *>(cinfo->err);
}

[[noreturn]] void failWithCurrentMessage(j_common_ptr cinfo)
{
    ErrorManager *err = errorsOf(cinfo);
    err->failureCode = err->pub.msg_code;
    (*err->pub.format_message)(cinfo, err->reason);
    std::longjmp(err->jump, 1);
}

void onErrorExit(j_common_ptr cinfo)
{
    failWithCurrentMessage(cinfo);
}

// Warnings that leave the picture whole: libjpeg skips stray bytes up to the next marker,
// ignores an unknown Adobe transform code, a bad ICC chunk (only read on request), a newer
// JFIF revision and nonsense SOS fields of a sequential scan. Every other warning means pixels
// were lost (the file ends early, entropy data does not decode, a progression lacks
// coefficients), and the picture is refused rather than shown half grey.
bool isHarmlessWarning(int code)
{
    switch (code) {
    case JWRN_EXTRANEOUS_DATA:
    case JWRN_ADOBE_XFORM:
    case JWRN_BOGUS_ICC:
    case JWRN_JFIF_MAJOR:
    case JWRN_NOT_SEQUENTIAL:
    case JWRN_TOO_MUCH_DATA:
        return true;
    default:
        return false;
    }
}

void onEmitMessage(j_common_ptr cinfo, int level)
{
    if (level >= 0)
        return; // trace output
    ErrorManager *err = errorsOf(cinfo);
    ++err->pub.num_warnings;
    // A file cut short once its header was read is shown as far as it goes, as browsers do:
    // libjpeg ends the data with an EOI marker of its own and the rest of the picture comes
    // out grey. The warnings that follow (the entropy decoder meeting that marker) belong to
    // the same early end. (libjpeg reads ahead: a file without only its final marker counts
    // as cut short too.)
    if (err->allowTruncation && err->pub.msg_code == JWRN_JPEG_EOF)
        err->truncated = true;
    if (err->truncated || isHarmlessWarning(err->pub.msg_code))
        return;
    failWithCurrentMessage(cinfo);
}

void onOutputMessage(j_common_ptr) {}

void setUpErrors(ErrorManager *err)
{
    jpeg_std_error(&err->pub);
    err->pub.error_exit = onErrorExit;
    err->pub.emit_message = onEmitMessage;
    err->pub.output_message = onOutputMessage;
    err->failureCode = 0;
    err->allowTruncation = false;
    err->truncated = false;
    err->reason[0] = '\0';
}

QString russianReason(int code)
{
    switch (code) {
    case JWRN_JPEG_EOF:
    case JERR_INPUT_EOF:
        return QStringLiteral("файл обрывается раньше конца рисунка");
    case JERR_INPUT_EMPTY:
        return QStringLiteral("файл пуст");
    case JERR_NO_SOI:
        return QStringLiteral("это не файл JPEG");
    case JERR_BAD_PRECISION:
    case JERR_SOF_UNSUPPORTED:
    case JERR_NOT_COMPILED:
    case JERR_ARITH_NOTIMPL:
    case JERR_CONVERSION_NOTIMPL:
    case JERR_BAD_J_COLORSPACE:
        return QStringLiteral("такой вид JPEG не поддерживается");
    case JERR_OUT_OF_MEMORY:
    case JERR_NO_BACKING_STORE:
        return QStringLiteral("не хватает памяти, чтобы распаковать рисунок");
    case JERR_IMAGE_TOO_BIG:
    case JERR_WIDTH_OVERFLOW:
        return QStringLiteral("размер рисунка слишком велик");
    case JERR_EMPTY_IMAGE:
        return QStringLiteral("в заголовке рисунка нулевой размер");
    default:
        return QStringLiteral("данные рисунка повреждены");
    }
}

[[noreturn]] void throwUnreadable(const QString &fileName, const QString &reason)
{
    throw Error(QStringLiteral("Рисунок «%1» не читается: %2.").arg(fileName, reason));
}

[[noreturn]] void throwLibjpegError(const QString &fileName, const ErrorManager &err)
{
    throwUnreadable(fileName, QStringLiteral("%1 (libjpeg: %2)")
                                  .arg(russianReason(err.failureCode),
                                       QString::fromLocal8Bit(err.reason)));
}

void checkLimits(QSize natural, const QString &fileName)
{
    if (natural.width() > JpegDecoder::MaxSide || natural.height() > JpegDecoder::MaxSide
        || qint64(natural.width()) * natural.height() > JpegDecoder::MaxPixels) {
        throwUnreadable(fileName,
                        QStringLiteral("размер %1×%2 точек слишком велик (допускается не "
                                       "более %3 точек по стороне и %4 млн точек всего)")
                            .arg(natural.width())
                            .arg(natural.height())
                            .arg(JpegDecoder::MaxSide)
                            .arg(JpegDecoder::MaxPixels / 1'000'000));
    }
}

// ---------------------------------------------------------------------------------------------
// The phases that call libjpeg. Each arms its own setjmp and holds nothing but plain data.

bool createDecompress(jpeg_decompress_struct *cinfo, ErrorManager *err)
{
    setUpErrors(err);
    cinfo->err = &err->pub;
    if (setjmp(err->jump))
        return false;
    jpeg_create_decompress(cinfo);
    cinfo->mem->max_memory_to_use = MaxLibjpegMemory;
    return true;
}

bool readHeader(jpeg_decompress_struct *cinfo, const unsigned char *data, unsigned long size)
{
    if (setjmp(errorsOf(reinterpret_cast<j_common_ptr>(cinfo))->jump))
        return false;
    jpeg_mem_src(cinfo, data, size);
    jpeg_read_header(cinfo, TRUE);
    return true;
}

bool readHeaderFromSource(jpeg_decompress_struct *cinfo)
{
    if (setjmp(errorsOf(reinterpret_cast<j_common_ptr>(cinfo))->jump))
        return false;
    jpeg_read_header(cinfo, TRUE);
    return true;
}

bool calcOutputDimensions(jpeg_decompress_struct *cinfo)
{
    if (setjmp(errorsOf(reinterpret_cast<j_common_ptr>(cinfo))->jump))
        return false;
    jpeg_calc_output_dimensions(cinfo);
    return true;
}

struct DecodeJob {
    unsigned char *pixels;
    size_t stride;
    JDIMENSION width;
    JDIMENSION height;
    bool cmyk;
    bool invertedCmyk; // Adobe's convention: 0 is full ink
};

// Rounded x * y / 255 for bytes.
inline unsigned mul255(unsigned x, unsigned y)
{
    const unsigned t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

void cmykRowsToRgb32(unsigned char *row, size_t stride, JDIMENSION width, int rows, bool inverted)
{
    for (int r = 0; r < rows; ++r, row += stride) {
        unsigned char *p = row;
        for (JDIMENSION x = 0; x < width; ++x, p += 4) {
            unsigned c = p[0], m = p[1], y = p[2], k = p[3];
            if (!inverted) {
                c = 255 - c;
                m = 255 - m;
                y = 255 - y;
                k = 255 - k;
            }
            p[RedByte] = static_cast<unsigned char>(mul255(c, k));
            p[GreenByte] = static_cast<unsigned char>(mul255(m, k));
            p[BlueByte] = static_cast<unsigned char>(mul255(y, k));
            p[AlphaByte] = 0xff;
        }
    }
}

bool decompressInto(jpeg_decompress_struct *cinfo, const DecodeJob *job)
{
    ErrorManager *err = errorsOf(reinterpret_cast<j_common_ptr>(cinfo));
    if (setjmp(err->jump))
        return false;
    err->allowTruncation = true;
    jpeg_start_decompress(cinfo);
    if (cinfo->output_width != job->width || cinfo->output_height != job->height
        || cinfo->output_components != 4) {
        err->failureCode = JERR_CONVERSION_NOTIMPL;
        std::snprintf(err->reason, sizeof err->reason, "unexpected output layout");
        return false;
    }
    JSAMPROW rows[16];
    while (cinfo->output_scanline < cinfo->output_height) {
        const JDIMENSION first = cinfo->output_scanline;
        const JDIMENSION want = std::min<JDIMENSION>(16, cinfo->output_height - first);
        for (JDIMENSION i = 0; i < want; ++i)
            rows[i] = job->pixels + (first + i) * job->stride;
        const JDIMENSION got = jpeg_read_scanlines(cinfo, rows, want);
        if (got == 0) {
            // Only a suspending source returns nothing; ours never does. Do not spin.
            err->failureCode = JERR_INPUT_EOF;
            std::snprintf(err->reason, sizeof err->reason, "no scanlines returned");
            return false;
        }
        if (job->cmyk)
            cmykRowsToRgb32(rows[0], job->stride, job->width, int(got), job->invertedCmyk);
    }
    jpeg_finish_decompress(cinfo);
    return true;
}

// A source manager that reads the file in small pieces, so that reading the header touches
// only the start of the file; skipped marker segments (EXIF, ICC) are seeked over.
struct FileSource {
    jpeg_source_mgr pub;
    DiscFile *file;
    QString readError; // a read error met inside libjpeg, reported once it has returned
    JOCTET buffer[16384];
};

void initFileSource(j_decompress_ptr) {}

boolean fillFromFile(j_decompress_ptr cinfo)
{
    auto *src = reinterpret_cast<FileSource *>(cinfo->src);
    qint64 n = 0;
    // No exception may cross libjpeg's C frames: a read error is kept and reported as the end
    // of the file here, and as the read error once libjpeg has returned.
    try {
        n = src->file->read(reinterpret_cast<char *>(src->buffer), sizeof src->buffer);
    } catch (const Error &e) {
        src->readError = e.message();
    }
    if (n <= 0) {
        WARNMS(cinfo, JWRN_JPEG_EOF);
        // Not reached: our warning handler stops on an early end. Keep libjpeg's convention.
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        n = 2;
    }
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = size_t(n);
    return TRUE;
}

void skipInFile(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    auto *src = reinterpret_cast<FileSource *>(cinfo->src);
    if (size_t(count) <= src->pub.bytes_in_buffer) {
        src->pub.next_input_byte += count;
        src->pub.bytes_in_buffer -= size_t(count);
        return;
    }
    const qint64 beyond = count - qint64(src->pub.bytes_in_buffer);
    src->pub.bytes_in_buffer = 0;
    // Past the end the next read returns nothing, which reports the early end.
    src->file->seek(src->file->pos() + beyond);
}

void termFileSource(j_decompress_ptr) {}

// A decompressor for one picture or one header read: created and destroyed around it.
struct Decompressor {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    bool created = false;

    ~Decompressor()
    {
        if (created)
            jpeg_destroy_decompress(&cinfo);
    }
};

void createSession(Decompressor &s, const QString &fileName)
{
    if (!createDecompress(&s.cinfo, &s.err))
        throwLibjpegError(fileName, s.err);
    s.created = true;
}

QSize sizeAfterHeader(const jpeg_decompress_struct &cinfo, const QString &fileName)
{
    const QSize natural(int(cinfo.image_width), int(cinfo.image_height));
    checkLimits(natural, fileName);
    return natural;
}

} // namespace

// ---------------------------------------------------------------------------------------------

struct JpegDecoder::State {
    // The file-read buffer, kept between decodes; its pages stay mapped.
    unsigned char *fileData = nullptr;
    size_t fileCapacity = 0;

    ~State() { std::free(fileData); }

    size_t readFile(const QString &path);
    DecodedPicture decode(const unsigned char *data, size_t size, const QString &fileName,
                          QSize minSize);
};

size_t JpegDecoder::State::readFile(const QString &path)
{
    DiscFile file(path);
    const qint64 size = file.size();
    if (size > MaxFileBytes)
        throwUnreadable(path, QStringLiteral("файл слишком велик (%1 байт)").arg(size));
    // One byte more than the size shows whether the file grew while being read.
    const size_t need = size_t(size) + 1;
    if (need > fileCapacity || (fileCapacity > (size_t(32) << 20) && need < fileCapacity / 4)) {
        const size_t step = size_t(1) << 20;
        const size_t capacity = (need + step - 1) / step * step;
        auto *fresh = static_cast<unsigned char *>(std::malloc(capacity));
        if (!fresh)
            throwUnreadable(path, QStringLiteral("не хватает памяти, чтобы прочитать файл"));
        std::free(fileData);
        fileData = fresh;
        fileCapacity = capacity;
    }
    const qint64 total = file.readFully(reinterpret_cast<char *>(fileData), qint64(need));
    if (total > size)
        throwUnreadable(path, QStringLiteral("файл меняется во время чтения"));
    return size_t(total);
}

DecodedPicture JpegDecoder::State::decode(const unsigned char *data, size_t size,
                                          const QString &fileName, QSize minSize)
{
    if (size == 0)
        throwUnreadable(fileName, QStringLiteral("файл пуст"));
    // A fresh decompressor for every picture: libjpeg keeps Huffman and quantisation tables
    // from one datastream to the next, so a file without its own tables (Motion-JPEG frames
    // rely on the standard ones) would otherwise decode with the previous file's tables.
    // Creating one costs a few small allocations; its destructor frees whatever libjpeg holds,
    // on every path.
    Decompressor s;
    createSession(s, fileName);
    jpeg_decompress_struct &cinfo = s.cinfo;
    ErrorManager &err = s.err;
    if (!readHeader(&cinfo, data, static_cast<unsigned long>(size)))
        throwLibjpegError(fileName, err);

    const QSize natural(int(cinfo.image_width), int(cinfo.image_height));
    checkLimits(natural, fileName);

    const int eighths = JpegDecoder::scaleEighthsFor(natural, minSize);
    cinfo.scale_num = unsigned(eighths);
    cinfo.scale_denom = 8;
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = cmyk ? JCS_CMYK : Rgb32Space;
    if (!calcOutputDimensions(&cinfo))
        throwLibjpegError(fileName, err);

    DecodeJob job{};
    job.width = cinfo.output_width;
    job.height = cinfo.output_height;
    job.stride = size_t(job.width) * 4;
    job.cmyk = cmyk;
    job.invertedCmyk = cinfo.saw_Adobe_marker;
    PooledBuffer buffer(job.stride * job.height);
    if (!buffer.data())
        throwUnreadable(fileName, QStringLiteral("не хватает памяти для рисунка %1×%2 точек")
                                      .arg(job.width)
                                      .arg(job.height));
    job.pixels = buffer.data();
    if (!decompressInto(&cinfo, &job))
        throwLibjpegError(fileName, err);

    DecodedPicture result;
    result.image = QImage(job.pixels, int(job.width), int(job.height), qsizetype(job.stride),
                          QImage::Format_RGB32, releaseImageBuffer, job.pixels);
    if (result.image.isNull())
        throwUnreadable(fileName, QStringLiteral("не хватает памяти для рисунка %1×%2 точек")
                                      .arg(job.width)
                                      .arg(job.height));
    buffer.handOver();
    result.naturalSize = natural;
    result.scaleEighths = eighths;
    result.partial = err.truncated;
    return result;
}

JpegDecoder::JpegDecoder() : d(std::make_unique<State>()) {}

JpegDecoder::~JpegDecoder() = default;

JpegDecoder &JpegDecoder::forThisThread()
{
    static thread_local JpegDecoder decoder;
    return decoder;
}

QSize JpegDecoder::naturalSize(const QString &path)
{
    DiscFile file(path);
    return naturalSize(file);
}

QSize JpegDecoder::naturalSize(DiscFile &file)
{
    const QString &path = file.shownName();
    if (file.size() == 0)
        throwUnreadable(path, QStringLiteral("файл пуст"));
    Decompressor s;
    createSession(s, path);
    FileSource source;
    source.pub.init_source = initFileSource;
    source.pub.fill_input_buffer = fillFromFile;
    source.pub.skip_input_data = skipInFile;
    source.pub.resync_to_restart = jpeg_resync_to_restart;
    source.pub.term_source = termFileSource;
    source.pub.next_input_byte = nullptr;
    source.pub.bytes_in_buffer = 0;
    source.file = &file;
    s.cinfo.src = &source.pub;
    if (!readHeaderFromSource(&s.cinfo)) {
        if (!source.readError.isEmpty())
            throw Error(source.readError);
        throwLibjpegError(path, s.err);
    }
    return sizeAfterHeader(s.cinfo, path);
}

QSize JpegDecoder::naturalSize(const QByteArray &bytes, const QString &fileName)
{
    if (bytes.isEmpty())
        throwUnreadable(fileName, QStringLiteral("файл пуст"));
    Decompressor s;
    createSession(s, fileName);
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    if (!readHeader(&s.cinfo, data, static_cast<unsigned long>(bytes.size())))
        throwLibjpegError(fileName, s.err);
    return sizeAfterHeader(s.cinfo, fileName);
}

DecodedPicture JpegDecoder::decode(const QString &path, QSize minSize)
{
    const size_t size = d->readFile(path);
    return d->decode(d->fileData, size, path, minSize);
}

DecodedPicture JpegDecoder::decode(const QByteArray &bytes, const QString &fileName,
                                   QSize minSize)
{
    return d->decode(reinterpret_cast<const unsigned char *>(bytes.constData()),
                     size_t(bytes.size()), fileName, minSize);
}

QSize JpegDecoder::scaledSize(QSize natural, int eighths)
{
    const auto scale = [eighths](int side) {
        return int((qint64(side) * eighths + 7) / 8);
    };
    return QSize(scale(natural.width()), scale(natural.height()));
}

int JpegDecoder::scaleEighthsFor(QSize natural, QSize minSize)
{
    if (minSize.width() <= 0 && minSize.height() <= 0)
        return 8;
    for (int m = 1; m < 8; ++m) {
        const QSize out = scaledSize(natural, m);
        if (out.width() >= minSize.width() && out.height() >= minSize.height())
            return m;
    }
    return 8;
}

JpegBufferStats JpegDecoder::bufferStats()
{
    return ImagePool::instance().stats();
}

void JpegDecoder::setBufferRetainLimit(qint64 bytes)
{
    ImagePool::instance().setLimit(size_t(std::max<qint64>(bytes, 0)));
}

} // namespace kraeved
