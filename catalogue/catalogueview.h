#pragma once

#include "catalogue/infobase.h"
#include "catalogue/sectionlist.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

namespace kraeved {

// A section of the album as the album's place hands it to the catalogue: its theme and index,
// its title and the number of sections of its theme.
struct SectionRef {
    int theme = -1;
    int section = -1;
    QString title;
    int sectionCount = 0;
};
class DiscPaths;
struct SharedControls;
struct ContentsPage;
struct AlbumPage;

// The album catalogue on the windows: the catalogue step of start-up, section loading with the
// section picture, the contents page's status bar and the album page's
// section header. A loaded section's list is handed back to the album's place, which gives it
// to the album cursor.
class CatalogueView : public QObject {
    Q_OBJECT
public:
    CatalogueView(QWidget &window, const SharedControls &shared, const ContentsPage &contentsPage,
                  const AlbumPage &albumPage, const DiscPaths &disc, const InfoBase &infoBase);

    // The photo number range, the index command's caption, the information-base statistics and
    // chart; returns the theme list of the disc (the album's place takes it).
    QStringList startCatalogue();
    // The album page's tab shows the theme's title.
    void showThemeTitle(const QString &title);
    // Reads the photo list of `section` (from its index, or by scanning its folder) and shows
    // its counts. The normal form shows the section picture; the quiet form hides it. The
    // album's place runs it for every section it loads and hands the list to the cursor.
    SectionPhotoList loadSection(const SectionRef &section, bool normal);
    // Once the cursor holds the list: its photo count and the album page's section header.
    void showSectionLoaded(const SectionRef &section, int photoCount);
    // 1 when the section has its own picture, -1 when the disc's default is shown.
    int showSectionPicture(const QString &folder, const QString &title);

    // The photo number range of the information base (the scan of a section without index).
    int rangeStart() const { return m_rangeStart; }
    int rangeEnd() const { return m_rangeEnd; }
    // Places of the current section's list with a new photograph (N) and a plan-scheme (P).
    int newCount() const { return m_newCount; }
    int planCount() const { return m_planCount; }

private:
    QWidget &m_window;
    const SharedControls &m_shared;
    const ContentsPage &m_contentsPage;
    const AlbumPage &m_albumPage;
    const DiscPaths &m_disc;
    const InfoBase &m_infoBase;
    int m_rangeStart = InfoBase::DefaultRangeStart;
    int m_rangeEnd = InfoBase::DefaultRangeEnd;
    int m_newCount = 0;
    int m_planCount = 0;
};

} // namespace kraeved
