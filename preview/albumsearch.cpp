/*
 * Walks the descriptions of the album's photographs for the text in the find dialog, through a
 * section, a theme or the whole album. Each wider scope runs the narrower one first and goes on
 * after it, so findInAlbum passes through findInTheme and findInSection. walkScope wraps the
 * chosen scope: it drops the old quiet scan and notes the starting place, and walkPhotos keeps
 * that note current so that a miss knows where to leave the album. In the find and walk methods 1
 * ends the whole search, by a hit or a stop, and -1 sends the caller on to the next part.
 */
#include "preview/albumsearch.h"

#include "album/albumcursor.h"
#include "album/albumplace.h"
#include "album/picturegate.h"
#include "catalogue/catalogueview.h"
#include "catalogue/disclayout.h"
#include "catalogue/sectionlist.h"
#include "platform/files/textfile.h"
#include "platform/widgets/messages.h"
#include "preview/descriptionscan.h"
#include "ui/albumfinddialog.h"
#include "ui/formwidgets.h"
#include "ui/searchcommands.h"

#include <QCoreApplication>

namespace kraeved {

// The three scopes go in as section, theme, album, each with the text for its miss. All of them
// run through walkScope, so the guards and the reset are written once.
AlbumSearch::AlbumSearch(QWidget &window, const AlbumPage &albumPage, AlbumFindDialog &dialog,
                         const DiscPaths &disc, AlbumPlace &place, AlbumCursor &cursor,
                         const CatalogueView &catalogue, PictureGate &pictures)
    : m_window(window), m_albumPage(albumPage), m_dialog(dialog), m_disc(disc), m_place(place),
      m_cursor(cursor), m_catalogue(catalogue), m_pictures(pictures),
      m_walk(dialog,
             {{[this] { return walkScope(&AlbumSearch::findInSection); },
               QStringLiteral("в текущем разделе не найден")},
              {[this] { return walkScope(&AlbumSearch::findInTheme); },
               QStringLiteral("в данной теме не найден")},
              {[this] { return walkScope(&AlbumSearch::findInAlbum); },
               QStringLiteral("в фотоальбоме не найден")}},
             [this] { finishWalk(); })
{
    connect(m_albumPage.descriptionSearchButton, &QPushButton::clicked, this,
            guard(&m_window, [this] { openSearchDialog(); }));
    new SearchCommands(
        m_dialog,
        {[this] { findNext(); }, [this] { cancelSearch(); }, [this] { onScopeChanged(); }}, this);
    // Brings the direction options in line with the scope checked at the start, before any change
    // of scope is signalled.
    onScopeChanged();
}

// Defined here, where DescriptionScan is a complete type: the header only declares it, and
// unique_ptr needs the whole type to delete it.
AlbumSearch::~AlbumSearch() = default;

void AlbumSearch::openSearchDialog()
{
    m_dialog.openModal();
}

void AlbumSearch::findNextCommand()
{
    m_dialog.showForFindNext();
    findNext();
}

void AlbumSearch::cancelSearch()
{
    m_walk.cancel();
}

void AlbumSearch::onScopeChanged()
{
    AlbumFindDialog &d = m_dialog;
    if (d.currentScopeOption->isChecked()) {
        d.upOption->setEnabled(true);
    } else {
        d.upOption->setEnabled(false);
        // Disabling an option does not uncheck it. The theme and album walks begin with
        // findInSection, which reads the direction from these options, so a leftover "up" would
        // send their first part backwards.
        d.downOption->setChecked(true);
    }
}

void AlbumSearch::findNext()
{
    m_walk.findNext();
}

int AlbumSearch::walkScope(int (AlbumSearch::*find)())
{
    // The walk moves the cursor many times: a click on the photograph meanwhile opens the
    // viewer where the walk ends.
    const AlbumCursor::Walk walk(m_cursor);
    PictureGate::Closed noPictures(m_pictures);
    m_scan.reset();
    // Starting values for a walk that passes no photograph, such as "up" from slot 0: the miss
    // then asks for the place the album already has, and nothing is loaded.
    m_reachedPlace = currentPlace();
    m_reachedIndex = m_cursor.photoCount() > 0 ? m_cursor.currentIndex() : -1;
    const int result = (this->*find)();
    // A miss leaves the album on the last photograph of the scope.
    if (result == -1)
        standOn(m_reachedPlace, m_reachedIndex);
    m_scan.reset();
    return result;
}

int AlbumSearch::findInDescription()
{
    // "Отмена" is seen here.
    QCoreApplication::processEvents();
    if (m_walk.stopRequested())
        return 1;
    return searchPane();
}

int AlbumSearch::searchPane()
{
    // The line before the match becomes the first visible line.
    return m_walk.findInPane(*m_albumPage.descriptionPane, 1) == -1 ? -1 : 1;
}

int AlbumSearch::findInSection()
{
    AlbumFindDialog &d = m_dialog;
    const bool down = d.downOption->isChecked();
    if (!down && !d.upOption->isChecked())
        return -1;
    // The description on display is searched from its caret, so a second search goes on after
    // the match before.
    if (findInDescription() == 1) {
        finishWalk();
        return 1;
    }
    const QStringList photos = m_cursor.photos().names();
    // The photograph on display was just searched in its pane, so the walk starts beside it, from
    // slot 4 at 5 or 3, and has one step fewer left of the limit.
    const int from = m_cursor.currentIndex() + (down ? 1 : -1);
    if (walkPhotos(currentPlace(), photos, from, down, MaxPhotoSteps - 1) == 1) {
        finishWalk();
        return 1;
    }
    return -1;
}

int AlbumSearch::findInTheme()
{
    if (findInSection() == 1)
        return 1;
    const Place here = currentPlace();
    return walkSections(here.theme, here.section + 1, m_place.sectionCount(), MaxSectionSteps - 1);
}

int AlbumSearch::findInAlbum()
{
    if (findInTheme() == 1)
        return 1;
    // The current theme is already walked and counts as the first step, hence step starts at 1.
    for (int theme = m_place.theme() + 1, step = 1;
         theme < m_place.themeCount() && step < MaxThemeSteps; ++theme, ++step)
        if (walkSections(theme, 0, sectionCount(theme), MaxSectionSteps) == 1)
            return 1;
    return -1;
}

int AlbumSearch::walkSections(int theme, int first, int count, int limit)
{
    if (count <= 0) {
        // A theme without sections: the album would stand in it, with no photograph.
        m_reachedPlace = {theme, -1};
        m_reachedIndex = -1;
        return -1;
    }
    for (int section = first, step = 0; section < count && step < limit; ++section, ++step) {
        const Place place{theme, section};
        if (walkPhotos(place, sectionPhotos(place), 0, true, MaxPhotoSteps) == 1) {
            finishWalk();
            return 1;
        }
    }
    return -1;
}

int AlbumSearch::walkPhotos(Place place, const QStringList &photos, int from, bool down, int limit)
{
    if (photos.isEmpty()) {
        m_reachedPlace = place;
        m_reachedIndex = -1;
        return -1;
    }
    for (int index = from, step = 0; index >= 0 && index < photos.size() && step < limit;
         index += down ? 1 : -1, ++step) {
        m_reachedPlace = place;
        m_reachedIndex = index;
        // Input and "Отмена" are seen before every step.
        QCoreApplication::processEvents();
        // A stop is answered with 1, as a hit is, so that the loops over sections and themes end
        // as well.
        if (m_walk.stopRequested()) {
            standOn(place, index);
            return 1;
        }
        // The quiet scan only rules descriptions out. One that passes is brought up and searched
        // in the pane, whose answer decides; when the pane finds nothing, the loop goes on from
        // there.
        if (!scan().mayHold(photos.at(index)))
            continue;
        standOn(place, index);
        if (searchPane() == 1)
            return 1;
    }
    return -1;
}

DescriptionScan &AlbumSearch::scan()
{
    // Made for the first description that needs it and kept until walkScope drops it, so pattern
    // and letter case are read from the dialog once per walk.
    if (!m_scan)
        m_scan = std::make_unique<DescriptionScan>(m_disc, m_dialog.patternField->text(),
                                                   m_dialog.matchCaseOption->isChecked());
    return *m_scan;
}

int AlbumSearch::sectionCount(int theme) const
{
    return int(readDiscTextLines(m_disc, disc::sectionListFile(theme)).size());
}

QStringList AlbumSearch::sectionPhotos(Place place) const
{
    // The same year-range limits as the catalogue's must be used here: walkPhotos counts slots in
    // this list, and standOn hands them to the album as photograph indexes.
    return loadSectionPhotos(m_disc, photoname::sectionFolder(place.theme, place.section),
                             m_catalogue.rangeStart(), m_catalogue.rangeEnd())
        .photos.names();
}

AlbumSearch::Place AlbumSearch::currentPlace() const
{
    return {m_place.theme(), m_place.section()};
}

void AlbumSearch::standOn(Place place, int index)
{
    const Place here = currentPlace();
    // A negative index asks for the section alone, so any photograph there will do. Without this
    // check each candidate already on display would be loaded again.
    if (place.theme == here.theme && place.section == here.section &&
        (index < 0 || index == m_cursor.currentIndex()))
        return;
    // The walk's loads are quiet: the pages catch up when it ends.
    m_place.showPhoto(place.theme, place.section, index, PhotoKind::Old, AlbumPlace::Load::Quiet);
}

void AlbumSearch::finishWalk()
{
    m_place.catchUp();
}

} // namespace kraeved
