#pragma once

#include "ui/findwalk.h"

#include <QObject>
#include <QString>

#include <memory>

class QWidget;

namespace kraeved {

class AlbumCursor;
class AlbumPlace;
class CatalogueView;
class DescriptionScan;
class DiscPaths;
class PictureGate;
struct AlbumPage;
class AlbumFindDialog;

// The search in the descriptions of the album's old photographs (the dialog AlbumFindDialog). The
// scope is the current section (up or down from the photograph on display), the current theme or
// the whole album (both down, to the end of the theme or album). The description on display is
// searched in its pane from the caret; the photographs after it are passed quietly: each
// description is read and searched off screen (DescriptionScan), and only one that may hold the
// text is brought up through the album cursor, with the quiet section and theme loads, and
// searched in the pane. So the album moves only to a match, to where "Отмена" stopped the walk,
// or to the last photograph of the scope after a miss, and a step costs one read of a
// description. A hit selects the match, scrolls it into view and closes the dialog; a miss names
// the scope in a message and leaves the dialog open.
//
// The picture gate is closed during the walk; the picture of the photograph the walk stops at is
// loaded once, at the end. Pending events run before each description is searched, so the window
// stays responsive and "Отмена" stops the walk.
class AlbumSearch : public QObject {
    Q_OBJECT
public:
    // At most this many photographs per section, sections per theme and themes per album are
    // stepped through.
    static constexpr int MaxPhotoSteps = 500;
    static constexpr int MaxSectionSteps = 100;
    static constexpr int MaxThemeSteps = 100;

    AlbumSearch(QWidget &window, const AlbumPage &albumPage, AlbumFindDialog &dialog,
                const DiscPaths &disc, AlbumPlace &place, AlbumCursor &cursor,
                const CatalogueView &catalogue, PictureGate &pictures);
    ~AlbumSearch() override;

    // The album page's search button (F3, "Найти..."): the dialog, modal.
    void openSearchDialog();
    // The album page's find-next command (F4, "Найти далее"): the dialog shown without being
    // modal, and the search goes on from where it stands.
    void findNextCommand();

    // "Найти далее" and Enter in the dialog.
    void findNext();
    // 1 when the search ended (a hit, a stop, an empty pattern), -1 when the scope was walked
    // without a hit.
    int findInSection();
    int findInTheme();
    int findInAlbum();
    // 1 on a hit, a stop request or an empty pattern; -1 when the pattern is not in the rest of
    // the description on display.
    int findInDescription();
    // The theme and album scopes always walk down: "вверх" only for the section.
    void onScopeChanged();
    // "Отмена": stops a walk under way at its next step, and closes the dialog.
    void cancelSearch();

    // A walk is under way.
    bool isWalking() const { return m_walk.isWalking(); }

private:
    // A section of the album: theme and section rows.
    struct Place {
        int theme = -1;
        int section = -1;
    };

    // Passes at most `limit` photographs of a section from slot `from` on, down or up, searching
    // the descriptions quietly; a description that may hold the text is shown and searched in the
    // pane. 1 on a hit or a stop (the album then stands on that photograph), -1 when the section
    // ran out (the album has not moved; m_reachedPlace and m_reachedIndex tell the last
    // photograph passed).
    int walkPhotos(Place place, const QStringList &photos, int from, bool down, int limit);
    // Passes at most `limit` sections of a theme from `first` on (of `count`), down, each from its
    // first photograph.
    int walkSections(int theme, int first, int count, int limit);
    // One scope's walk (`find`) with the picture gate closed and a fresh quiet search; a miss
    // leaves the album on the last photograph passed.
    int walkScope(int (AlbumSearch::*find)());
    // The quiet search of the pattern and letter case the dialog holds now.
    DescriptionScan &scan();
    // The number of sections of a theme, from its list file.
    int sectionCount(int theme) const;
    // The old photographs of a section, as loading it would list them.
    QStringList sectionPhotos(Place place) const;
    // Makes the album stand in section `place` on photograph `index` (none when −1), with the
    // quiet loads of the theme and section when it stands elsewhere.
    void standOn(Place place, int index);
    // Searches the description on display from its caret; a hit selects and scrolls the match
    // and closes the dialog.
    int searchPane();
    Place currentPlace() const;
    // The walk is over: the album's place brings the pages up to date (the picture of the
    // photograph it stands on, the contents page when the walk left the section).
    void finishWalk();

    QWidget &m_window;
    const AlbumPage &m_albumPage;
    AlbumFindDialog &m_dialog;
    const DiscPaths &m_disc;
    AlbumPlace &m_place;
    AlbumCursor &m_cursor;
    const CatalogueView &m_catalogue;
    PictureGate &m_pictures;
    std::unique_ptr<DescriptionScan> m_scan; // during a walk
    // The walk of one "Найти далее"; its stop request is AlbumFindStop.
    FindWalk m_walk;
    // Where a walk that runs out ends: the last photograph passed (−1: an empty section).
    Place m_reachedPlace;
    int m_reachedIndex = -1;
};

} // namespace kraeved
