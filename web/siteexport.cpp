/*
 * Writes a disc's album, library, songs, films and texts as linked HTML pages, with their pictures
 * and a search index, into a SiteSink. Exporter::run reads the model first and then writes part
 * after part; the search data goes last because the parts before it add their texts to the index.
 * For the album, a small thread pool reads photographs ahead and shrinks thumbnails, while the
 * calling thread alone writes to the sink and reports problems. A section's own page therefore
 * waits in m_pending until the next section's photographs are written. Sets of addresses already
 * written or found broken keep pictures and their problems from being repeated.
 */
#include "web/siteexport.h"

#include "catalogue/disclayout.h"
#include "catalogue/photoname.h"
#include "library/librarylists.h"
#include "platform/files/error.h"
#include "platform/files/readlimits.h"
#include "platform/jpeg/fitsize.h"
#include "platform/jpeg/jpegdecoder.h"
#include "platform/jpeg/jpegencoder.h"
#include "platform/rtf/rtfreader.h"
#include "web/assets.h"
#include "web/discsource.h"
#include "web/filmtranscode.h"
#include "web/html.h"
#include "web/richhtml.h"
#include "web/searchdata.h"
#include "web/sitemodel.h"
#include "web/sitesink.h"

#include <QDir>
#include <QSet>
#include <QTextDocument>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <future>
#include <memory>
#include <optional>
#include <vector>

namespace kraeved::web {

namespace {

using html::escape;

// The box the section pages show a thumbnail in (CSS pixels: five a row on a 1280-pixel screen),
// and the picture of twice its size a screen of twice the density takes. The disc's own
// thumbnails are made for the program's 99x66 strip; larger ones are made from the old
// photograph unless the disc's are as large. 400 pixels is half of an 800-pixel photograph, a
// scale libjpeg-turbo decodes with SIMD code: a quarter of the pixels of a whole decode.
constexpr QSize ThumbBox{200, 134};
constexpr QSize ThumbBox2x{400, 268};
constexpr int ThumbQuality = 85;
// The threads that read ahead and make thumbnails. More were no faster on bench-export's disc
// (15 cores: 1.2 s with 4, 8 or 15) and each keeps memory of its own: a ZIM written after a web
// edition in one process peaked at 350 MB with 15, 284 MB with 4.
constexpr int PoolThreadsMost = 4;
// A title cut from a description is at most this long.
constexpr int TitleChars = 90;

QString two(int n)
{
    return disc::twoDigits(n);
}
QString six(int n)
{
    // Padded with zeros to six places: 123 becomes 000123. A longer number is not cut.
    return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}
char16_t kindChar(PhotoKind kind)
{
    // The enum's value is itself a character code, and its lower-case letter ends the addresses of
    // photograph pages and the keys of their text pictures.
    return QChar(char16_t(kind)).toLower().unicode();
}

// The addresses of the site: made from the disc's numbers only.
namespace path {
// themePage and home pass a theme's position in the model, while links from sections pass the
// section's own theme number. The two must agree, or the links lead to no page.
QString theme(int t)
{
    return QStringLiteral("theme-%1.html").arg(two(t));
}
QString section(int t, int s)
{
    return QStringLiteral("section-%1-%2.html").arg(two(t), two(s));
}
QString photo(int t, int s, int number, PhotoKind kind)
{
    return QStringLiteral("photo-%1-%2-%3-%4.html")
        .arg(two(t), two(s), six(number))
        .arg(QChar(kindChar(kind)));
}
QString compare(int t, int s, int number)
{
    return QStringLiteral("compare-%1-%2-%3.html").arg(two(t), two(s), six(number));
}
// A picture of the disc by its own name: TT\SS\NNNNNNK.JPG -> img/TT-SS-NNNNNNk.jpg.
QString picture(const QString &photoName)
{
    // The positions are fixed: 0-1 the theme, 3-4 the section and 6-11 the number, with the
    // separators at 2 and 5 left out. The name must reach as far as KindPos, since QString::at
    // takes only a position inside the string.
    return QStringLiteral("img/%1-%2-%3%4.jpg")
        .arg(photoName.left(2), photoName.mid(3, 2), photoName.mid(6, 6))
        .arg(photoName.at(photoname::KindPos).toLower());
}
// The thumbnails made from a place's old photograph: img/TT-SS-NNNNNN-thumb.jpg and, for screens
// of twice the density, img/TT-SS-NNNNNN-thumb2x.jpg.
QString madeThumbnail(const QString &photoName, bool twice)
{
    // The word "thumb" stands where picture() puts the kind's letter, so a made thumbnail cannot
    // take the address of one of the disc's own pictures.
    return QStringLiteral("img/%1-%2-%3-thumb%4.jpg")
        .arg(photoName.left(2), photoName.mid(3, 2), photoName.mid(6, 6),
             twice ? QStringLiteral("2x") : QString());
}
QString sectionPicture(int t, int s)
{
    return QStringLiteral("img/section-%1-%2.jpg").arg(two(t), two(s));
}
QString book(int b)
{
    return QStringLiteral("book-%1.html").arg(two(b));
}
QString article(int b, int a)
{
    return QStringLiteral("article-%1-%2.html").arg(two(b), two(a));
}
QString about(int e)
{
    return QStringLiteral("about-%1.html").arg(two(e));
}
} // namespace path

QString kindName(PhotoKind kind)
{
    switch (kind) {
    case PhotoKind::New:
        return QStringLiteral("Новая фотография");
    case PhotoKind::Plan:
        return QStringLiteral("План-схема");
    default:
        return QStringLiteral("Старая фотография");
    }
}

QString kindWord(PhotoKind kind)
{
    switch (kind) {
    case PhotoKind::New:
        return QStringLiteral("(новое)");
    case PhotoKind::Plan:
        return QStringLiteral("(план-схема)");
    default:
        return QStringLiteral("(старое)");
    }
}

// The first line of a text, cut at a word when long: a photograph's title.
QString titleOf(const QString &plain)
{
    // Only the text before the first line end counts, so a text that begins with an empty
    // paragraph gives an empty title and the caller has to supply one.
    QString line = plain.section(u'\n', 0, 0).simplified();
    if (line.size() > TitleChars) {
        line.truncate(TitleChars);
        const int blank = int(line.lastIndexOf(u' '));
        // With the last blank at 84 the title ends there; with the last blank at 45 or earlier, or
        // none (-1), it stays cut at 90 inside a word, so that one very long word does not leave a
        // stub. The ellipsis comes on top of the 90.
        if (blank > TitleChars / 2)
            line.truncate(blank);
        line += u'…';
    }
    return line;
}

QString sizeAttributes(QSize size)
{
    // An unknown size gives no attributes. QSize counts as empty when either side is zero or less.
    if (size.isEmpty())
        return {};
    return QStringLiteral(" width=\"%1\" height=\"%2\"").arg(size.width()).arg(size.height());
}

// The DCT scale a thumbnail is decoded at: the smallest of 1/8, 1/4, 1/2 and 1 that still gives
// at least `size`. libjpeg-turbo has SIMD code for exactly these; any other scale runs its plain
// C kernels (5/8, for an 800-pixel photograph at 480, with a 10x10 chroma IDCT), which took
// longer than decoding the whole picture.
int thumbScaleEighths(QSize natural, QSize size)
{
    // For an 800x533 photograph and a wanted 400x266, 1/8 and 1/4 give 100 and 200 pixels of
    // width, too few, and 1/2 gives 400x267, so the answer is 4. When even 1/2 is too small the
    // whole picture is decoded.
    for (const int eighths : {1, 2, 4}) {
        const QSize scaled = JpegDecoder::scaledSize(natural, eighths);
        if (scaled.width() >= size.width() && scaled.height() >= size.height())
            return eighths;
    }
    return 8;
}

// A section page's thumbnails made from an old photograph, on a worker thread: the photograph
// decoded once with DCT scaling to at least the larger size, then shrunk to each size.
struct ThumbJob {
    QByteArray photo;        // the old photograph's file; released when done
    QString photoName;       // its disc name, for messages
    QSize natural;           // its size
    QSize size;              // the thumbnail on the page
    QSize size2x;            // the one for screens of twice the density; empty: the photograph
                             // is no larger than the thumbnail
    QByteArray jpeg, jpeg2x; // what was made
    QString failure;         // why nothing could be made

    // Runs on a pool thread and touches nothing but its own fields. An Error ends up in `failure`,
    // as it has to be reported on the thread that writes the pages; finishThumbnail does that
    // after waiting for the job.
    void run()
    {
        try {
            const QSize largest = size2x.isEmpty() ? size : size2x;
            const QSize decoded =
                JpegDecoder::scaledSize(natural, thumbScaleEighths(natural, largest));
            QImage image = JpegDecoder::forThisThread().decode(photo, photoName, decoded).image;
            // Often there is nothing to do here: planThumbnail takes the decoder's own size as the
            // larger one where that fits its box.
            if (image.size() != largest)
                image = image.scaled(largest, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            // The larger thumbnail is encoded first and the small one is shrunk from the same
            // image, so the photograph is decoded once. Without a larger one the image already has
            // the small size.
            if (!size2x.isEmpty()) {
                jpeg2x = encodeJpeg(image, photoName, ThumbQuality);
                image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            }
            jpeg = encodeJpeg(image, photoName, ThumbQuality);
        } catch (const Error &e) {
            failure = e.message();
        }
        // A finished job stays in its section until the section's page is written, so photographs
        // kept here would pile up over a whole section and the next one. This runs after a failure
        // too.
        photo = QByteArray();
    }
};

// What a section page shows for a photograph.
struct ThumbPlan {
    QString address;   // the picture, or empty for none
    QString address2x; // the picture for twice the density, or empty
    QSize size;
    int job = -1; // the thumbnail is being made: its job
};

// What a section page shows of a photograph's old variant.
struct PhotoTexts {
    QString title;
    QString dating;
};

// A section whose photographs are written and whose page waits for its thumbnails.
struct PendingSection {
    PendingSection(const ThemeEntry &t, const SectionEntry &s, QStringList way)
        : theme(t), section(s), trail(std::move(way))
    {
    }
    // Workers hold pointers into `jobs` and the futures belong to exactly these jobs, so a copy
    // would make no sense.
    PendingSection(const PendingSection &) = delete;
    PendingSection &operator=(const PendingSection &) = delete;
    // No job outlives the slot it writes into, whatever ends the export.
    ~PendingSection() { waitForJobs(); }
    // May be called twice, by finishSection and then by the destructor: waiting leaves a future
    // valid, and a second wait returns at once.
    void waitForJobs()
    {
        for (std::future<void> &f : made)
            if (f.valid())
                f.wait();
    }

    // Both refer into the exporter's model, which must stay unchanged while a section is pending.
    const ThemeEntry &theme;
    const SectionEntry &section;
    QStringList trail;
    // `texts` and `plans` get one entry per photograph in the section's order, so one index serves
    // for both and for section.photos. `jobs` may be shorter, and a plan names its job by number.
    std::vector<PhotoTexts> texts;
    std::vector<ThumbPlan> plans;
    std::vector<ThumbJob> jobs; // reserved for every photograph: never moved while jobs run
    std::vector<std::future<void>> made;
};

// A text read from the disc as a page shows it.
struct ReadText {
    RichHtml rich;
    bool read = false;
};

// A rich text parsed into HTML, with the pictures it holds under the addresses the HTML gives
// them (img/text-KEY-N.png or .jpg), in the text's order. Any thread.
struct ParsedText {
    RichHtml rich;
    struct Picture {
        QString address;
        QString mime;
        QByteArray bytes;
    };
    QList<Picture> pictures;
};

// Uses no state of the exporter, so workers can call it. The pictures are only gathered here;
// readText hands them to the sink later, on the writing thread.
ParsedText parseText(const QByteArray &bytes, const QString &key, bool takeDating)
{
    ParsedText out;
    QTextDocument doc;
    readRichOrPlain(bytes, doc);
    out.rich = documentHtml(
        doc,
        [&](const TextPicture &picture, int number) {
            // A type other than "png" is written as JPEG. With a key K, two JPEG pictures get
            // img/text-K-1.jpg and img/text-K-2.jpg, so different texts need different keys.
            const bool png = picture.type == QLatin1String("png");
            const QString address = QStringLiteral("img/text-%1-%2.%3")
                                        .arg(key)
                                        .arg(number)
                                        .arg(png ? QStringLiteral("png") : QStringLiteral("jpg"));
            out.pictures.append({address,
                                 png ? QStringLiteral("image/png") : QStringLiteral("image/jpeg"),
                                 picture.bytes});
            return address;
        },
        takeDating);
    return out;
}

// The key a photograph variant's text pictures are stored under: TT-SS-NNNNNNk.
QString textKey(const SectionEntry &s, const PhotoEntry &p, PhotoKind kind)
{
    // PhotoFetch::run and Exporter::photo both take their key from here. It must be the same in
    // both, because the addresses are already inside the HTML that was parsed ahead, and readText
    // then makes no use of the key it is given.
    return QStringLiteral("%1-%2-%3%4")
        .arg(two(s.theme), two(s.section), six(p.number))
        .arg(QChar(kindChar(kind)));
}

// What a worker read of one photograph ahead of its pages, so that the disc is read and the
// descriptions parsed on several threads while the pages are written in order: each picture
// (its bytes and size, or why it cannot be read) and each description (parsed, or why not).
// The pages then take these in place of reading, with the same results and messages.
struct PhotoFetch {
    // An empty `failure` means that the bytes and the size both hold; otherwise the message is all
    // that is kept.
    struct Picture {
        QByteArray bytes;
        QSize size;
        QString failure;
    };
    struct Text {
        bool held = false; // the disc has the description
        ParsedText parsed;
        QString failure;
    };
    QHash<QString, Picture> pictures; // by disc name
    QHash<QString, Text> texts;       // by disc name

    // Reads through its own copy of the disc (copies may read at once).
    void run(const DiscSource &disc, const SectionEntry &s, const PhotoEntry &p)
    {
        // naturalSize is part of the test: a file that reads well but is no JPEG fails here as
        // well, and its bytes are dropped. The message is only stored, so that problems are
        // reported in the order of the pages and not in the order the workers finish.
        auto picture = [&](const QString &name) {
            Picture out;
            try {
                out.bytes = disc.read(name, readlimit::PictureBytes);
                out.size = JpegDecoder::naturalSize(out.bytes, name);
            } catch (const Error &e) {
                out = Picture();
                out.failure = e.message();
            }
            pictures.insert(name, out);
        };
        // As the pages take them: the old variant's page is made even without its picture.
        for (const PhotoKind kind : {PhotoKind::Old, PhotoKind::New, PhotoKind::Plan}) {
            // The old variant goes on even when its picture is absent, since its description may
            // still be there and its page is made in either case.
            if (kind != PhotoKind::Old && !p.has(kind))
                continue;
            const QString name = photoname::withKind(p.oldName, kind);
            if (p.has(kind))
                picture(name);
            const QString descName = photoname::descriptionFor(name);
            Text text;
            text.held = disc.holds(descName);
            if (text.held) {
                try {
                    // Dating is taken apart here because photo() asks readText for the same; the
                    // two must agree, as the parsed result is used as it is.
                    text.parsed = parseText(disc.read(descName, readlimit::RichTextBytes),
                                            textKey(s, p, kind), true);
                } catch (const Error &e) {
                    text.failure = e.message();
                }
            }
            // Stored also when the disc has no description, so that holds() can answer without
            // asking the disc again.
            texts.insert(descName, text);
        }
        if (p.hasThumb)
            picture(photoname::withKind(p.oldName, PhotoKind::Thumb));
    }
};

// Good for one run: the sets of written addresses, the search index and the result only grow. The
// constructor keeps references, so the disc, the sink, the options and the callbacks must outlive
// the object.
class Exporter {
public:
    Exporter(const DiscSource &disc, const DiscSource *second, SiteSink &sink,
             const ExportOptions &options, const ExportProgress &progress)
        : m_disc(disc), m_second(second), m_sink(sink), m_options(options), m_progress(progress)
    {
        // idealThreadCount gives 1 when it cannot tell the number of cores, and the clamp keeps
        // the pool between 1 and PoolThreadsMost threads.
        m_thumbPool.setMaxThreadCount(std::clamp(QThread::idealThreadCount(), 1, PoolThreadsMost));
    }

    ExportResult run()
    {
        // The model is filled before anything else, as the parts below and their references to its
        // themes, sections and books rely on it staying as it is.
        m_model = readSiteModel(m_disc, m_second);
        for (const QString &message : m_model.problems)
            problem(message);
        m_sink.data(QStringLiteral("site.css"), QStringLiteral("text/css"), assets::styleSheet());
        m_sink.data(QStringLiteral("compare.js"), QStringLiteral("application/javascript"),
                    assets::compareScript());
        // The album comes before home() so that the section pictures shown there are already
        // copied and their sizes known.
        album();
        library();
        about();
        songs();
        if (m_options.films)
            films();
        home();
        // Last, because script() holds only what was given to m_search before it is called.
        if (m_options.searchPage)
            searchPage();
        return m_result;
    }

private:
    // --- the frame of every page -----------------------------------------------------------

    void page(const QString &address, const QString &title, const QStringList &trail,
              const QString &body, bool front = true, const QStringList &scripts = {},
              const QString &bodyClass = {})
    {
        // The first page at an address wins and a later one is dropped without a message, so the
        // sink does not get two pages under one address and the count stays right.
        if (m_pages.contains(address))
            return;
        m_pages.insert(address);
        html::PageFrame frame;
        // The front page bears the site's own title, which would otherwise stand twice. The sink
        // gets the short title, the document the long one.
        frame.title =
            title == m_model.title ? title : title + QStringLiteral(" — ") + m_model.title;
        frame.siteTitle = m_model.title;
        frame.trail = trail;
        frame.scripts = scripts;
        frame.bodyClass = bodyClass;
        frame.host = m_sink.pageHost();
        m_sink.page(address, title, html::page(frame, body).toUtf8(), front);
        ++m_result.pages;
    }

    void problem(const QString &message)
    {
        // A problem is kept in the result and also passed on at once when the caller gave a
        // callback. All the callbacks are optional, hence the tests here and in stage() and
        // step().
        m_result.problems.append(message);
        if (m_progress.problem)
            m_progress.problem(message);
    }
    void stage(const QString &name, int steps)
    {
        if (m_progress.stage)
            m_progress.stage(name, steps);
    }
    void step()
    {
        if (m_progress.step)
            m_progress.step();
    }

    // A rich text of the disc as HTML; its pictures go into img/ under `key`.
    ReadText readText(const QString &discPath, const QString &key, bool takeDating)
    {
        ReadText out;
        ParsedText parsed;
        // Text read ahead is taken in place of a read; that happens only for descriptions, while
        // section() has m_fetch set. A stored failure is reported here, just as a failed read is
        // in the other branch.
        if (const PhotoFetch::Text *fetched = fetchedText(discPath)) {
            if (!fetched->failure.isEmpty()) {
                problem(fetched->failure);
                return out;
            }
            parsed = fetched->parsed;
        } else {
            QByteArray bytes;
            try {
                bytes = m_disc.read(discPath, readlimit::RichTextBytes);
            } catch (const Error &e) {
                problem(e.message());
                return out;
            }
            parsed = parseText(bytes, key, takeDating);
        }
        // Picture addresses are noted in m_files, so a text read a second time does not write its
        // pictures again.
        for (const ParsedText::Picture &picture : parsed.pictures)
            if (!m_files.contains(picture.address)) {
                m_files.insert(picture.address);
                m_sink.data(picture.address, picture.mime, picture.bytes);
            }
        out.rich = parsed.rich;
        // Set only on success. Callers tell by it a text that could not be read from one that is
        // merely empty.
        out.read = true;
        return out;
    }

    // The disc has this name; read ahead with the photograph's other files when it was.
    bool holds(const QString &discPath) const
    {
        if (const PhotoFetch::Text *fetched = fetchedText(discPath))
            return fetched->held;
        return m_disc.holds(discPath);
    }

    const PhotoFetch::Text *fetchedText(const QString &discPath) const
    {
        // Outside the loop in section() there is no fetch, and callers fall back to the disc. The
        // pointer points into the current photograph's fetch and is void once section() releases
        // that.
        if (!m_fetch)
            return nullptr;
        const auto it = m_fetch->texts.constFind(discPath);
        return it == m_fetch->texts.cend() ? nullptr : &*it;
    }

    // A picture of the disc copied into img/ and its size; nothing when it cannot be read or is
    // no JPEG picture, which is then reported once and never copied: a page shows only what
    // the disc really has as its picture.
    std::optional<QSize> copyPicture(const QString &discPath, const QString &address,
                                     QByteArray *bytesOut = nullptr)
    {
        // Answered before any read, which is what makes a broken picture be reported once although
        // several pages ask for it.
        if (m_brokenFiles.contains(address))
            return std::nullopt;
        // A picture already written costs no second read, unless the caller wants its bytes. Then
        // it is read again, but the test further down keeps it from being written twice.
        if (m_files.contains(address) && !bytesOut)
            return m_sizes.value(address);
        QByteArray bytes;
        QSize size;
        const PhotoFetch::Picture *fetched = nullptr;
        if (m_fetch) {
            const auto it = m_fetch->pictures.constFind(discPath);
            if (it != m_fetch->pictures.cend())
                fetched = &*it;
        }
        try {
            // Thrown again so that a failure met by the worker takes the same way as one met here:
            // marked broken, reported, no picture.
            if (fetched && !fetched->failure.isEmpty())
                throw Error(fetched->failure);
            bytes = fetched ? fetched->bytes : m_disc.read(discPath, readlimit::PictureBytes);
            size = fetched ? fetched->size : JpegDecoder::naturalSize(bytes, discPath);
        } catch (const Error &e) {
            m_brokenFiles.insert(address);
            problem(e.message());
            return std::nullopt;
        }
        if (!m_files.contains(address)) {
            m_files.insert(address);
            // The size is recorded with the address, and later calls and the thumbnail plan answer
            // from it.
            m_sizes.insert(address, size);
            m_sink.discFile(address, QStringLiteral("image/jpeg"), m_disc, discPath, bytes);
        }
        if (bytesOut)
            *bytesOut = bytes;
        return size;
    }

    // --- the album ---------------------------------------------------------------------------

    void album()
    {
        stage(QStringLiteral("Альбом"), m_model.photoCount());
        // Copied before the theme and home pages, because sectionPictureOf offers the common
        // picture only when it is already among the written files.
        if (m_model.hasDefaultSectionPicture)
            copyPicture(disc::defaultSectionPicture(), QStringLiteral("img/section.jpg"));
        for (const ThemeEntry &theme : m_model.themes)
            for (const SectionEntry &section : theme.sections)
                this->section(theme, section);
        // Each call of section() writes the page of the section before it, so the last section is
        // still waiting here.
        finishSection();
        for (int t = 0; t < m_model.themes.size(); ++t)
            themePage(t);
    }

    QString sectionPictureOf(const SectionEntry &s, QSize *size)
    {
        // A section with a picture of its own that cannot be read shows none; the common picture
        // is for sections without one. `size` is set only when an address is returned.
        if (s.hasPicture) {
            const QString address = path::sectionPicture(s.theme, s.section);
            const std::optional<QSize> copied =
                copyPicture(s.folder + disc::sectionPictureName(), address);
            if (!copied)
                return {};
            *size = *copied;
            return address;
        }
        if (m_model.hasDefaultSectionPicture &&
            m_files.contains(QStringLiteral("img/section.jpg"))) {
            *size = m_sizes.value(QStringLiteral("img/section.jpg"));
            return QStringLiteral("img/section.jpg");
        }
        return {};
    }

    void themePage(int t)
    {
        const ThemeEntry &theme = m_model.themes[t];
        QString body =
            QStringLiteral("<h1>%1</h1>\n<ul class=\"cards\">\n").arg(escape(theme.title));
        for (const SectionEntry &s : theme.sections) {
            QSize size;
            const QString picture = sectionPictureOf(s, &size);
            body += QStringLiteral("<li><a href=\"%1\">").arg(path::section(s.theme, s.section));
            if (!picture.isEmpty())
                body += QStringLiteral("<img src=\"%1\" alt=\"Рисунок раздела «%2»\"%3>")
                            .arg(picture, escape(s.title), sizeAttributes(size));
            body +=
                QStringLiteral("<span class=\"t\">%1</span></a> <span class=\"n\">%2</span></li>\n")
                    .arg(escape(s.title), photoCountText(int(s.photos.size())));
        }
        body += QStringLiteral("</ul>\n");
        page(path::theme(t), theme.title, {html::link(QStringLiteral("index.html"), u"Главная")},
             body);
    }

    static QString photoCountText(int n)
    {
        // Russian number forms: 1 and 21 take "фотография", 2 to 4 and 24 take "фотографии", and
        // 5, 20 and 11 to 14 take "фотографий". The last two digits are needed because 111 ends in
        // 1 but counts as an eleven.
        const int last = n % 10, lastTwo = n % 100;
        QString word = QStringLiteral("фотографий");
        if (last == 1 && lastTwo != 11)
            word = QStringLiteral("фотография");
        else if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14))
            word = QStringLiteral("фотографии");
        return QStringLiteral("%1 %2").arg(n).arg(word);
    }

    void section(const ThemeEntry &theme, const SectionEntry &s)
    {
        // Reported here, while finishSection shows the matching note on the section's page. The
        // photographs that could be listed are exported in either case.
        if (!s.failure.isEmpty())
            problem(s.failure);
        for (const QString &message : s.indexProblems)
            problem(message);
        const QStringList trail{html::link(QStringLiteral("index.html"), u"Главная"),
                                html::link(path::theme(s.theme), theme.title)};
        // The photographs' pages first, while their thumbnails are made on the pool; the
        // section's own page is written once they are done, after the next section's
        // photographs, so that nothing waits for them.
        auto pending = std::make_unique<PendingSection>(theme, s, trail);
        // planThumbnail adds at most one job per photograph, so this room is enough and the vector
        // does not move while workers write into its elements.
        pending->jobs.reserve(s.photos.size());
        // The files of the next photographs are read (and their descriptions parsed) on the
        // pool meanwhile, a few ahead: what is held at once stays small for a large section.
        const int ahead = 2 * m_thumbPool.maxThreadCount() + 2;
        std::vector<std::unique_ptr<PhotoFetch>> fetches(s.photos.size());
        std::vector<std::future<void>> fetched(s.photos.size());
        // Whatever ends the section (an Error from the sink too), no job outlives its slot.
        struct WaitForFetches {
            // Declared after the two vectors and so destroyed before them: the wait ends while the
            // fetches the workers write into still exist. A future that comes from a promise does
            // not wait in its own destructor, so this has to be done by hand.
            std::vector<std::future<void>> &fetched;
            ~WaitForFetches()
            {
                for (std::future<void> &f : fetched)
                    if (f.valid())
                        f.wait();
            }
        } waitForFetches{fetched};
        auto fetchAhead = [&](int i) {
            // The loop below asks for i + ahead up to the end, so indexes past the last photograph
            // are normal and do nothing.
            if (i >= s.photos.size())
                return;
            fetches[i] = std::make_unique<PhotoFetch>();
            // Shared because a promise cannot be copied, and this keeps the task given to the pool
            // copyable.
            auto done = std::make_shared<std::promise<void>>();
            fetched[i] = done->get_future();
            // The disc is captured by value, giving each task its own copy to read through. `s` is
            // captured by reference and lives in the model, and the raw pointer to the fetch stays
            // good until the loop has waited for this task and released it.
            m_thumbPool.start([fetch = fetches[i].get(), disc = m_disc, &s, i, done] {
                fetch->run(disc, s, s.photos[i]);
                done->set_value();
            });
        };
        // Starts 0 to ahead - 1; the loop then starts i + ahead after finishing i. So each
        // photograph is started once, and at most `ahead` fetches are held at a time.
        for (int i = 0; i < ahead; ++i)
            fetchAhead(i);
        for (int i = 0; i < s.photos.size(); ++i) {
            // Photographs are taken strictly in order, even when a later one is ready first; the
            // order of pages and messages does not depend on the threads.
            fetched[i].wait();
            m_fetch = fetches[i].get();
            // photo() has to come before planThumbnail(): it leaves the old photograph's bytes in
            // m_lastOldBytes and its size in m_sizes, from which the thumbnail is made.
            pending->texts.push_back(photo(theme, s, i, trail));
            pending->plans.push_back(planThumbnail(s.photos[i], *pending));
            // Cleared before the fetch is released, so that later reads do not look into freed
            // memory.
            m_fetch = nullptr;
            fetches[i].reset();
            fetchAhead(i + ahead);
            step();
        }
        // Writes the section before this one, whose thumbnails had this section's photographs'
        // time to finish. Only then may this one take its place in m_pending.
        finishSection();
        m_pending = std::move(pending);
    }

    // The page of the section whose photographs were written last, with its thumbnails.
    void finishSection()
    {
        if (!m_pending)
            return;
        // Taken out of the member first, so m_pending is empty from here on and the section is
        // released on leaving, also when the sink throws.
        const std::unique_ptr<PendingSection> done = std::move(m_pending);
        // The jobs' results may be read only after this wait.
        done->waitForJobs();
        const ThemeEntry &theme = done->theme;
        const SectionEntry &s = done->section;
        const QStringList &trail = done->trail;
        const std::vector<PhotoTexts> &texts = done->texts;
        QString thumbs;
        for (int i = 0; i < s.photos.size(); ++i) {
            const PhotoEntry &p = s.photos[i];
            const ThumbPlan plan = finishThumbnail(p, done->plans[i], done->jobs);
            // The link goes to the old variant's page, which photo() makes for every place, with a
            // picture or without.
            thumbs += QStringLiteral("<li><a href=\"%1\">")
                          .arg(path::photo(s.theme, s.section, p.number, PhotoKind::Old));
            if (!plan.address.isEmpty()) {
                // The plain address serves ordinary screens; "2x" in srcset lets the browser pick
                // the larger file on a screen of twice the density. Without a larger file the
                // attribute is left out.
                const QString twice = plan.address2x.isEmpty()
                                          ? QString()
                                          : QStringLiteral(" srcset=\"%1 2x\"").arg(plan.address2x);
                thumbs += QStringLiteral("<img src=\"%1\"%2 alt=\"Миниатюра: %3\"%4>")
                              .arg(plan.address, twice, escape(texts[i].title),
                                   sizeAttributes(plan.size));
            } else {
                thumbs += QStringLiteral("<span class=\"nothumb\">Нет снимка</span>");
            }
            thumbs +=
                QStringLiteral("<span class=\"t\">%1</span></a>\n").arg(escape(texts[i].title));
            if (!texts[i].dating.isEmpty())
                thumbs +=
                    QStringLiteral("<span class=\"d\">%1</span>\n").arg(escape(texts[i].dating));
            thumbs += QStringLiteral("</li>\n");
        }
        QString body = QStringLiteral("<h1>%1</h1>\n").arg(escape(s.title));
        QSize size;
        const QString picture = sectionPictureOf(s, &size);
        if (!picture.isEmpty())
            body +=
                QStringLiteral(
                    "<p class=\"sectionpic\"><img src=\"%1\" alt=\"Рисунок раздела «%2»\"%3></p>\n")
                    .arg(picture, escape(s.title), sizeAttributes(size));
        // Two cases: the list could not be read at all, or parts of it were damaged. The second
        // note is shown only without the first.
        if (!s.failure.isEmpty())
            body += QStringLiteral("<p class=\"missing\">Список фотографий раздела не удалось "
                                   "прочитать.</p>\n");
        else if (!s.indexProblems.isEmpty())
            body += QStringLiteral("<p class=\"missing\">Указатель раздела повреждён: показаны "
                                   "фотографии, которые удалось в нём прочитать.</p>\n");
        if (s.photos.isEmpty())
            body += QStringLiteral("<p>В этом разделе нет фотографий.</p>\n");
        else
            body += QStringLiteral("<p>%1.</p>\n<ul class=\"thumbs\">\n")
                        .arg(photoCountText(int(s.photos.size()))) +
                    thumbs + QStringLiteral("</ul>\n");
        page(path::section(s.theme, s.section), s.title, trail, body);
        // The section's page is found by the titles of its theme and section; the photographs'
        // texts belong to their own pages.
        m_search.addPage(path::section(s.theme, s.section),
                         QStringLiteral("Раздел — %1 › %2").arg(theme.title, s.title),
                         theme.title + u'\n' + s.title);
    }

    // The photograph's thumbnail: the disc's own when it is as large as the page shows one,
    // else ones made from the old photograph (a job on the pool), else the disc's small one.
    ThumbPlan planThumbnail(const PhotoEntry &p, PendingSection &section)
    {
        const QString thumbName = photoname::withKind(p.oldName, PhotoKind::Thumb);
        if (p.hasThumb) {
            const QString address = path::picture(thumbName);
            std::optional<QSize> own;
            // Address already known: copyPicture answers from its records, without a read or a
            // second message.
            if (m_files.contains(address) || m_brokenFiles.contains(address))
                own = copyPicture(thumbName, address);
            else if (const auto it = m_fetch
                                         ? m_fetch->pictures.constFind(thumbName)
                                         : QHash<QString, PhotoFetch::Picture>::const_iterator();
                     m_fetch && it != m_fetch->pictures.cend()) {
                // Only the size is looked at here and nothing is written, so a small thumbnail
                // that gets replaced by a made one leaves no unused file in the site.
                if (it->failure.isEmpty()) {
                    own = it->size;
                } else {
                    // Marked broken so that ownThumbnail, if it comes to that below, gets nothing
                    // at once and the problem is not reported twice.
                    m_brokenFiles.insert(address);
                    problem(it->failure);
                }
            } else {
                try {
                    own = JpegDecoder::naturalSize(m_disc.read(thumbName, readlimit::PictureBytes),
                                                   thumbName);
                } catch (const Error &e) {
                    m_brokenFiles.insert(address);
                    problem(e.message());
                }
            }
            // One side reaching the box is enough: a 200x120 thumbnail is taken as it is, while
            // the disc's 99x66 falls through to a made one.
            if (own && (own->width() >= ThumbBox.width() || own->height() >= ThumbBox.height()))
                return ownThumbnail(p);
        }
        const QString oldAddress = path::picture(p.oldName);
        // The bytes are there only when photo() has just read this place's old photograph
        // successfully.
        if (p.hasOld && !m_lastOldBytes.isEmpty() && m_sizes.contains(oldAddress)) {
            const QSize natural = m_sizes.value(oldAddress);
            ThumbJob job;
            job.photo = m_lastOldBytes;
            job.photoName = p.oldName;
            job.natural = natural;
            // For 800x533 the box of 200x134 gives 200x133, the width being what limits it.
            job.size = fitInside(natural, ThumbBox);
            QSize twice = fitInside(natural, ThumbBox2x);
            // The DCT scale's own size when it fits the box too (400x267 of an 800x533
            // photograph, against the fitted 400x266): the decoded picture is taken as it is,
            // not resampled by a pixel.
            const QSize decoded =
                JpegDecoder::scaledSize(natural, thumbScaleEighths(natural, twice));
            if (decoded.width() <= ThumbBox2x.width() && decoded.height() <= ThumbBox2x.height())
                twice = decoded;
            if (twice != job.size)
                job.size2x = twice;
            // A job is made only for a size with both sides above zero; otherwise the disc's own
            // thumbnail is used.
            if (!job.size.isEmpty()) {
                section.jobs.push_back(std::move(job));
                // A pointer into `jobs`, valid because section() reserved the room beforehand.
                ThumbJob *started = &section.jobs.back();
                auto finished = std::make_shared<std::promise<void>>();
                // Stored before the task starts, so that the section's destructor has it to wait
                // for.
                section.made.push_back(finished->get_future());
                m_thumbPool.start([started, finished] {
                    started->run();
                    finished->set_value();
                });
                ThumbPlan plan;
                // Address and size stay empty for now; finishThumbnail fills them from the job of
                // this number.
                plan.job = int(section.jobs.size()) - 1;
                return plan;
            }
        }
        // No thumbnail could be made: the disc's own however small, or an empty plan, for which
        // the page says that there is no picture.
        return p.hasThumb ? ownThumbnail(p) : ThumbPlan();
    }

    // The disc's own thumbnail, copied as it is.
    ThumbPlan ownThumbnail(const PhotoEntry &p)
    {
        const QString thumbName = photoname::withKind(p.oldName, PhotoKind::Thumb);
        ThumbPlan plan;
        // When the copy fails the address stays empty and copyPicture has seen to the message.
        if (const std::optional<QSize> copied = copyPicture(thumbName, path::picture(thumbName))) {
            plan.address = path::picture(thumbName);
            plan.size = *copied;
        }
        return plan;
    }

    // A planned thumbnail once its job is done: the made pictures written, or, when the old
    // photograph could not be decoded, the disc's own thumbnail.
    ThumbPlan finishThumbnail(const PhotoEntry &p, const ThumbPlan &plan,
                              std::vector<ThumbJob> &jobs)
    {
        // No job means the plan was final when it was made.
        if (plan.job < 0)
            return plan;
        ThumbJob &job = jobs[plan.job];
        // A photograph whose size could be read may still fail to decode, and that shows only now.
        // At this point m_fetch is null, so the disc's own thumbnail is read from the disc unless
        // its address is already recorded.
        if (!job.failure.isEmpty()) {
            problem(job.failure);
            return p.hasThumb ? ownThumbnail(p) : ThumbPlan();
        }
        ThumbPlan made;
        made.address = path::madeThumbnail(p.oldName, false);
        made.size = job.size;
        m_sink.data(made.address, QStringLiteral("image/jpeg"), job.jpeg);
        if (!job.size2x.isEmpty()) {
            made.address2x = path::madeThumbnail(p.oldName, true);
            m_sink.data(made.address2x, QStringLiteral("image/jpeg"), job.jpeg2x);
        }
        // Frees the encoded pictures as soon as they are written, not when the whole section is
        // done. The slot itself stays, so the numbers in the other plans keep their meaning.
        job = ThumbJob();
        return made;
    }

    PhotoTexts photo(const ThemeEntry &theme, const SectionEntry &s, int index,
                     const QStringList &sectionTrail)
    {
        const PhotoEntry &p = s.photos[index];
        // Cleared first, so that what it holds afterwards is this place's old photograph or
        // nothing, never the one before.
        m_lastOldBytes.clear();
        // The old variant is always in the list: its page is what the section page and the
        // neighbours link to, so it must exist even without a picture.
        QList<PhotoKind> kinds{PhotoKind::Old};
        if (p.hasNew)
            kinds.append(PhotoKind::New);
        if (p.hasPlan)
            kinds.append(PhotoKind::Plan);
        PhotoTexts oldTexts;
        QStringList trail = sectionTrail;
        trail.append(html::link(path::section(s.theme, s.section), s.title));
        // The pictures first: "then and now" is offered only when both of its pictures are
        // there to show.
        QHash<PhotoKind, std::optional<QSize>> pictures;
        // The bytes are asked for with the old picture only, for the thumbnail. An old picture the
        // disc lacks gets no entry, which reads below as an empty optional, the same as one that
        // failed.
        for (const PhotoKind kind : kinds)
            if (kind != PhotoKind::Old || p.hasOld)
                pictures.insert(kind,
                                copyPicture(photoname::withKind(p.oldName, kind),
                                            path::picture(photoname::withKind(p.oldName, kind)),
                                            kind == PhotoKind::Old ? &m_lastOldBytes : nullptr));
        const bool comparable = pictures.value(PhotoKind::Old).has_value() &&
                                pictures.value(PhotoKind::New).has_value();
        QSize pictureSizes[2];
        QString pictureAddresses[2];
        QString titles[2];
        for (const PhotoKind kind : kinds) {
            const QString name = photoname::withKind(p.oldName, kind);
            const QString descName = photoname::descriptionFor(name);
            const QString key = textKey(s, p, kind);
            ReadText text;
            const bool described = holds(descName);
            if (described)
                text = readText(descName, key, true);
            // The plain text comes without the dating line, so a description consisting of the
            // date alone gives no title and falls to the made-up one.
            QString title = titleOf(text.rich.plain);
            // Without a description the variant and the section tell the pages apart (the
            // title index and Kiwix's suggestions list them by title).
            if (title.isEmpty())
                title = QStringLiteral("%1 №%2 — %3").arg(kindName(kind), six(p.number), s.title);
            const QString address = path::picture(name);
            QSize size;
            // New and plan variants are in `kinds` only when the disc has them, so just the old
            // picture can be absent. This chooses between the notes "could not be read" and "not
            // on the disc".
            const bool present = kind == PhotoKind::Old ? p.hasOld : true;
            const std::optional<QSize> picture = pictures.value(kind);
            const bool copied = picture.has_value();
            size = picture.value_or(QSize());
            if (kind != PhotoKind::Plan) {
                // Slot 0 is the old photograph and slot 1 the new, the order comparePage expects.
                // A plan has no slot, as it would overwrite the new one.
                const int side = kind == PhotoKind::Old ? 0 : 1;
                pictureSizes[side] = size;
                pictureAddresses[side] = address;
                titles[side] = title;
            }

            QString body =
                QStringLiteral("<article class=\"photo\">\n<h1>%1</h1>\n").arg(escape(title));
            // The variants of the place, the one on display marked.
            body += QStringLiteral("<nav aria-label=\"Варианты\"><ul class=\"variants\">\n");
            for (const PhotoKind other : kinds) {
                if (other == kind)
                    body += QStringLiteral("<li><strong class=\"current\">%1</strong></li>\n")
                                .arg(kindName(other));
                else
                    body +=
                        QStringLiteral("<li><a href=\"%1\">%2</a></li>\n")
                            .arg(path::photo(s.theme, s.section, p.number, other), kindName(other));
            }
            if (comparable)
                body += QStringLiteral("<li><a href=\"%1\">Тогда и сейчас</a></li>\n")
                            .arg(path::compare(s.theme, s.section, p.number));
            body += QStringLiteral("</ul></nav>\n");
            // The texts go in through a single arg() call. With chained calls a "%1" inside a
            // title would be taken for a place to fill.
            if (copied)
                body += QStringLiteral("<figure class=\"picture\"><a href=\"%1\"><img src=\"%1\" "
                                       "alt=\"%2: %3\"%4></a>"
                                       "<figcaption>%2, №%5</figcaption></figure>\n")
                            .arg(address, kindName(kind), escape(title), sizeAttributes(size),
                                 six(p.number));
            else if (present)
                body += QStringLiteral("<p class=\"missing\">Снимок не удалось прочитать: файл "
                                       "повреждён или недоступен.</p>\n");
            else
                body += QStringLiteral("<p class=\"missing\">Снимка нет на диске.</p>\n");
            // Three outcomes: read, on the disc but unreadable, and none. `described` separates
            // the last two.
            if (text.read)
                body += QStringLiteral("<div class=\"text\">\n") + text.rich.html +
                        QStringLiteral("</div>\n");
            else if (described)
                body += QStringLiteral("<p class=\"missing\">Описание не удалось прочитать.</p>\n");
            else
                body += QStringLiteral("<p class=\"missing\">Описания нет.</p>\n");
            if (!text.rich.dating.isEmpty())
                body +=
                    QStringLiteral("<p class=\"dating\">%1</p>\n").arg(escape(text.rich.dating));
            body +=
                QStringLiteral("<nav aria-label=\"Соседние фотографии\"><ul class=\"pager\">\n");
            // Neighbours go by position in the section's list, so gaps in the numbers do no harm.
            // They lead to the old variants, whichever variant this page shows.
            if (index > 0)
                body += QStringLiteral("<li><a rel=\"prev\" href=\"%1\">← Предыдущая</a></li>\n")
                            .arg(path::photo(s.theme, s.section, s.photos[index - 1].number,
                                             PhotoKind::Old));
            body += QStringLiteral("<li><a href=\"%1\">Раздел «%2»</a></li>\n")
                        .arg(path::section(s.theme, s.section), escape(s.title));
            if (index + 1 < s.photos.size())
                body += QStringLiteral("<li><a rel=\"next\" href=\"%1\">Следующая →</a></li>\n")
                            .arg(path::photo(s.theme, s.section, s.photos[index + 1].number,
                                             PhotoKind::Old));
            body += QStringLiteral("</ul></nav>\n</article>\n");
            const QString pageAddress = path::photo(s.theme, s.section, p.number, kind);
            page(pageAddress, title, trail, body);
            // The dating line was taken out of the plain text, so it is added back here; without
            // it a page could not be found by its date.
            m_search.addPage(pageAddress,
                             QStringLiteral("Фото %1 %2 — %3 › %4")
                                 .arg(six(p.number), kindWord(kind), theme.title, s.title),
                             text.rich.plain + u'\n' + text.rich.dating);
            // Counts variants and not places: a place with an old and a new photograph adds 2.
            ++m_result.photos;
            if (kind == PhotoKind::Old) {
                oldTexts.title = title;
                oldTexts.dating = text.rich.dating;
            }
        }
        // After the loop, because it needs the titles and addresses of both variants.
        if (comparable)
            comparePage(s, p, trail, pictureAddresses, pictureSizes, titles);
        return oldTexts;
    }

    // "Then and now": the new photograph over the old one, a divider between them that the
    // script moves; without scripts the two pictures one after the other, each a plain link.
    void comparePage(const SectionEntry &s, const PhotoEntry &p, const QStringList &trail,
                     const QString addresses[2], const QSize sizes[2], const QString titles[2])
    {
        QString body =
            QStringLiteral("<h1>Тогда и сейчас</h1>\n<p>%1</p>\n").arg(escape(titles[0]));
        body += QStringLiteral("<div class=\"compare\" id=\"compare\">\n");
        // Each picture at most its own size (never enlarged), each named on the picture.
        body += QStringLiteral("<div class=\"then\"><span class=\"label\" aria-hidden=\"true\">"
                               "Тогда</span><img src=\"%1\" alt=\"Тогда: %2\"%3></div>\n")
                    .arg(addresses[0], escape(titles[0]), sizeAttributes(sizes[0]));
        body += QStringLiteral("<div class=\"now\"><span class=\"label\" aria-hidden=\"true\">"
                               "Сейчас</span><img src=\"%1\" alt=\"Сейчас: %2\"%3></div>\n")
                    .arg(addresses[1], escape(titles[1]), sizeAttributes(sizes[1]));
        // The slider's paragraph is marked hidden in the page itself, so without scripts it does
        // not show and the two pictures simply follow one another.
        body += QStringLiteral(
            "</div>\n<p class=\"divider\" hidden><label for=\"divider\">Граница между "
            "снимками</label> "
            "<input type=\"range\" id=\"divider\" min=\"0\" max=\"100\" value=\"50\"></p>\n");
        body +=
            QStringLiteral("<ul class=\"pager\">\n<li><a href=\"%1\">Старая фотография</a></li>\n"
                           "<li><a href=\"%2\">Новая фотография</a></li>\n</ul>\n")
                .arg(path::photo(s.theme, s.section, p.number, PhotoKind::Old),
                     path::photo(s.theme, s.section, p.number, PhotoKind::New));
        // Not a front page for the sink, and not in the search index either: the title is the old
        // photograph's, whose own page is found already.
        page(path::compare(s.theme, s.section, p.number),
             QStringLiteral("Тогда и сейчас: ") + titles[0], trail, body, false,
             {QStringLiteral("compare.js")});
    }

    // --- the library ---------------------------------------------------------------------------

    void library()
    {
        stage(QStringLiteral("Библиотека"), m_model.articleCount());
        const QStringList home{html::link(QStringLiteral("index.html"), u"Главная")};
        // The library page is written even for a disc without books, because home() links to it
        // without a test.
        QString list = QStringLiteral("<h1>Библиотека</h1>\n");
        if (m_model.books.isEmpty())
            list += QStringLiteral("<p>В библиотеке нет книг.</p>\n");
        list += QStringLiteral("<ul class=\"list\">\n");
        for (const BookEntry &b : m_model.books)
            list += QStringLiteral("<li>") + html::link(path::book(b.book), b.title) +
                    QStringLiteral("</li>\n");
        list += QStringLiteral("</ul>\n");
        page(QStringLiteral("library.html"), QStringLiteral("Библиотека"), home, list);

        QStringList trail = home;
        trail.append(html::link(QStringLiteral("library.html"), u"Библиотека"));
        for (const BookEntry &b : m_model.books) {
            QString body =
                QStringLiteral("<h1>%1</h1>\n<ol class=\"list\">\n").arg(escape(b.title));
            for (const ArticleEntry &a : b.articles)
                body += QStringLiteral("<li>") +
                        html::link(path::article(a.book, a.article), a.title) +
                        QStringLiteral("</li>\n");
            body += QStringLiteral("</ol>\n");
            page(path::book(b.book), b.title, trail, body);
            QStringList articleTrail = trail;
            articleTrail.append(html::link(path::book(b.book), b.title));
            // The position is passed and not just the article, since the neighbour links need to
            // know the first and the last.
            for (int i = 0; i < b.articles.size(); ++i) {
                article(b, i, articleTrail);
                step();
            }
        }
    }

    void article(const BookEntry &b, int i, const QStringList &trail)
    {
        const ArticleEntry &a = b.articles[i];
        QString body = QStringLiteral("<article>\n<h1>%1</h1>\n").arg(escape(a.title));
        ReadText text;
        if (a.exists) {
            // The last paragraph stays in the text: articles have no dating line to take apart.
            text = readText(
                a.file, QStringLiteral("article-%1-%2").arg(two(a.book), two(a.article)), false);
            if (text.read)
                body += QStringLiteral("<div class=\"text\">\n") + text.rich.html +
                        QStringLiteral("</div>\n");
            else
                body +=
                    QStringLiteral("<p class=\"missing\">Текст статьи не удалось прочитать.</p>\n");
        } else {
            body += QStringLiteral("<p class=\"missing\">Статьи нет на диске.</p>\n");
        }
        body += QStringLiteral("<nav aria-label=\"Соседние статьи\"><ul class=\"pager\">\n");
        // The test goes by position but the address by the article's number plus or minus one.
        // This holds as long as the articles of a book are numbered without gaps in list order.
        if (i > 0)
            body += QStringLiteral("<li><a rel=\"prev\" href=\"%1\">← Предыдущая</a></li>\n")
                        .arg(path::article(a.book, a.article - 1));
        body += QStringLiteral("<li><a href=\"%1\">Книга «%2»</a></li>\n")
                    .arg(path::book(b.book), escape(b.title));
        if (i + 1 < b.articles.size())
            body += QStringLiteral("<li><a rel=\"next\" href=\"%1\">Следующая →</a></li>\n")
                        .arg(path::article(a.book, a.article + 1));
        body += QStringLiteral("</ul></nav>\n</article>\n");
        page(path::article(a.book, a.article), a.title, trail, body);
        // A page is written for an absent or unreadable article too, but only one that was read is
        // indexed and counted.
        if (text.read) {
            m_search.addPage(path::article(a.book, a.article),
                             QStringLiteral("Статья — %1 › %2").arg(b.title, a.title),
                             a.title + u'\n' + text.rich.plain);
            ++m_result.articles;
        }
    }

    // --- About ---------------------------------------------------------------------------------

    void about()
    {
        stage(QStringLiteral("О диске"), int(m_model.about.size()));
        const QStringList home{html::link(QStringLiteral("index.html"), u"Главная")};
        // As with the library, the list page is written in any case, since home() links to it.
        QString list = QStringLiteral("<h1>О диске</h1>\n<ul class=\"list\">\n");
        for (const AboutItem &e : m_model.about)
            list += QStringLiteral("<li>") + html::link(path::about(e.entry), e.title) +
                    QStringLiteral("</li>\n");
        list += QStringLiteral("</ul>\n");
        page(QStringLiteral("about.html"), QStringLiteral("О диске"), home, list);
        QStringList trail = home;
        trail.append(html::link(QStringLiteral("about.html"), u"О диске"));
        for (const AboutItem &e : m_model.about) {
            QString body = QStringLiteral("<article>\n<h1>%1</h1>\n").arg(escape(e.title));
            if (e.hasPicture) {
                const QString address = QStringLiteral("img/about-%1.jpg").arg(two(e.entry));
                const std::optional<QSize> size =
                    copyPicture(library::aboutPicture(e.entry), address);
                if (size)
                    body += QStringLiteral("<figure class=\"picture\"><img src=\"%1\" "
                                           "alt=\"%2\"%3></figure>\n")
                                .arg(address, escape(e.title), sizeAttributes(*size));
                else
                    body += QStringLiteral("<p class=\"missing\">Рисунок не удалось прочитать: "
                                           "файл повреждён или недоступен.</p>\n");
            }
            // Gathers the main and the side text, so that the page is found by the words of
            // either.
            QString plain;
            if (e.hasText) {
                const ReadText text = readText(library::aboutText(e.entry),
                                               QStringLiteral("about-%1").arg(two(e.entry)), false);
                if (text.read)
                    body += QStringLiteral("<div class=\"text\">\n") + text.rich.html +
                            QStringLiteral("</div>\n");
                else
                    body +=
                        QStringLiteral("<p class=\"missing\">Текст не удалось прочитать.</p>\n");
                plain += text.rich.plain;
            }
            if (e.hasSide) {
                // The "a" in the key keeps the pictures of the side text apart from those of the
                // main one, whose numbers also begin at 1.
                const ReadText side =
                    readText(library::aboutSideText(e.entry),
                             QStringLiteral("about-%1a").arg(two(e.entry)), false);
                body += QStringLiteral("<aside class=\"text\">\n") + side.rich.html +
                        QStringLiteral("</aside>\n");
                plain += side.rich.plain;
            }
            body += QStringLiteral("</article>\n");
            page(path::about(e.entry), e.title, trail, body);
            // Indexed by its title even when no text could be read.
            m_search.addPage(path::about(e.entry), QStringLiteral("О диске — %1").arg(e.title),
                             e.title + u'\n' + plain);
            step();
        }
    }

    // --- songs and films -------------------------------------------------------------------------

    void songs()
    {
        // No page without songs; home() leaves out the link by the same test, and the two have to
        // stay in step.
        if (m_model.songs.isEmpty())
            return;
        stage(QStringLiteral("Песни"), int(m_model.songs.size()));
        QString body = QStringLiteral("<h1>Песни</h1>\n<ul class=\"media\">\n");
        for (const MediaItem &song : m_model.songs) {
            body += QStringLiteral("<li><p class=\"t\" id=\"song-%1\">%2</p>\n")
                        .arg(two(song.index), escape(song.title));
            bool copied = false;
            if (song.exists) {
                const QString address = QStringLiteral("media/song-%1.mp3").arg(two(song.index));
                try {
                    // The song is read whole under the limit used for pictures, so that limit
                    // bounds the size of a song as well.
                    m_sink.discFile(address, QStringLiteral("audio/mpeg"), m_disc, song.file,
                                    m_disc.read(song.file, readlimit::PictureBytes));
                    // Set once the sink has taken the file, so after an Error the page gets the
                    // note in place of a player.
                    copied = true;
                    ++m_result.songs;
                    body += QStringLiteral("<audio controls preload=\"metadata\" src=\"%1\" "
                                           "aria-labelledby=\"song-%2\">"
                                           "<a href=\"%1\">Песня в формате MP3</a></audio>\n")
                                .arg(address, two(song.index));
                } catch (const Error &e) {
                    problem(e.message());
                }
            }
            if (!copied)
                body += QStringLiteral("<p class=\"missing\">Песни нет на диске.</p>\n");
            body += QStringLiteral("</li>\n");
            step();
        }
        body += QStringLiteral("</ul>\n");
        page(QStringLiteral("songs.html"), QStringLiteral("Песни"),
             {html::link(QStringLiteral("index.html"), u"Главная")}, body);
    }

    void films()
    {
        stage(QStringLiteral("Фильмы"), int(m_model.films.size()));
        // The second disc is used only when the model found the films there and the caller gave
        // that disc; otherwise they are read from the first.
        const DiscSource &source = m_model.filmsOnSecondDisc && m_second ? *m_second : m_disc;
        QString body = QStringLiteral("<h1>Фильмы</h1>\n");
        // The second disc's absence is named before FFmpeg's, so only one of the two notes heads
        // the page.
        if (m_model.filmsElsewhere)
            body += QStringLiteral(
                "<p class=\"missing\">Фильмы этого издания находятся на втором диске, которого "
                "при его создании не было. Чтобы они вошли в издание, его делают заново, назвав "
                "второй диск: <code>kraeved-tool site --second-disc ВТОРОЙ_ДИСК ДИСК "
                "ПАПКА</code> (для файла ZIM — <code>kraeved-tool zim --second-disc ВТОРОЙ_ДИСК "
                "ДИСК ФАЙЛ.zim</code>).</p>\n");
        else if (m_options.ffmpeg.isEmpty())
            body +=
                QStringLiteral("<p class=\"missing\">Фильмы не вошли в издание: на компьютере, где "
                               "его делали, не было программы FFmpeg, чтобы перевести их в формат "
                               "для браузеров.</p>\n");
        body += QStringLiteral("<ul class=\"media\">\n");
        for (const MediaItem &film : m_model.films) {
            body += QStringLiteral("<li><p class=\"t\" id=\"film-%1\">%2</p>\n")
                        .arg(two(film.index), escape(film.title));
            // Stays empty when the film was written; otherwise it holds the reason shown in place
            // of a player. The first reason that applies wins, and FFmpeg is not started for a
            // film the disc lacks.
            QString note;
            if (!film.exists) {
                note = QStringLiteral("Фильма нет на диске.");
            } else if (m_options.ffmpeg.isEmpty()) {
                note = QStringLiteral("Фильм не переведён в формат для браузеров.");
            } else {
                const QString address = QStringLiteral("media/film-%1.webm").arg(two(film.index));
                const QString local =
                    QDir(m_options.workFolder)
                        .filePath(QStringLiteral("film-%1.webm").arg(two(film.index)));
                QString error;
                // Runs on the calling thread, one film after another, into the work folder; the
                // finished file is then handed to the sink by its path. A failure costs this film
                // only and is reported with the text from `error`.
                if (transcodeFilm(m_options.ffmpeg, source, film.file, local, &error)) {
                    m_sink.localFile(address, QStringLiteral("video/webm"), local);
                    ++m_result.films;
                    body += QStringLiteral("<video controls preload=\"metadata\" src=\"%1\" "
                                           "aria-labelledby=\"film-%2\">"
                                           "<a href=\"%1\">Фильм в формате WebM</a></video>\n")
                                .arg(address, two(film.index));
                } else {
                    problem(QStringLiteral("Фильм %1 не удалось перевести в WebM: %2")
                                .arg(film.file, error));
                    note = QStringLiteral("Фильм не удалось перевести в формат для браузеров.");
                }
            }
            if (!note.isEmpty())
                body += QStringLiteral("<p class=\"missing\">%1</p>\n").arg(note);
            body += QStringLiteral("</li>\n");
            step();
        }
        body += QStringLiteral("</ul>\n");
        page(QStringLiteral("films.html"), QStringLiteral("Фильмы"),
             {html::link(QStringLiteral("index.html"), u"Главная")}, body);
    }

    // --- home and search
    // ---------------------------------------------------------------------------

    void home()
    {
        QString body = QStringLiteral("<h1>%1</h1>\n").arg(escape(m_model.title));
        body += QStringLiteral("<nav aria-label=\"Разделы энциклопедии\"><ul class=\"parts\">\n"
                               "<li><a href=\"library.html\">Библиотека</a></li>\n"
                               "<li><a href=\"about.html\">О диске</a></li>\n");
        // The tests here mirror those that decide whether the page is written, in songs() and in
        // run(). Changing one without the other leaves a link to nothing, or a page nobody
        // reaches.
        if (!m_model.songs.isEmpty())
            body += QStringLiteral("<li><a href=\"songs.html\">Песни</a></li>\n");
        if (m_options.films)
            body += QStringLiteral("<li><a href=\"films.html\">Фильмы</a></li>\n");
        if (m_options.searchPage)
            body += QStringLiteral("<li><a href=\"search.html\">Поиск</a></li>\n");
        body += QStringLiteral("</ul></nav>\n<h2>Альбом</h2>\n");
        for (int t = 0; t < m_model.themes.size(); ++t) {
            const ThemeEntry &theme = m_model.themes[t];
            body += QStringLiteral("<section class=\"theme\">\n<h3>%1</h3>\n<ul class=\"cards\">\n")
                        .arg(html::link(path::theme(t), theme.title));
            for (const SectionEntry &s : theme.sections) {
                QSize size;
                // The album has been written by now, so this is answered from the recorded
                // addresses and sizes, without another read.
                const QString picture = sectionPictureOf(s, &size);
                body +=
                    QStringLiteral("<li><a href=\"%1\">").arg(path::section(s.theme, s.section));
                if (!picture.isEmpty())
                    body += QStringLiteral("<img src=\"%1\" alt=\"Рисунок раздела «%2»\"%3>")
                                .arg(picture, escape(s.title), sizeAttributes(size));
                body +=
                    QStringLiteral("<span class=\"t\">%1</span></a></li>\n").arg(escape(s.title));
            }
            body += QStringLiteral("</ul>\n</section>\n");
        }
        if (!m_model.books.isEmpty()) {
            body += QStringLiteral("<h2>Библиотека</h2>\n<ul class=\"list\">\n");
            for (const BookEntry &b : m_model.books)
                body += QStringLiteral("<li>") + html::link(path::book(b.book), b.title) +
                        QStringLiteral("</li>\n");
            body += QStringLiteral("</ul>\n");
        }
        if (!m_model.about.isEmpty()) {
            body += QStringLiteral("<h2>О диске</h2>\n<ul class=\"list\">\n");
            for (const AboutItem &e : m_model.about)
                body += QStringLiteral("<li>") + html::link(path::about(e.entry), e.title) +
                        QStringLiteral("</li>\n");
            body += QStringLiteral("</ul>\n");
        }
        // No trail, as this is where the trails of the other pages begin. The body class is passed
        // by this page alone.
        page(QStringLiteral("index.html"), m_model.title, {}, body, true, {},
             QStringLiteral("home"));
    }

    void searchPage()
    {
        stage(QStringLiteral("Поиск"), 1);
        // Built in one piece in memory from everything indexed so far; a page added after this
        // call would be missing from the search.
        m_sink.data(QStringLiteral("search-index.js"), QStringLiteral("application/javascript"),
                    m_search.script());
        m_sink.data(QStringLiteral("search.js"), QStringLiteral("application/javascript"),
                    assets::searchScript());
        const QString body = QStringLiteral(
            "<h1>Поиск</h1>\n"
            "<form role=\"search\" id=\"search\" action=\"search.html\" method=\"get\">\n"
            "<label for=\"q\">Слова для поиска</label>\n"
            "<input type=\"search\" id=\"q\" name=\"q\" autocomplete=\"off\">\n"
            "<button type=\"submit\">Найти</button>\n</form>\n"
            "<noscript><p>Поиск работает, когда в браузере включены сценарии.</p></noscript>\n"
            "<p id=\"status\" role=\"status\"></p>\n<ol id=\"results\" class=\"results\"></ol>\n");
        // The index script is listed ahead of search.js. The page is passed as no front page and
        // is itself not indexed.
        page(QStringLiteral("search.html"), QStringLiteral("Поиск"),
             {html::link(QStringLiteral("index.html"), u"Главная")}, body, false,
             {QStringLiteral("search-index.js"), QStringLiteral("search.js")});
        step();
    }

    // These references are those given to exportSite and must live until run() returns. The pool's
    // tasks read through copies of the disc.
    const DiscSource &m_disc;
    const DiscSource *m_second;
    SiteSink &m_sink;
    const ExportOptions &m_options;
    const ExportProgress &m_progress;
    SiteModel m_model;
    ExportResult m_result;
    SearchData m_search;
    QSet<QString> m_pages;
    // Addresses of pictures copied from the disc or taken out of texts. Made thumbnails, songs and
    // films are not entered, as each is written from one place.
    QSet<QString> m_files;
    // Sizes of the pictures copyPicture has written, by address. Pictures out of texts are in
    // m_files but have no entry here.
    QHash<QString, QSize> m_sizes;
    QSet<QString> m_brokenFiles; // pictures that could not be read or are no pictures
    QByteArray m_lastOldBytes; // the old photograph of the place, for a thumbnail made of it
    QThreadPool m_thumbPool;   // reads ahead and makes the thumbnails of the section
    const PhotoFetch *m_fetch = nullptr; // what was read ahead of the photograph being written
    // Declared after the pool and so destroyed before it: when an export ends early, the pending
    // section first waits for its jobs.
    std::unique_ptr<PendingSection> m_pending; // the section whose page is still to be written
};

} // namespace

ExportResult exportSite(const DiscSource &disc, const DiscSource *secondDisc, SiteSink &sink,
                        const ExportOptions &options, const ExportProgress &progress)
{
    // Made anew for each export, so nothing is carried over from one to the next. The call returns
    // only after the pool's work is done.
    Exporter exporter(disc, secondDisc, sink, options, progress);
    return exporter.run();
}

} // namespace kraeved::web
