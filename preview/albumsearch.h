#pragma once

#include <QObject>
#include <QString>

namespace kraeved {

class AlbumCursor;
class CatalogueView;
class KeyPreview;
class PhotoDisplay;
class PictureGate;
class TForm1;
class TForm5;
class ThumbStrip;

// The search in the descriptions of the album's old photographs (the dialog TForm5). It reads
// no description itself: it walks the album photograph by photograph through the album cursor,
// which puts each description into the album page's description pane, and searches that pane
// from its caret. The scope is the current section (up or down from the photograph on display),
// the current theme or the whole album (both down, to the end of the theme or album, with the
// quiet section and theme loads). A hit selects the match, scrolls it into view and closes the
// dialog; a miss names the scope in a message and leaves the dialog open.
//
// During the walk the picture gate is closed, so a step costs the description alone; the
// picture of the photograph the walk stops at is loaded once, at the end. Pending events run
// before each description is searched: the album visibly moves and "Отмена" stops the walk.
class AlbumSearch : public QObject {
    Q_OBJECT
public:
    // At most this many photographs per section, sections per theme and themes per album are
    // stepped through.
    static constexpr int MaxPhotoSteps = 500;
    static constexpr int MaxSectionSteps = 100;
    static constexpr int MaxThemeSteps = 100;

    AlbumSearch(TForm1 &form, TForm5 &dialog, AlbumCursor &cursor, CatalogueView &catalogue,
                PhotoDisplay &photo, PictureGate &pictures, ThumbStrip &strip);
    ~AlbumSearch() override;

    // The album page's search button (F3, "Найти..."): the dialog, modal.
    void BitBtn12Click();
    // The album page's find-next command (F4, "Найти далее"): the dialog shown without being
    // modal, and the search goes on from where it stands.
    void FindNextCommand();

    // "Найти далее" and Enter in the dialog.
    void AlbumFindNext();
    // 1 when the search ended (a hit, a stop, an empty pattern), -1 when the scope was walked
    // without a hit.
    int AlbumFindInSection();
    int AlbumFindInTheme();
    int AlbumFindInAlbum();
    // 1 on a hit, a stop request or an empty pattern; -1 when the pattern is not in the rest of
    // the description on display.
    int AlbumFindInDescription();
    // The theme and album scopes always walk down: "вверх" only for the section.
    void AlbumFindScopeChanged();
    // "Отмена": stops a walk under way at its next step, and closes the dialog.
    void Button2Click();

    // A walk is under way.
    bool isWalking() const { return m_walking; }

    // The message of a miss in a scope.
    static QString missMessage(const QString &pattern, const QString &scopeEnding);

private:
    // Loads and places the picture of the photograph the walk stands on, and brings the contents
    // page up to date when the walk left the section it started in.
    void finishWalk();
    bool keyPressed(int key);

    TForm1 &m_form;
    TForm5 &m_dialog;
    AlbumCursor &m_cursor;
    CatalogueView &m_catalogue;
    PhotoDisplay &m_photo;
    PictureGate &m_pictures;
    ThumbStrip &m_strip;
    KeyPreview *m_keys = nullptr;

    bool m_stop = false; // AlbumFindStop
    bool m_walking = false;
    bool m_sectionLeft = false;
};

} // namespace kraeved
