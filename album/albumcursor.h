#pragma once

#include "catalogue/photoname.h"
#include "catalogue/sectionlist.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace kraeved {

// Puts the cursor's photograph on the screen. The album page implements it (PhotoDisplay);
// the cursor calls it for every move.
class PhotoPresenter {
public:
    virtual ~PhotoPresenter() = default;
    // Shows slot AlbumCursor::currentIndex() in `kind`, reading the slot only after pending
    // events have run (one of them may move the cursor again). Returns the name of the
    // photograph shown, or nothing when its file is missing (the page then shows no picture).
    virtual std::optional<QString> presentPhoto(PhotoKind kind) = 0;
    // Runs after the cursor has recorded the photograph presentPhoto() showed: pending events,
    // the event sound, the description's flash.
    virtual void photoPresented() = 0;
};

// Which photograph of the current section is current: the section's photo list, the slot on
// display (CurrentPhotoIndex), the variant shown and its name (CurrentPhotoName). The only
// way to move to a photograph, and the only writer of these values: the navigation buttons,
// the thumbnail strip, the viewer, the restored settings and every later feature move through
// moveTo().
//
// Invariants: the index lies in 0 … photoCount() − 1, or is 0 for an empty section; the name
// is empty or a photograph of the current section that was shown.
class AlbumCursor : public QObject {
    Q_OBJECT
public:
    explicit AlbumCursor(QObject *parent = nullptr);

    // The page that shows the photographs; set once by the main stage.
    void setPresenter(PhotoPresenter *presenter);

    // Starts loading a new section: the list is emptied and no photograph is current.
    void clearSection();
    // The loaded section's list; the cursor stands at its first slot, nothing shown yet.
    void setSection(SectionPhotoList photos);

    const SectionPhotoList &photos() const { return m_photos; }
    int photoCount() const { return m_photos.count(); }

    // Moves to slot `index` and shows it in `kind`. 1 when shown; −1 when the variant's file
    // is missing: the index has moved then, but the current name stays that of the photograph
    // shown before. A slot outside the section is refused: −1, and nothing moves.
    int moveTo(int index, PhotoKind kind);
    // Shows another variant of the current slot.
    int showVariant(PhotoKind kind) { return moveTo(m_index, kind); }

    int currentIndex() const { return m_index; }
    // The file name of the photograph on display, kind letter included; empty when none.
    const QString &currentName() const { return m_name; }
    // The variant on display (Old when none).
    PhotoKind currentKind() const { return m_kind; }
    bool hasPhoto() const { return !m_name.isEmpty(); }
    bool isFirst() const { return m_index <= 0; }
    bool isLast() const { return m_index >= photoCount() - 1; }

    // True while a move is under way: the display lets pending events run in the middle of
    // one, when the index has moved and the name not yet.
    bool isMoving() const { return m_moves > 0; }
    // Runs `work` once no move is under way: at once, or when the outermost move has ended.
    // What shows the current photograph in a window of its own asks through here, so that a
    // click made while a move is half done opens on the photograph the move ends on.
    // `work` must not throw: the caller wraps what it runs in runGuarded().
    void whenSettled(std::function<void()> work);

    // Holds the cursor as moving for a walk of many moves (the description search, a place
    // reached through its theme and then its section), so that what waits for it to settle
    // waits for the whole walk.
    class Walk {
    public:
        explicit Walk(AlbumCursor &cursor) : m_cursor(cursor) { ++m_cursor.m_moves; }
        ~Walk() { m_cursor.endMove(); }
        Walk(const Walk &) = delete;
        Walk &operator=(const Walk &) = delete;

    private:
        AlbumCursor &m_cursor;
    };

Q_SIGNALS:
    // A photograph is on display (after its page has been brought up to date).
    void photoShown(int index, const QString &name, kraeved::PhotoKind kind);
    // A new section list replaced the old one.
    void sectionChanged();

private:
    void checkInvariants() const;
    int step(int index, PhotoKind kind);
    void endMove();

    PhotoPresenter *m_presenter = nullptr;
    SectionPhotoList m_photos;
    int m_index = 0;
    int m_moves = 0; // moves under way (nested ones included)
    QList<std::function<void()>> m_whenSettled;
    QString m_name;
    PhotoKind m_kind = PhotoKind::Old;
};

} // namespace kraeved
