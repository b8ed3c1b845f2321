#pragma once

#include "platform/files/localcopies.h"
#include "platform/widgets/dialogs.h"
#include "ui/pages.h"

#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>

class QTextDocument;

class QWidget;

namespace kraeved {

class AlbumCursor;
class DiscPaths;
class RichPane;
struct SharedControls;
struct AlbumPage;
struct LibraryPage;
struct AboutPage;
class UsageNotice;

// The commands of the text panes' context menu (textMenu) on the album, library and About
// pages: save the whole text as RTF, copy the selection or the whole text, print, and in the
// maintainer's mode the font of the selection and the text's file in the text editor. Each
// command acts on the pane of the page in front; on other pages it does nothing.
//
// What leaves the program from the album and the library carries a source line (and, for the
// album, the photo's date). Those lines go into a copy of the pane's document: the pane itself
// never changes, whatever the export does.
class TextCommands : public QObject {
    Q_OBJECT
public:
    // `cursor` names the photograph on display (its description file for the editor);
    // `maintainer` is the maintainer's mode (font attributes and the editor are enabled by the
    // start-up).
    TextCommands(QWidget &window, const SharedControls &shared, const AlbumPage &albumPage,
                 const LibraryPage &libraryPage, const AboutPage &aboutPage, const DiscPaths &disc,
                 const AlbumCursor &cursor, UsageNotice &usageNotice, bool maintainer);
    ~TextCommands() override;

    // Sets the availability of copyAction, findAction and findNextAction for the page in front.
    void updateTextMenu();

    void saveTextAs();
    void copySelection();
    void copyAllText();
    void printText();
    void showAttributes();
    void openInEditor();

    // The pane of `page`, or nullptr for a page without one.
    RichPane *paneOf(Page page) const;
    // The lines added to an exported text of `page`.
    QStringList additionsFor(Page page) const;
    // A copy of the pane's document with the additions of `page` appended as paragraphs.
    std::unique_ptr<QTextDocument> exportDocument(Page page) const;

    // The save dialog (remembers the name chosen last).
    const SaveFileDialog &saveDialog() const { return m_saveDialog; }

private:
    // The page in front when it has a pane.
    std::optional<Page> textPage() const;
    // After an export of an album or library text: scrolled to the top, no selection.
    void resetPane(Page page) const;
    // The file the pane of `page` shows, as a disc path (empty when there is none).
    QString fileBehindPane(Page page) const;

    QWidget &m_window;
    const SharedControls &m_shared;
    const AlbumPage &m_albumPage;
    const LibraryPage &m_libraryPage;
    const AboutPage &m_aboutPage;
    const DiscPaths &m_disc;
    // Files of an image handed to another program, copied out for this run.
    LocalCopies m_copies;
    const AlbumCursor &m_cursor;
    UsageNotice &m_usageNotice;
    bool m_maintainer = false;
    SaveFileDialog m_saveDialog;
};

} // namespace kraeved
