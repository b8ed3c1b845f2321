#pragma once

#include "web/html.h"

#include <QByteArray>
#include <QString>

namespace kraeved::web {

class DiscSource;

// Where the pages and files of an export go: a folder (the web edition) or a ZIM file. Paths
// are relative ("index.html", "img/00-01-192001s.jpg"), made by the exporter from the disc's
// numbers only. A write that fails throws Error.
class SiteSink {
public:
    virtual ~SiteSink() = default;

    // A page; `front` pages are the ones a reader looks for by title.
    virtual void page(const QString &path, const QString &title, const QByteArray &html,
                      bool front) = 0;
    // Any other file made in memory.
    virtual void data(const QString &path, const QString &mime, const QByteArray &bytes) = 0;
    // A file of the disc copied as it is; `bytes` are its content, read by the exporter already.
    // A sink that holds its files until the end may read the file again instead of holding
    // the bytes.
    virtual void discFile(const QString &path, const QString &mime, const DiscSource &disc,
                          const QString &discPath, const QByteArray &bytes)
    {
        Q_UNUSED(disc);
        Q_UNUSED(discPath);
        data(path, mime, bytes);
    }
    // A file the export made on the local disc (a transcoded film); it stays there until
    // finish() returned.
    virtual void localFile(const QString &path, const QString &mime, const QString &fsPath) = 0;
    // Everything was given; the output is completed.
    virtual void finish() = 0;
    // Where the pages will be read: their policy depends on it.
    virtual html::PageHost pageHost() const { return html::PageHost::Files; }

    // The bytes written so far.
    qint64 bytesWritten() const { return m_bytes; }
    int filesWritten() const { return m_files; }

protected:
    void counted(qint64 bytes)
    {
        m_bytes += bytes;
        ++m_files;
    }

private:
    qint64 m_bytes = 0;
    int m_files = 0;
};

} // namespace kraeved::web
