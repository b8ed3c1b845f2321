#include "album/indexcommand.h"

#include "album/albumplace.h"
#include "catalogue/catalogueview.h"
#include "catalogue/sectionindex.h"
#include "platform/files/discpaths.h"
#include "platform/files/error.h"
#include "platform/widgets/messages.h"
#include "ui/formwidgets.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>

namespace kraeved {

IndexCommand::IndexCommand(QWidget &window, const ContentsPage &contentsPage, const DiscPaths &disc,
                           AlbumPlace &place, const CatalogueView &catalogue)
    : m_window(window), m_contentsPage(contentsPage), m_disc(disc), m_place(place),
      m_catalogue(catalogue)
{
    connect(m_contentsPage.indexAction, &QAction::triggered, this,
            guard(&m_window, [this] { indexSections(); }));
}

QString IndexCommand::failureTitle()
{
    return QStringLiteral("Индексирование не выполнено:");
}

void IndexCommand::indexSections()
{
    // The item is enabled only in the maintainer's mode; a shortcut must not pass it by.
    if (!m_contentsPage.indexAction->isEnabled())
        return;
    // An image is never written: said once, and nothing else happens.
    if (m_disc.isImage()) {
        showMessage(&m_window, QMessageBox::Warning, failureTitle(), readOnlyImageMessage());
        return;
    }
    try {
        indexSelectedSection();
    } catch (const Error &e) {
        showMessage(&m_window, QMessageBox::Warning, failureTitle(),
                    e.message() + QStringLiteral("\nПрежний файл индекса оставлен без изменений."));
    }
}

int IndexCommand::indexSelectedSection()
{
    if (m_place.theme() < 0 || m_place.section() < 0)
        return -1;
    {
        HourglassScope hourglass;
        indexSection(m_disc, m_place.sectionFolder(), m_catalogue.rangeStart(),
                     m_catalogue.rangeEnd());
    }
    // The section is loaded again, now from the new file: the counts, the index path and its
    // date in the status bar, the first photograph on display.
    m_place.reloadSection();
    return 1;
}

} // namespace kraeved
