// fuzz-seeds OUTDIR
// Writes the seed corpora of the fuzz targets into OUTDIR/<target>/, one file per seed. The
// seeds are files of a small disc written by DiscBuilder, the tests' own fixture builder, with
// the demo disc's titles, so they follow the disc's formats as the tests and the demo disc do.

#include "platform/files/error.h"
#include "platform/media/aviheader.h"
#include "tools/mkdisc/demodisc.h"
#include "tools/mkdisc/discbuilder.h"
#include "tools/mkdisc/media.h"
#include "tools/mkdisc/richtext.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tools/mkdisc/imagewriter.h"

#include <jpeglib.h>

using namespace kraeved;

namespace {

// Writes seeds into one folder per fuzz target and counts them. A file is read from the disc when
// addFile() is called, so writeSeeds() can seed a disc file, rewrite it through the builder and
// seed it again under a suffix.
class Seeds {
public:
    Seeds(const QString &out, const DiscBuilder &disc) : m_out(out), m_disc(disc) {}

    // Creates the target's folder on demand; mkpath() also accepts one that already exists. A
    // second seed with the same target and name goes to the same path, so names must differ within
    // a target.
    void add(const QString &target, const QString &name, const QByteArray &bytes)
    {
        const QString folder = m_out + u'/' + target;
        QDir().mkpath(folder);
        DiscBuilder::writeFile(folder + u'/' + name, bytes);
        ++m_count;
    }

    // A file of the disc, under its disc path with the backslashes as underscores.
    // Of a longer file only the first maxBytes; `suffix` tells apart two versions of a file.
    void addFile(const QString &target, const QString &discPath, qsizetype maxBytes = -1,
                 const QString &suffix = {})
    {
        QFile f(m_disc.filePath(discPath));
        // A file the builder did not write ends the whole run through main(), except where
        // writeSeeds() catches the Error for an optional seed.
        if (!f.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("cannot read %1").arg(f.fileName()));
        // Keeping the folders in the name stops equal file names from colliding: 00\00\RAZDEL.IND
        // becomes 00_00_RAZDEL.IND and 00\01\RAZDEL.IND becomes 00_01_RAZDEL.IND. A file shorter
        // than maxBytes is taken whole.
        add(target, QString(discPath).replace(u'\\', u'_') + suffix,
            maxBytes < 0 ? f.readAll() : f.read(maxBytes));
    }

    int count() const { return m_count; }

private:
    QString m_out;
    // Not owned: the builder must outlive this object.
    const DiscBuilder &m_disc;
    int m_count = 0;
};

// JPEG variants the builder's encoder (Qt's) does not write but discs may hold: CMYK and YCCK
// with Adobe's marker, arithmetic coding, restart markers. Written with libjpeg directly.
struct LibjpegSeed {
    J_COLOR_SPACE input = JCS_RGB;
    J_COLOR_SPACE stored = JCS_YCbCr;
    bool arithmetic = false;
    bool progressive = false;
    // Counted in rows of MCUs, not pixel lines; 0 writes no restart markers.
    unsigned restartRows = 0;
};

// Compresses a fixed 24x16 pattern in memory and returns the file's bytes. The libjpeg calls
// depend on their order: defaults first, then the colour space, then whatever overrides or builds
// on them.
QByteArray libjpegSeed(const LibjpegSeed &seed)
{
    const int width = 24;
    const int height = 16;
    // Must agree with the input colour space, since it also sets the row length: 24 * 4 = 96 bytes
    // for CMYK, 24 * 3 = 72 for RGB.
    const int components = seed.input == JCS_CMYK ? 4 : 3;
    jpeg_compress_struct c;
    jpeg_error_mgr errors;
    // The error manager has to be in place before jpeg_create_compress(), which may already report
    // through it.
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    // Given a null buffer and size 0, libjpeg allocates the memory itself with malloc and grows it
    // as needed; the caller has to free it.
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = width;
    c.image_height = height;
    c.input_components = components;
    c.in_color_space = seed.input;
    // Reads in_color_space and resets the other parameters, so it comes after the input
    // description and before every setting below.
    jpeg_set_defaults(&c);
    // The defaults would store RGB as YCbCr and CMYK as CMYK; YCCK and grey are reached only by
    // this call.
    jpeg_set_colorspace(&c, seed.stored);
    jpeg_set_quality(&c, 60, TRUE);
    c.arith_code = seed.arithmetic ? TRUE : FALSE;
    c.restart_in_rows = int(seed.restartRows);
    // The scan script depends on the number of components and the stored colour space, so it is
    // built after both are settled.
    if (seed.progressive)
        jpeg_simple_progression(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(size_t(width * components));
    while (c.next_scanline < c.image_height) {
        for (size_t i = 0; i < row.size(); ++i)
            row[i] = static_cast<unsigned char>((i * 7 + c.next_scanline * 13) & 0xff);
        JSAMPROW rows[1] = {row.data()};
        // Advances next_scanline, which ends the loop.
        jpeg_write_scanlines(&c, rows, 1);
    }
    // Flushes the last data and sets buffer and size to their final values; neither may be used
    // before it.
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    // Copies the bytes, so the buffer can be freed next. jpeg_destroy_compress() leaves that
    // buffer alone.
    QByteArray out(reinterpret_cast<const char *>(buffer), qsizetype(size));
    std::free(buffer);
    return out;
}

QStringList titlesOf(const QList<mkdisc::DemoSection> &sections)
{
    QStringList titles;
    for (const auto &s : sections)
        titles.append(QString::fromUtf8(s.title));
    return titles;
}

// Builds the disc in a temporary folder, which is deleted on return, and copies seeds out as it
// goes. Steps that rewrite a file must stay after the addFile() that wants the earlier version.
void writeSeeds(const QString &out)
{
    QTemporaryDir dir;
    if (!dir.isValid())
        throw Error(QStringLiteral("no temporary folder"));
    DiscBuilder b(dir.path());
    Seeds seeds(out, b);
    b.minimalDisc();

    // The list files, with the demo disc's titles.
    QStringList themes;
    const auto &album = mkdisc::demoAlbum();
    for (const auto &theme : album)
        themes.append(QString::fromUtf8(theme.title));
    b.themes(themes);
    b.sections(0, titlesOf(album.first().sections));
    QStringList books;
    for (const auto &book : mkdisc::demoLibrary())
        books.append(QString::fromUtf8(book.title));
    b.books(books, mkdisc::demoBookIconLine());
    const auto &firstBook = mkdisc::demoLibrary().first();
    QStringList articles;
    for (const auto &article : firstBook.articles)
        articles.append(QString::fromUtf8(article.title));
    b.articles(0, articles, QString::fromUtf8(firstBook.iconLine));
    b.aboutList(mkdisc::demoAboutTitles());
    QList<DiscBuilder::Song> songs = mkdisc::demoSongs();
    for (auto &song : songs)
        song.file = false;
    b.songs(songs);
    QList<DiscBuilder::Film> films = mkdisc::demoFilms();
    for (auto &film : films)
        film.file = false;
    b.films(films);
    for (const QString &list :
         QStringList{QStringLiteral("INI\\THEME.INI"), QStringLiteral("00\\RAZDEL.INI"),
                     QStringLiteral("TEXT\\TEXT.INI"), QStringLiteral("TEXT\\00\\TITLE.INI"),
                     QStringLiteral("ABOUT\\TITLE.INI"), QStringLiteral("MUSIC\\MUSIC.INI"),
                     QStringLiteral("VIDEO\\FILMS.INI")})
        seeds.addFile(QStringLiteral("lists"), list);

    // The album: small pictures of every kind, plain, progressive and grey.
    b.photo(0, 0, 192005, "SNPI",
            {.size = QSize(48, 32),
             .description = QStringLiteral("<b>Площадь</b> и собор"),
             .date = QStringLiteral("1905 год")});
    b.photo(0, 0, 192006, "SN", {.size = QSize(40, 40), .progressive = true});
    // Neither side is a multiple of 8 (33 = 4 * 8 + 1, 17 = 2 * 8 + 1), so the picture has partly
    // filled blocks at its right and bottom edges.
    b.photo(0, 0, 192007, "S", {.size = QSize(33, 17), .grayscale = true});
    b.jpeg(u"00\\00\\RAZDEL.JPG", {.size = QSize(64, 48), .quality = 40});
    for (const QString &picture :
         QStringList{QStringLiteral("00\\00\\192005S.JPG"), QStringLiteral("00\\00\\192005I.JPG"),
                     QStringLiteral("00\\00\\192006S.JPG"), QStringLiteral("00\\00\\192007S.JPG"),
                     QStringLiteral("00\\00\\RAZDEL.JPG")})
        seeds.addFile(QStringLiteral("jpeg"), picture);

    seeds.add(QStringLiteral("jpeg"), QStringLiteral("cmyk.jpg"),
              libjpegSeed({.input = JCS_CMYK, .stored = JCS_CMYK}));
    seeds.add(QStringLiteral("jpeg"), QStringLiteral("ycck-progressive.jpg"),
              libjpegSeed({.input = JCS_CMYK, .stored = JCS_YCCK, .progressive = true}));
    seeds.add(QStringLiteral("jpeg"), QStringLiteral("arithmetic-restarts.jpg"),
              libjpegSeed({.arithmetic = true, .restartRows = 1}));
    // With one grey component an MCU row is 8 lines high, so the 16 lines make two rows with a
    // restart marker between them.
    seeds.add(QStringLiteral("jpeg"), QStringLiteral("grey-restarts.jpg"),
              libjpegSeed({.stored = JCS_GRAYSCALE, .restartRows = 1}));

    // The section's index, and the folder's listing as the scan sees it.
    b.sectionIndex(0, 0, {192005, 192006, 192007});
    b.sectionIndex(0, 1, {192006});
    seeds.addFile(QStringLiteral("sectionindex"), QStringLiteral("00\\00\\RAZDEL.IND"));
    seeds.addFile(QStringLiteral("sectionindex"), QStringLiteral("00\\01\\RAZDEL.IND"));
    // The photoname target takes its first line as the number range, so the range must precede the
    // names.
    QStringList listing{QStringLiteral("192000 205100")};
    // Listed after the pictures and the index are written, so it also holds names the scan must
    // leave out, such as RAZDEL.JPG and the other variants of 192005.
    listing += QDir(b.filePath(u"00\\00")).entryList(QDir::Files, QDir::Name);
    seeds.add(QStringLiteral("photoname"), QStringLiteral("00_00_listing"),
              listing.join(QStringLiteral("\r\n")).toLatin1());
    // Start and end of this range are equal, the narrowest range that still admits a number, as
    // both ends are inclusive.
    seeds.add(
        QStringLiteral("photoname"), QStringLiteral("names"),
        (QStringList{QStringLiteral("192006 192006"), DiscBuilder::photoName(0, 0, 192005, 'S'),
                     DiscBuilder::photoName(12, 34, 192006, 'N'),
                     DiscBuilder::photoName(0, 0, 192007, 'I')}
             .join(QStringLiteral("\r\n")))
            .toLatin1());

    // The information base and the settings, whole and cut short.
    b.infoBase();
    seeds.addFile(QStringLiteral("infobase"), QStringLiteral("INI\\KRAEVED.INF"));
    b.infoBase({.rangeStart = 1,
                .rangeEnd = 999999,
                .lineCount = 19,
                .lines = {{11, QStringLiteral(" 0012 ")}}});
    // The suffix keeps this version from replacing the seed added just before under the same disc
    // path.
    seeds.addFile(QStringLiteral("infobase"), QStringLiteral("INI\\KRAEVED.INF"), -1,
                  QStringLiteral(".short"));
    seeds.addFile(QStringLiteral("settings"), QStringLiteral("INI\\KRAEVED.INI"));
    b.defaultSettings({{13, QStringLiteral("N")}, {3, QStringLiteral("4")}}, 20);
    seeds.addFile(QStringLiteral("settings"), QStringLiteral("INI\\KRAEVED.INI"), -1,
                  QStringLiteral(".short"));

    // Texts: an article, a description, an About text.
    for (const QString &text :
         QStringList{QStringLiteral("TEXT\\00\\00.RTF"), QStringLiteral("00\\00\\192005S.RTF"),
                     QStringLiteral("ABOUT\\00.RTF")})
        seeds.addFile(QStringLiteral("rtf"), text);

    // Films: the head of a short AVI as the cinema reads it (ffmpeg writes it), and a RIFF file
    // that is no film.
    b.wav(u"INI\\CLICK.WAV");
    seeds.addFile(QStringLiteral("avi"), QStringLiteral("INI\\CLICK.WAV"), 256);
    // The film is optional: if it cannot be made or read, the Error is reported and the remaining
    // seeds are still written.
    try {
        const QString film = b.filePath(u"VIDEO\\00.AVI");
        QDir().mkpath(QFileInfo(film).absolutePath());
        mkdisc::makeFilm(film, 3, QSize(32, 24), 1, QStringLiteral("Фильм"));
        seeds.addFile(QStringLiteral("avi"), QStringLiteral("VIDEO\\00.AVI"), 4096);
    } catch (const Error &e) {
        std::fprintf(stderr, "fuzz-seeds: no AVI seed (%s)\n", qPrintable(e.message()));
    }
    // Disc images of a small disc, as each Debian program writes them, and raw frames of one.
    {
        // A separate, nearly empty disc keeps the image seeds small.
        QTemporaryDir small;
        DiscBuilder s(small.path());
        s.infoBase();
        s.themes({QStringLiteral("Улицы и площади")});
        s.richText(u"TEXT\\00\\00.RTF", {QStringLiteral("Текст статьи.")});
        // Nineteen bytes, the length of one index record.
        s.file(u"00\\00\\RAZDEL.IND", QByteArray(19, '0'));
        const struct {
            mkdisc::IsoFlavour flavour;
            const char *name;
        } flavours[] = {{mkdisc::IsoFlavour::Joliet, "joliet.iso"},
                        {mkdisc::IsoFlavour::RockRidge, "rockridge.iso"},
                        {mkdisc::IsoFlavour::Plain, "plain.iso"}};
        for (const auto &f : flavours) {
            if (!mkdisc::canWriteImage(f.flavour))
                continue;
            // The image goes into the other temporary folder, so it does not become part of the
            // tree being imaged.
            const QString iso = dir.filePath(QString::fromLatin1(f.name));
            // Caught per flavour, so one failing image program does not cost the seeds of the
            // others.
            try {
                mkdisc::writeIsoImage(small.path(), iso, f.flavour);
                QFile in(iso);
                if (in.open(QIODevice::ReadOnly))
                    seeds.add(QStringLiteral("image"), QString::fromLatin1(f.name), in.readAll());
                // One flavour is enough for the raw frames and the sheets, so they are made from
                // the plain image only.
                if (f.flavour == mkdisc::IsoFlavour::Plain) {
                    mkdisc::writeBinCue(iso, dir.filePath(QStringLiteral("raw.bin")),
                                        dir.filePath(QStringLiteral("raw.cue")));
                    QFile raw(dir.filePath(QStringLiteral("raw.bin")));
                    if (raw.open(QIODevice::ReadOnly)) {
                        const QByteArray frames = raw.readAll();
                        seeds.add(QStringLiteral("image"), QStringLiteral("raw.bin"), frames);
                        // Sheets naming a data file beside them, as the target reads them:
                        // "CUE\n" or "TOC\n", the text, four zero bytes, the data file.
                        const QByteArray gap(4, '\0');
                        // The sheet is composed here, not read from the raw.cue that writeBinCue()
                        // was told to write, because it must name DATA.BIN. The zero bytes come
                        // from a QByteArray, as a zero inside the literal would end the text.
                        seeds.add(QStringLiteral("image"), QStringLiteral("raw.cue"),
                                  "CUE\nFILE \"DATA.BIN\" BINARY\n  TRACK 01 MODE1/2352\n"
                                  "    INDEX 01 00:00:00\n" +
                                      gap + frames);
                        // The image was already read to its end; without going back, readAll()
                        // would return nothing.
                        in.seek(0);
                        // This sheet gets the ISO image itself, as MODE1 in a TOC means bare
                        // 2048-byte sectors, while the cue sheet's MODE1/2352 goes with the raw
                        // frames.
                        seeds.add(QStringLiteral("image"), QStringLiteral("mode1.toc"),
                                  "TOC\nCD_ROM\nTRACK MODE1\nDATAFILE \"data.bin\"\n" + gap +
                                      in.readAll());
                    }
                }
            } catch (const Error &e) {
                std::fprintf(stderr, "fuzz-seeds: no %s seed (%s)\n", f.name,
                             qPrintable(e.message()));
            }
        }
    }
    // Optional seeds that were skipped are not in the count.
    std::printf("fuzz-seeds: %d seeds in %s\n", seeds.count(), qPrintable(out));
}

} // namespace

// Exit code 2 means wrong usage and 1 an Error that stopped the run; skipped optional seeds still
// give 0.
int main(int argc, char **argv)
{
    // Must be set before QGuiApplication is constructed, which picks the platform then. This lets
    // the program run without a display, while a value set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Checked after the application object exists, because Qt removes its own options, such as
    // -platform, from argc and argv.
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz-seeds OUTDIR\n");
        return 2;
    }
    try {
        writeSeeds(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());
    } catch (const Error &e) {
        std::fprintf(stderr, "fuzz-seeds: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
