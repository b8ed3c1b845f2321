#include "web/zimwriter.h"

#include "catalogue/disclayout.h"
#include "catalogue/photoname.h"
#include "platform/files/discfile.h"
#include "platform/files/discpaths.h"
#include "platform/files/error.h"
#include "platform/files/readlimits.h"
#include "platform/jpeg/jpegdecoder.h"
#include "web/discsource.h"
#include "web/html.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <zim/writer/contentProvider.h>
#include <zim/writer/creator.h>
#include <zim/writer/item.h>

#include <xapian.h>

#include <algorithm>
#include <exception>

namespace kraeved::web {

namespace {

std::string utf8(const QString &text)
{
    return text.toStdString();
}

// libzim reports every failure as a standard exception; the tool shows our own errors.
template <typename F> void guarded(const QString &file, F &&f)
{
    try {
        f();
    } catch (const Error &) {
        throw;
    } catch (const std::exception &e) {
        throw Error(QStringLiteral("Не удалось записать файл %1: %2")
                        .arg(file, QString::fromUtf8(e.what())));
    }
}

// A disc file's content, read piece by piece when libzim asks for it: exactly the size the
// file had when it was given, or an error naming it.
class DiscFileProvider : public zim::writer::ContentProvider {
public:
    // libzim feeds from its own threads: each provider reads through its own copy of the disc
    // (copies share an open image, which any number of threads may read).
    DiscFileProvider(DiscPaths disc, QString discPath, qint64 size)
        : m_disc(std::move(disc)), m_discPath(std::move(discPath)), m_size(size)
    {
    }
    zim::size_type getSize() const override { return zim::size_type(m_size); }
    zim::Blob feed() override
    {
        if (m_done >= m_size)
            return zim::Blob();
        if (!m_file)
            m_file = std::make_unique<DiscFile>(m_disc, m_discPath);
        constexpr qint64 Piece = 1 << 20;
        const qint64 n = std::min(Piece, m_size - m_done);
        std::shared_ptr<char> buffer(new char[size_t(n)], std::default_delete<char[]>());
        if (m_file->readFully(buffer.get(), n) != n)
            m_file->fail(QStringLiteral("файл стал короче, пока его читали"));
        m_done += n;
        return zim::Blob(buffer, zim::size_type(n));
    }

private:
    DiscPaths m_disc;
    QString m_discPath;
    qint64 m_size;
    qint64 m_done = 0;
    std::unique_ptr<DiscFile> m_file;
};

class DiscFileItem : public zim::writer::Item {
public:
    DiscFileItem(std::string path, std::string mime, const DiscPaths &disc, QString discPath,
                 qint64 size)
        : m_path(std::move(path)), m_mime(std::move(mime)), m_disc(disc),
          m_discPath(std::move(discPath)), m_size(size)
    {
    }
    std::string getPath() const override { return m_path; }
    std::string getTitle() const override { return {}; }
    std::string getMimeType() const override { return m_mime; }
    std::unique_ptr<zim::writer::ContentProvider> getContentProvider() const override
    {
        return std::make_unique<DiscFileProvider>(m_disc, m_discPath, m_size);
    }

private:
    std::string m_path;
    std::string m_mime;
    DiscPaths m_disc;
    QString m_discPath;
    qint64 m_size;
};

// Xapian's Russian stemmer (1.4) leaves a word with ё as it is, and Kiwix looks a query up as
// typed, while texts write the same word with ё or е at will. So a page's text is indexed with
// every ё-word twice, as written and with е (whose forms the stemmer joins: "елки" finds
// "елка"), and its keywords carry every form of the word the stemmer joins, spelt with ё
// ("ёлка" finds a page that says "Ёлки").
struct KiwixIndexText {
    std::string content;
    std::string keywords;
    uint32_t words = 0;
};

KiwixIndexText kiwixIndexText(const QString &ownText)
{
    static const QStringList endings = [] {
        QStringList list{QString()};
        for (const char *e :
             {"а",   "ев",  "ов",  "ие",  "ье",  "е",   "иями", "ями", "ами", "еи",  "ии",  "и",
              "ией", "ей",  "ой",  "ий",  "й",   "иям", "ям",   "ием", "ем",  "ам",  "ом",  "о",
              "у",   "ах",  "иях", "ях",  "ы",   "ь",   "ию",   "ью",  "ю",   "ия",  "ья",  "я",
              "ее",  "ые",  "ое",  "ими", "ыми", "ый",  "им",   "ым",  "его", "ого", "ему", "ому",
              "их",  "ых",  "ую",  "юю",  "ая",  "яя",  "ою",   "ею",  "ла",  "на",  "ете", "йте",
              "ли",  "л",   "н",   "ло",  "но",  "ет",  "ют",   "ны",  "ть",  "ешь", "ила", "ыла",
              "ена", "ите", "или", "ыли", "ил",  "ыл",  "ен",   "ило", "ыло", "ено", "ят",  "ует",
              "уют", "ит",  "ыт",  "ены", "ить", "ыть", "ишь",  "ок",  "ек"})
            list.append(QString::fromUtf8(e));
        return list;
    }();
    // Per thread: libzim indexes pages on several.
    thread_local const QRegularExpression word(QStringLiteral("[\\w\\x{0301}-]+"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    KiwixIndexText out;
    QStringList plainForms;
    QStringList yoForms;
    QSet<QString> seen;
    Xapian::Stem stem("russian");
    for (auto it = word.globalMatch(ownText); it.hasNext();) {
        const QString w = it.next().captured(0).toLower();
        ++out.words;
        if (!w.contains(u'ё') || seen.contains(w))
            continue;
        seen.insert(w);
        QString plain = w;
        plain.replace(u'ё', u'е');
        plainForms.append(plain);
        const QString plainStem = QString::fromStdString(stem(plain.toStdString()));
        const QString yoStem = w.left(plainStem.size());
        for (const QString &ending : endings) {
            QString form = plainStem + ending;
            if (QString::fromStdString(stem(form.toStdString())) != plainStem)
                continue;
            form.replace(0, yoStem.size(), yoStem);
            if (!yoForms.contains(form))
                yoForms.append(form);
        }
    }
    out.content = utf8(ownText + u' ' + plainForms.join(u' '));
    out.keywords = utf8(yoForms.join(u' '));
    return out;
}

class PageIndexData : public zim::writer::IndexData {
public:
    PageIndexData(std::string title, KiwixIndexText text)
        : m_title(std::move(title)), m_text(std::move(text))
    {
    }
    bool hasIndexData() const override { return true; }
    std::string getTitle() const override { return m_title; }
    std::string getContent() const override { return m_text.content; }
    std::string getKeywords() const override { return m_text.keywords; }
    uint32_t getWordCount() const override { return m_text.words; }
    GeoPosition getGeoPosition() const override { return {false, 0.0, 0.0}; }

private:
    std::string m_title;
    KiwixIndexText m_text;
};

// A page held in memory. Only the pages a reader looks for (front pages) go into the full-text
// index, and only with their own text, never the menus every page repeats: the others (a
// "then and now" comparison, the search page) repeat what front pages say, and indexing them
// would cost time and memory for results that only double others.
class PageItem : public zim::writer::BasicItem {
public:
    PageItem(const std::string &path, const std::string &title, const zim::writer::Hints &hints,
             std::string html, bool front)
        : BasicItem(path, "text/html", title, hints),
          m_html(std::make_shared<const std::string>(std::move(html))), m_front(front)
    {
    }
    std::unique_ptr<zim::writer::ContentProvider> getContentProvider() const override
    {
        return std::make_unique<zim::writer::SharedStringProvider>(m_html);
    }
    // Made when libzim indexes the page (on its own threads), from the page's <main> element:
    // nothing more is held for it meanwhile.
    std::shared_ptr<zim::writer::IndexData> getIndexData() const override
    {
        if (!m_front)
            return nullptr;
        const std::string_view page(*m_html);
        const std::string_view open = "<main id=\"main\">";
        const size_t from = page.find(open);
        const size_t to = page.rfind("</main>");
        const std::string_view main =
            from != std::string_view::npos && to != std::string_view::npos && to > from
                ? page.substr(from + open.size(), to - from - open.size())
                : page;
        return std::make_shared<PageIndexData>(
            getTitle(),
            kiwixIndexText(html::ownText(QString::fromUtf8(main.data(), qsizetype(main.size())))));
    }

private:
    std::shared_ptr<const std::string> m_html;
    bool m_front;
};

} // namespace

unsigned ZimWriter::defaultWorkers()
{
    return unsigned(std::clamp(QThread::idealThreadCount(), 1, 2));
}

ZimWriter::ZimWriter(const QString &file, const ZimMetadata &m, unsigned workers)
    : m_file(file), m_creator(std::make_unique<zim::writer::Creator>()),
      m_fileExisted(QFileInfo::exists(file))
{
    // libzim builds the full-text index with Xapian, which holds the postings of 10,000
    // documents in memory before it writes them out: every page of a disc at once, the largest
    // part of the export's memory. Written every 1,000 pages instead (bench-export's disc: the
    // tool's peak 272 MB -> 246 MB, no slower). A threshold set by the user is kept. Set before
    // libzim's threads exist: they read it when the index is opened.
    if (!qEnvironmentVariableIsSet("XAPIAN_FLUSH_THRESHOLD"))
        qputenv("XAPIAN_FLUSH_THRESHOLD", "1000");
    guarded(m_file, [&] {
        m_creator->configIndexing(true, "rus");
        m_creator->configCompression(zim::Compression::Zstd);
        m_creator->configNbWorkers(std::max(1u, workers));
        m_creator->startZimCreation(utf8(file));
        m_creator->setMainPath("index.html");
        m_creator->addMetadata("Name", utf8(m.name));
        m_creator->addMetadata("Title", utf8(m.title));
        m_creator->addMetadata("Description", utf8(m.description));
        m_creator->addMetadata("Language", "rus");
        m_creator->addMetadata("Creator", utf8(m.creator));
        m_creator->addMetadata("Publisher", utf8(m.publisher));
        m_creator->addMetadata("Date", utf8(QDate::currentDate().toString(Qt::ISODate)));
        m_creator->addMetadata("Tags", "_category:other;_pictures:yes;_details:yes;_ftindex:yes");
        m_creator->addMetadata("Scraper", "kraeved-tool");
        m_creator->addIllustration(
            48, std::string(m.illustration.constData(), size_t(m.illustration.size())));
    });
}

ZimWriter::~ZimWriter()
{
    // A creator not finished leaves an unfinished file behind, which is no ZIM file.
    if (!m_finished) {
        try {
            m_creator.reset();
        } catch (const std::exception &) {
        }
        // libzim writes into FILE.tmp and renames it at the end; its indexes are made beside.
        if (!m_fileExisted)
            QFile::remove(m_file);
        QFile::remove(m_file + QStringLiteral(".tmp"));
        for (const char *index : {"_fulltext.idx", "_title.idx"}) {
            QFile::remove(m_file + QLatin1String(index));
            QDir(m_file + QLatin1String(index) + QStringLiteral(".tmp")).removeRecursively();
        }
    }
}

void ZimWriter::page(const QString &path, const QString &title, const QByteArray &html, bool front)
{
    guarded(m_file, [&] {
        zim::writer::Hints hints;
        hints[zim::writer::FRONT_ARTICLE] = front ? 1 : 0;
        m_creator->addItem(
            std::make_shared<PageItem>(utf8(path), utf8(title), hints,
                                       std::string(html.constData(), size_t(html.size())), front));
    });
    counted(html.size());
}

void ZimWriter::data(const QString &path, const QString &mime, const QByteArray &bytes)
{
    guarded(m_file, [&] {
        m_creator->addItem(zim::writer::StringItem::create(
            utf8(path), utf8(mime), std::string(), zim::writer::Hints(),
            std::string(bytes.constData(), size_t(bytes.size()))));
    });
    counted(bytes.size());
}

void ZimWriter::discFile(const QString &path, const QString &mime, const DiscSource &disc,
                         const QString &discPath, const QByteArray &bytes)
{
    guarded(m_file, [&] {
        m_creator->addItem(std::make_shared<DiscFileItem>(utf8(path), utf8(mime), disc.paths(),
                                                          discPath, qint64(bytes.size())));
    });
    counted(bytes.size());
}

void ZimWriter::localFile(const QString &path, const QString &mime, const QString &fsPath)
{
    guarded(m_file, [&] {
        m_creator->addItem(std::make_shared<zim::writer::FileItem>(
            utf8(path), utf8(mime), std::string(), zim::writer::Hints(), utf8(fsPath)));
    });
    counted(QFileInfo(fsPath).size());
}

void ZimWriter::finish()
{
    guarded(m_file, [&] { m_creator->finishZimCreation(); });
    m_finished = true;
}

QByteArray zimIllustration(const DiscSource &disc)
{
    QImage icon;
    const QString candidates[] = {photoname::sectionFolder(0, 0) + disc::sectionPictureName(),
                                  disc::defaultSectionPicture()};
    for (const QString &picture : candidates) {
        if (!disc.isFile(picture))
            continue;
        try {
            const QByteArray bytes = disc.read(picture, readlimit::PictureBytes);
            const QImage image =
                JpegDecoder::forThisThread().decode(bytes, picture, QSize(48, 48)).image;
            const int side = std::min(image.width(), image.height());
            if (side <= 0)
                continue;
            icon = image.copy((image.width() - side) / 2, (image.height() - side) / 2, side, side)
                       .scaled(48, 48, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            break;
        } catch (const Error &) {
        }
    }
    if (icon.isNull()) {
        icon = QImage(48, 48, QImage::Format_ARGB32);
        icon.fill(QColor(0x5b, 0x3a, 0x12));
        QPainter p(&icon);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(0xfb, 0xf8, 0xf1));
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(9, 8, 30, 32), 3, 3);
        p.setBrush(QColor(0x5b, 0x3a, 0x12));
        p.drawRect(QRectF(23, 8, 2, 32));
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    icon.convertToFormat(QImage::Format_ARGB32).save(&buffer, "PNG");
    return png;
}

} // namespace kraeved::web
