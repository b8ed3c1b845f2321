#pragma once

#include "web/sitesink.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace zim::writer {
class Creator;
}

namespace kraeved::web {

class DiscSource;

// What a ZIM file says of itself.
struct ZimMetadata {
    QString name; // the file's short name ("kraeved_ru_all")
    QString title;
    QString description; // at most 80 characters
    QString creator;
    QString publisher;
    QByteArray illustration; // a 48x48 PNG
};

// The same pages in one ZIM file (libzim's writer): every item under its path, pages with
// their titles (the title index and Kiwix's suggestions), the full-text index in Russian, the
// metadata with its illustration, and index.html as the main page.
class ZimWriter : public SiteSink {
public:
    ZimWriter(const QString &file, const ZimMetadata &metadata,
              unsigned workers = defaultWorkers());

    // libzim's compression threads: each holds the clusters it compresses, about 80 MB more a
    // thread on a whole disc, and more than two make a disc's ZIM only a few percent faster
    // (measured with bench-export's disc: 1 thread 24 s and 180 MB, 2 threads 19.5 s and
    // 260 MB, 4 threads 18 s and 340 MB).
    static unsigned defaultWorkers();
    ~ZimWriter() override;

    void page(const QString &path, const QString &title, const QByteArray &html,
              bool front) override;
    void data(const QString &path, const QString &mime, const QByteArray &bytes) override;
    // Read again from the disc when libzim writes its cluster: libzim keeps what it is given
    // until then, which for the pictures of a whole disc would be most of the disc.
    void discFile(const QString &path, const QString &mime, const DiscSource &disc,
                  const QString &discPath, const QByteArray &bytes) override;
    void localFile(const QString &path, const QString &mime, const QString &fsPath) override;
    // Writes the indexes and the file's last parts; the file is complete when this returns.
    void finish() override;
    html::PageHost pageHost() const override { return html::PageHost::Zim; }

private:
    QString m_file;
    std::unique_ptr<zim::writer::Creator> m_creator;
    bool m_finished = false;
    bool m_fileExisted = false; // a file replaced: kept until the new one takes its place
};

// A 48x48 PNG for the ZIM's illustration: the first section's picture (or the disc's default
// section picture) cut square, else a drawn book.
QByteArray zimIllustration(const DiscSource &disc);

} // namespace kraeved::web
