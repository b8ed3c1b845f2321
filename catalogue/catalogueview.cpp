/*
 * Puts the disc's catalogue on the contents and album pages and hands the photo lists back to the
 * caller. Start-up calls for the number range and the theme list first; the range is then kept for
 * scanning sections that have no index. Opening a section takes two calls: loadSection resets the
 * status bar, reads the list and shows the N and P counts, and showSectionLoaded later fills in
 * the photo count and the album page's header. The section picture is looked up apart from the
 * list, so a damaged picture does not stop the section.
 */
#include "catalogue/catalogueview.h"

#include "catalogue/disclayout.h"
#include "platform/files/discpaths.h"
#include "platform/files/textfile.h"
#include "platform/widgets/messages.h"
#include "ui/formwidgets.h"
#include "ui/pages.h"

namespace kraeved {

// Only references are kept, so the window, the pages, the disc and the information base must
// outlive this object.
CatalogueView::CatalogueView(QWidget &window, const SharedControls &shared,
                             const ContentsPage &contentsPage, const AlbumPage &albumPage,
                             const DiscPaths &disc, const InfoBase &infoBase)
    : m_window(window), m_shared(shared), m_contentsPage(contentsPage), m_albumPage(albumPage),
      m_disc(disc), m_infoBase(infoBase)
{
}

// Needs the information base to have its lines already, as both the caption and the range come
// from it. Until this has run, loadSection scans with the default range.
QStringList CatalogueView::startCatalogue()
{
    const InfoBase &ib = m_infoBase;

    m_contentsPage.indexAction->setText(QStringLiteral("Индексировать: ") + ib.line(3) + u'-' +
                                        ib.line(5));
    m_rangeStart = ib.rangeStart();
    m_rangeEnd = ib.rangeEnd();

    const QStringList themes = readDiscTextLines(m_disc, disc::themeListFile());
    m_contentsPage.themeFrame->setTitle(
        QStringLiteral(" Выберите тему (%1 вариантов): ").arg(themes.size()));
    return themes;
}

void CatalogueView::showThemeTitle(const QString &title)
{
    m_shared.pages->setTabText(pageIndex(Page::Album), QStringLiteral("Фотоальбом: ") + title);
}

SectionPhotoList CatalogueView::loadSection(const SectionRef &place, bool normal)
{
    const int theme = place.theme;
    const int section = place.section;
    const QString folder = photoname::sectionFolder(theme, section);
    if (normal)
        showSectionPicture(folder, place.title);
    else
        m_contentsPage.sectionPicture->hide();
    // Panel 1 stays at 0 until showSectionLoaded, so that call has to come after this one.
    PanelStatusBar *bar = m_contentsPage.statusBar;
    bar->setPanelText(1, QStringLiteral("0"));
    bar->setPanelText(3, QStringLiteral("0"));
    bar->setPanelText(5, QStringLiteral("0"));
    bar->setPanelText(7, folder);

    // Zeroed before the read: if the load throws, the counters do not keep the previous section's
    // numbers.
    m_newCount = 0;
    m_planCount = 0;

    // A negative section stands for no section and gives an empty result without a read of the
    // list.
    SectionLoadResult r = section < 0 ? SectionLoadResult{}
                                      : loadSectionPhotos(m_disc, folder, m_rangeStart, m_rangeEnd);
    if (r.fromIndex) {
        bar->setPanelText(7, r.indexPath);
        bar->setPanelText(3, QString::number(r.newCount));
        bar->setPanelText(5, QString::number(r.planCount));
        bar->setPanelText(9, fileDateText(r.indexModified));
    } else {
        // The scanned form shows the new photographs only in its normal form.
        if (normal)
            bar->setPanelText(3, QString::number(r.newCount));
        bar->setPanelText(5, QString::number(r.planCount));
        bar->setPanelText(9, QStringLiteral("Нет даты"));
    }
    bar->repaint();

    // The counters take the real numbers even in the quiet form, where panel 3 may still say 0.
    m_newCount = r.newCount;
    m_planCount = r.planCount;
    // A member of a local is not moved on return by itself; std::move spares a copy of the list.
    return std::move(r.photos);
}

void CatalogueView::showSectionLoaded(const SectionRef &place, int photoCount)
{
    const int theme = place.theme;
    const int section = place.section;
    PanelStatusBar *bar = m_contentsPage.statusBar;
    bar->setPanelText(1, QString::number(photoCount));
    bar->repaint();

    m_albumPage.sectionTitlePane->clear();
    m_albumPage.sectionTitlePane->setPlainText(place.title);
    // Indexes count from 0, captions from 1. For section 0 of 3 the header says 1, the back button
    // names 0 and is disabled, and the next button names 2. For section 2 the next button names 4
    // and is disabled.
    m_albumPage.sectionHeaderFrame->setTitle(
        QStringLiteral(" Тема %1, раздел %2: ").arg(theme + 1).arg(section + 1));
    m_albumPage.previousSectionButton->setText(QStringLiteral("<- Раздел %1").arg(section));
    m_albumPage.previousSectionButton->setEnabled(section > 0);
    m_albumPage.nextSectionButton->setText(QStringLiteral("Раздел %1 ->").arg(section + 2));
    m_albumPage.nextSectionButton->setEnabled(section < place.sectionCount - 1);
}

// `folder` must end in a backslash, as the file name is appended directly. The result is also -1
// when the default picture is missing too; the box then stays empty.
int CatalogueView::showSectionPicture(const QString &folder, const QString &title)
{
    const DiscPaths &disc = m_disc;
    m_contentsPage.sectionPicture->show();
    // A reader hears whose picture it is, whether the section has one or the default shows.
    m_contentsPage.sectionPicture->setAccessibleName(
        title.trimmed().isEmpty() ? QStringLiteral("Картинка раздела")
                                  : QStringLiteral("Картинка раздела: ") + title.simplified());
    int result = 1;
    std::optional<QString> path = folder + disc::sectionPictureName();
    if (disc.exists(*path)) {
        m_contentsPage.sectionPicture->setToolTip(title);
    } else {
        path = disc::defaultSectionPicture();
        if (!disc.exists(*path))
            path.reset();
        m_contentsPage.sectionPicture->setToolTip(
            QStringLiteral("Нет картинки для выбранного раздела"));
        result = -1;
    }
    // Cleared first, so that the previous section's picture does not remain when there is no file
    // or its loading fails.
    m_contentsPage.sectionPicture->clear();
    // A damaged picture is reported, but the section still loads.
    if (path)
        runGuarded(&m_window, [&] {
            m_contentsPage.sectionPicture->loadFile(disc, *path,
                                                    m_contentsPage.sectionPicture->size());
        });
    m_contentsPage.sectionPicture->repaint();
    return result;
}

} // namespace kraeved
