#pragma once

#include <QObject>

class QWidget;

namespace kraeved {

class CatalogueView;
class AlbumPlace;
class DiscPaths;
struct ContentsPage;

// The maintainer's indexing command ("Индексировать", indexAction of the section list's menu):
// rescans the selected section over the photo number range, writes its RAZDEL.IND through
// indexSection (into the section's own folder, also an empty one for a section without
// photographs; the old file is replaced in one step or left whole) and loads the section again,
// now from the new index. The menu item is enabled only in the maintainer's mode.
class IndexCommand : public QObject {
    Q_OBJECT
public:
    IndexCommand(QWidget &window, const ContentsPage &contentsPage, const DiscPaths &disc,
                 AlbumPlace &place, const CatalogueView &catalogue);

    // Handler of the menu item. A write that fails (a read-only disc) is reported in a message
    // and the section is left as it was loaded.
    void indexSections();
    // Indexes the selected section and reloads it. 1 when written; −1 without a selected
    // section. Throws Error when the file cannot be written.
    int indexSelectedSection();

    // The title of the message that reports a failed write.
    static QString failureTitle();

private:
    QWidget &m_window;
    const ContentsPage &m_contentsPage;
    const DiscPaths &m_disc;
    AlbumPlace &m_place;
    const CatalogueView &m_catalogue;
};

} // namespace kraeved
