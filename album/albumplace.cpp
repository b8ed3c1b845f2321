#include "album/albumplace.h"

#include "album/albumcursor.h"
#include "catalogue/catalogueview.h"
#include "catalogue/disclayout.h"
#include "platform/files/textfile.h"
#include "platform/widgets/messages.h"

#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>

namespace kraeved {

AlbumPlace::AlbumPlace(QComboBox &themes, QListWidget &sections, const DiscPaths &disc,
                       CatalogueView &catalogue, AlbumCursor &cursor)
    : m_themes(themes), m_sections(sections), m_disc(disc), m_catalogue(catalogue), m_cursor(cursor)
{
}

void AlbumPlace::setThemes(const QStringList &themes)
{
    // The program's own choice: not the user's change of the list.
    const QSignalBlocker quiet(&m_themes);
    m_themes.clear();
    m_themes.addItems(themes);
    m_themes.setCurrentIndex(themes.isEmpty() ? -1 : 0);
}

int AlbumPlace::theme() const
{
    return m_themes.currentIndex();
}

int AlbumPlace::section() const
{
    return m_sections.currentRow();
}

int AlbumPlace::themeCount() const
{
    return m_themes.count();
}

int AlbumPlace::sectionCount() const
{
    return m_sections.count();
}

QString AlbumPlace::themeTitle() const
{
    return m_themes.currentText();
}

QString AlbumPlace::sectionTitle() const
{
    const QListWidgetItem *item = m_sections.currentItem();
    return item ? item->text() : QString();
}

QString AlbumPlace::sectionFolder() const
{
    return photoname::sectionFolder(theme(), section());
}

bool AlbumPlace::selectTheme(int index, Load load, FirstPhoto first)
{
    if (index < 0 || index >= themeCount())
        return false;
    {
        const QSignalBlocker quiet(&m_themes);
        m_themes.setCurrentIndex(index);
    }
    reloadTheme(load, first);
    return true;
}

bool AlbumPlace::selectSection(int index, Load load, FirstPhoto first)
{
    if (index < 0 || index >= sectionCount())
        return false;
    {
        const QSignalBlocker quiet(&m_sections);
        m_sections.setCurrentRow(index);
    }
    loadSection(load, first);
    return true;
}

void AlbumPlace::reloadTheme(Load load, FirstPhoto first)
{
    m_catalogue.showThemeTitle(themeTitle());
    loadSectionList();
    loadSection(load, first);
    Q_EMIT themeChanged(theme());
}

void AlbumPlace::reloadSection(Load load, FirstPhoto first)
{
    loadSection(load, first);
}

void AlbumPlace::loadSectionList()
{
    const QString listFile = disc::sectionListFile(theme());
    const QSignalBlocker quiet(&m_sections);
    // Emptied first: a list that cannot be read leaves the theme without sections.
    m_sections.clear();
    const QStringList sections = readDiscTextLines(m_disc, listFile);
    m_sections.addItems(sections);
    m_sections.setCurrentRow(sections.isEmpty() ? -1 : 0);
}

void AlbumPlace::loadSection(Load load, FirstPhoto first)
{
    const bool normal = load == Load::Normal;
    // A normal load brings the section picture and the strip up to date; a quiet one leaves
    // them behind until catchUp().
    m_quietPending = !normal;
    {
        HourglassScope hourglass;
        const SectionRef place{theme(), section(), sectionTitle(), sectionCount()};
        m_cursor.clearSection();
        m_cursor.setSection(m_catalogue.loadSection(place, normal));
        if (first == FirstPhoto::Show)
            m_cursor.moveTo(0, PhotoKind::Old);
        m_catalogue.showSectionLoaded(place, m_cursor.photoCount());
    }
    Q_EMIT sectionChanged(theme(), section(), load);
}

bool AlbumPlace::showPhoto(int themeIndex, int sectionIndex, int photoIndex, PhotoKind kind,
                           Load load)
{
    if (themeIndex < 0 || themeIndex >= themeCount())
        return false;
    bool loaded = false;
    if (themeIndex != theme()) {
        selectTheme(themeIndex, load, FirstPhoto::Leave);
        loaded = true;
    }
    if (sectionIndex != section()) {
        if (!selectSection(sectionIndex, load, FirstPhoto::Leave))
            return false;
        loaded = true;
    }
    if (sectionIndex < 0 || photoIndex < 0 || photoIndex >= m_cursor.photoCount())
        return false;
    // Already on display: told by the name shown, not by the slot, which a move to a
    // missing file has moved without showing anything.
    if (!loaded && m_cursor.hasPhoto() &&
        m_cursor.currentName() == photoname::withKind(m_cursor.photos().at(photoIndex), kind))
        return true;
    if (m_cursor.moveTo(photoIndex, kind) == 1)
        return true;
    // A variant whose file is not there (gone since the place was kept or found, on an odd
    // copy of the disc): the place's old photograph, rather than the slot moved with nothing
    // shown and the name of the photograph before left standing.
    if (kind != PhotoKind::Old)
        m_cursor.moveTo(photoIndex, PhotoKind::Old);
    return false;
}

void AlbumPlace::catchUp()
{
    const bool moved = m_quietPending;
    m_quietPending = false;
    if (moved)
        m_catalogue.showSectionPicture(sectionFolder(), sectionTitle());
    Q_EMIT caughtUp(moved);
}

} // namespace kraeved
