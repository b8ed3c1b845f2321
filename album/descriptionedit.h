#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QTextDocument;

class QWidget;

namespace kraeved {

class AlbumCursor;
class DiscPaths;
class PhotoDisplay;
struct AlbumPage;

// The maintainer's editing of a description ("Сохранить описание", saveDescriptionButton): the
// description pane and the date pane of the photograph on display are written back to its
// description file (TT\SS\NNNNNNK.RTF of the variant shown), the date as the file's last line, and
// read back into the panes. The file is replaced in one step: a failed write (a read-only disc)
// leaves the old file whole, says so, and leaves the panes as the maintainer edited them. The
// button is enabled only in the maintainer's mode while a photograph is on display.
class DescriptionEdit : public QObject {
    Q_OBJECT
public:
    DescriptionEdit(QWidget &window, const AlbumPage &albumPage, const DiscPaths &disc,
                    const AlbumCursor &cursor, PhotoDisplay &photo, bool maintainer);

    // Handler of saveDescriptionButton.
    void onSavePressed();
    // Writes the panes to the description file of the photograph on display and reloads them.
    // 1 when written; −1 without a photograph on display (nothing is written). Throws Error
    // when the file cannot be written; the panes are then unchanged.
    int saveDescription();

    // The file's content for a description and a dating text: the description with the date
    // appended as its last paragraph, as RTF whose default font is Arial 11.
    static QByteArray descriptionBytes(const QTextDocument &description, const QString &date);

    // The title of the messages.
    static QString failureTitle();

Q_SIGNALS:
    // A description file was written (its disc path, "TT\SS\NNNNNNK.RTF").
    void descriptionSaved(const QString &discPath);

private:
    void updateButton();

    QWidget &m_window;
    const AlbumPage &m_albumPage;
    const DiscPaths &m_disc;
    const AlbumCursor &m_cursor;
    PhotoDisplay &m_photo;
    bool m_maintainer;
};

} // namespace kraeved
