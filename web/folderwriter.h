#pragma once

#include "web/sitesink.h"

#include <QString>

namespace kraeved::web {

// The web edition: every page and file written under one folder (created when missing). Each
// file is written whole through a temporary file, so a full disc leaves no half page.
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

    QString m_folder;
};

} // namespace kraeved::web
