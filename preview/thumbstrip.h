#pragma once

#include "frame/arrangement.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

class QWidget;

namespace kraeved {

class AlbumCursor;
class DiscPaths;
class PictureBox;
class SoundService;
struct SharedControls;
struct ContentsPage;
class UserOptions;

// The thumbnail strip of the contents page: 14 slots (thumbnail1 … thumbnail14, two rows of seven)
// preview the current section 14 photographs at a time. Each slot shows the photograph's
// thumbnail file (kind I) when there is one, else the photograph itself when its file is small
// enough, else the placeholder picture; a click on a slot opens that photograph on the album
// page. The preview is switched on and off by previewButton and by previewOption of the settings
// page; previewOffLabel's visibility records the state (visible: preview off).
class ThumbStrip : public QObject {
    Q_OBJECT
public:
    static constexpr int SlotCount = 14;
    static constexpr int SlotsPerRow = 7;
    // A photograph without a thumbnail is previewed only up to this file length.
    static constexpr qint64 PreviewSizeLimit = 300000;

    // A click on a slot moves `cursor` to its photograph; a slot filled without a thumbnail
    // asks `sound` for a beep.
    ThumbStrip(QWidget &window, const SharedControls &shared, const ContentsPage &contentsPage,
               UserOptions &options, const DiscPaths &disc, AlbumCursor &cursor,
               SoundService &sound);
    ~ThumbStrip() override;

    // Fills the 14 slots from previewCursor() on and advances it by 14.
    void previewFill();
    // Fills slot `slot` (0 … 13) with list entry `index`: -1 when the entry names no existing
    // photograph (the slot stays hidden), else 1.
    int previewFillSlot(int slot, int index);
    // The hint of a slot: the last laid-out line of the photograph's description, " - ", its
    // first line; "Неизвестно" without a description file; empty while hints are off.
    QString previewHint(const QString &name);

    void previewReset();
    void previewHide();
    void previewPageDown();
    void previewPageUp();
    void previewApplySetting();

    // Handlers of the strip's buttons (connected to the real buttons).
    void onPreviewToggled();
    void onUpPressed() { previewPageUp(); }
    void onDownPressed() { previewPageDown(); }
    // A mouse button pressed on thumbnail slot `slot` (0 … 13).
    void onThumbnailPressed(int slot);

    // A section was loaded: its first page is previewed when the load was the normal one and
    // the preview is on.
    void onSectionLoaded(bool normal);

    // The thumbnail cells of the current window arrangement; the slots move to them at once.
    void setGrid(const ThumbGrid &grid);
    const ThumbGrid &grid() const { return m_grid; }
    // Moves the slots to the cell origins of the current grid (after the window was
    // rearranged); the next fill centres the pictures in the new cells again.
    void placeThumbCells();

    // The list index the next fill places in slot 0; pages start at 0, 14, 28, …
    int previewCursor() const { return m_previewCursor; }

private:
    // What a slot says of its photograph: the hint (empty while hints are off) and the name a
    // screen reader hears (the title and the dating of the place's description), from one read
    // of the description.
    struct SlotTexts {
        QString hint;
        QString spoken;
    };
    SlotTexts slotTexts(const QString &name);

    PictureBox *slotPicture(int slot) const;
    // The first part of a slot's fill: the "Вниз" rule for the last slot, then, for an entry
    // that names an existing photograph, the slot made visible with its hint. Returns the
    // photograph's file, or nothing when the slot stays hidden.
    std::optional<QString> startSlot(int slot, int index);
    // The rest: the thumbnail, the photograph or the placeholder, fitted into the cell.
    void fillSlotPicture(int slot, const QString &name, const QString &photoPath);
    // Shows a picture file's bytes in a slot, decoded with DCT scaling straight to its fitted
    // size in the cell, and centres the slot in its cell.
    void showPicture(int slot, const QByteArray &bytes, const QString &discPath,
                     const ThumbGrid &grid);
    // `ratio` is the device pixel ratio the image was decoded for (0: the slot's own).
    void showImage(int slot, const QImage &image, QSize natural, const ThumbGrid &grid,
                   qreal ratio = 0);
    // The slot came to a screen of another density: its picture is decoded again for it.
    void redecodeSlot(int slot);
    void showPlaceholder(int slot, const ThumbGrid &grid);
    void setPreviewLabelsVisible(bool visible);
    // Shows the errors of the slots filled last in one box (a picture that cannot be decoded
    // leaves its slot empty; the other slots are filled all the same).
    void reportFillErrors();
    // The width the hint's description is laid out at: that of the hidden box hintLayoutPane.
    int hintLayoutWidth() const;

    QWidget &m_window;
    const SharedControls &m_shared;
    const ContentsPage &m_contentsPage;
    UserOptions &m_options;
    const DiscPaths &m_disc;
    AlbumCursor &m_cursor;
    SoundService &m_sound;
    ThumbGrid m_grid;
    // Errors of the slots of one fill, reported in one box at its end.
    QStringList m_fillErrors;

    // What each slot shows, for a decode at another density: a picture file (its disc path) or
    // the placeholder.
    struct SlotSource {
        QString discPath;
        bool placeholder = false;
    };
    std::array<SlotSource, SlotCount> m_slotSources;
    int m_previewCursor = 0;

    // The placeholder decoded for the cell size it was decoded for, reused while its file
    // and the cell stay the same.
    struct Placeholder {
        qint64 bytes = -1;
        qint64 modified = 0;
        QSize cell;
        qreal ratio = 1.0;
        QImage image;
        QSize natural;
    } m_placeholder;
};

} // namespace kraeved
