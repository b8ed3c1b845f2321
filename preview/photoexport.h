#pragma once

#include "platform/files/localcopies.h"
#include "platform/widgets/dialogs.h"

#include <QImage>
#include <QObject>
#include <QString>

class QWidget;

namespace kraeved {

class AlbumCursor;
class DiscPaths;
struct ContentsPage;
struct AlbumPage;
class UsageNotice;
class Viewer;

// The album photograph's context menu (photoMenu): the photograph on display taken out of the
// program (saved as a byte-for-byte copy of its JPEG file, copied to the clipboard, opened in
// the image editor, printed through the viewer) and the then-and-now comparison of its place.
// Saving, copying and printing end with the usage notice, which counts them as exports; the
// editor is not counted. Every command works on the album cursor's photograph and is disabled
// while there is none; the comparison is enabled only for a place with an old and a new
// photograph.
class PhotoExport : public QObject {
    Q_OBJECT
public:
    // `form` is the main window (its menu, its photograph, its description pane for the
    // comparison's caption); `viewer` renders the photograph for printing.
    PhotoExport(QWidget &window, const ContentsPage &contentsPage, const AlbumPage &albumPage,
                const DiscPaths &disc, const AlbumCursor &cursor, Viewer &viewer,
                UsageNotice &usageNotice);

    // Handlers of the menu items.
    void savePhotoAs();
    void copyPhotoToClipboard();
    void editPhotoInEditor();
    void printPhoto();
    void compareThenAndNow();

    // Enables the menu's items for the photograph on display.
    void updateCommands();

    // The picture the clipboard gets for the photograph on display: the photograph decoded at
    // its own size, or the album's placeholder picture for a file too long to be shown there.
    // Throws Error when the file cannot be read or decoded.
    QImage clipboardPicture() const;

    // The notices' captions.
    static QString savedCaption();
    static QString copiedCaption();
    static QString printedCaption();

private:
    // The disc file of the photograph on display; throws Error when there is none.
    QString photoFile() const;

    QWidget &m_window;
    const ContentsPage &m_contentsPage;
    const AlbumPage &m_albumPage;
    const DiscPaths &m_disc;
    // Files of an image handed to another program, copied out for this run.
    LocalCopies m_copies;
    const AlbumCursor &m_cursor;
    Viewer &m_viewer;
    UsageNotice &m_usageNotice;
    // One for the whole run, so that the name chosen last is offered again.
    SaveFileDialog m_saveDialog{savePictureDialogRequest()};
};

} // namespace kraeved
