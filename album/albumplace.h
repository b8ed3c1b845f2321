#pragma once

#include "catalogue/photoname.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QComboBox;
class QListWidget;

namespace kraeved {

class AlbumCursor;
class CatalogueView;
class DiscPaths;

// Where the album stands: the theme (themeList), the section (sectionList) and, through the album
// cursor, the photograph. The only code that selects a theme or a section: the catalogue's
// start, the lists' clicks, the neighbouring-section buttons, the restored settings, the
// searches and the tests all go through it.
//
// A load is normal (the section picture shown, the thumbnail strip refreshed) or quiet (the
// picture hidden, the strip left as it was: a search walking through the album). After quiet
// loads catchUp() brings the pages up to date with the place.
class AlbumPlace : public QObject {
    Q_OBJECT
public:
    enum class Load { Normal, Quiet };
    // Whether a load shows the section's first photograph or leaves the cursor before it.
    enum class FirstPhoto { Show, Leave };

    AlbumPlace(QComboBox &themes, QListWidget &sections, const DiscPaths &disc,
               CatalogueView &catalogue, AlbumCursor &cursor);

    // The theme list of the disc; the first theme is selected, nothing is loaded yet.
    void setThemes(const QStringList &themes);

    int theme() const;
    int section() const;
    int themeCount() const;
    int sectionCount() const;
    QString themeTitle() const;
    QString sectionTitle() const;
    // TT\SS\ of the current theme and section.
    QString sectionFolder() const;

    // Selects theme `index`, reads its section list, selects its first section and loads it.
    // An index outside the list is refused (false) and nothing moves.
    bool selectTheme(int index, Load load = Load::Normal, FirstPhoto first = FirstPhoto::Show);
    // Selects section `index` of the current theme and loads it; outside the list: false.
    bool selectSection(int index, Load load = Load::Normal, FirstPhoto first = FirstPhoto::Show);
    // Loads the current theme or section again, as a click on the selected entry does.
    void reloadTheme(Load load = Load::Normal, FirstPhoto first = FirstPhoto::Show);
    void reloadSection(Load load = Load::Normal, FirstPhoto first = FirstPhoto::Show);

    // Stands on photograph `photoIndex` of section `sectionIndex` of theme `themeIndex` in
    // `kind`: the theme and the section move (and load) only when they differ from the current
    // ones, then the cursor moves, unless that photograph is already on display. True when
    // the photograph is on display; false for a place outside the album (nothing moves when the
    // theme is outside, the theme alone when the section is) or a missing variant file (the
    // place's old photograph is shown instead).
    bool showPhoto(int themeIndex, int sectionIndex, int photoIndex, PhotoKind kind,
                   Load load = Load::Normal);

    // Ends a run of quiet loads (a search's walk): the section picture and the strip follow the
    // section the album now stands in, if a quiet load moved it, and the photograph on display
    // gets its picture (caughtUp).
    void catchUp();
    // True between a quiet load and the catchUp() that ends its run.
    bool isQuietRunPending() const { return m_quietPending; }

Q_SIGNALS:
    // A theme was selected and its first section loaded.
    void themeChanged(int theme);
    // A section was loaded (selected, or loaded again), normally or quietly.
    void sectionChanged(int theme, int section, kraeved::AlbumPlace::Load load);
    // catchUp() ran: `sectionMoved` when a quiet load changed the section since the last normal
    // one (the section picture is shown again by then). The thumbnail strip follows the section,
    // the photo display loads the picture of the photograph on display.
    void caughtUp(bool sectionMoved);

private:
    void loadSectionList();
    void loadSection(Load load, FirstPhoto first);

    QComboBox &m_themes;
    QListWidget &m_sections;
    const DiscPaths &m_disc;
    CatalogueView &m_catalogue;
    AlbumCursor &m_cursor;
    bool m_quietPending = false;
};

} // namespace kraeved
