#pragma once

#include "web/sitesink.h"

#include <QString>

namespace kraeved::web {

// The web edition: every page and file written under one folder (created when missing). A
// write that fails (a full disc) throws Error naming the file and leaves no half file.
class FolderWriter : public SiteSink {
public:
    explicit FolderWriter(const QString &folder);

    void page(const QString &path, const QString &title, const QByteArray &html,
              bool front) override;
    void data(const QString &path, const QString &mime, const QByteArray &bytes) override;
    void localFile(const QString &path, const QString &mime, const QString &fsPath) override;
    void finish() override {}

private:
    QString target(const QString &path);
    void write(const QString &path, const QByteArray &bytes);

    QString m_folder;
};

} // namespace kraeved::web
