/*
 * Runs the text commands (save, copy, print, font, open in the editor) that the album, library and
 * About panes share. A command first asks textPage which of these pages is in front and does
 * nothing on another page. Saving, copying the whole text and printing work on a clone with added
 * lines, so these lines never appear in the pane. A scope guard then resets the pane before the
 * usage notice is shown. The font and editor commands also need the maintainer flag.
 */
#include "library/textcommands.h"

#include "album/albumcursor.h"
#include "library/librarylists.h"
#include "platform/files/atomicfile.h"
#include "platform/files/discpaths.h"
#include "platform/rtf/richpane.h"
#include "platform/rtf/rtfwriter.h"
#include "platform/widgets/handoffcopy.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/opener.h"
#include "ui/formwidgets.h"
#include "ui/uitexts.h"
#include "ui/usagenotice.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>

namespace kraeved {

namespace {

const QString PrintJobTitle = QStringLiteral("Печать текста из \"Энциклопедии Верхнелуговска\".");
const QString DatePrefix = QStringLiteral("Фотография датируется: ");

// These captions go to the usage notice once the command has done its work; a cancelled dialog
// shows none.
const QString SavedCaption = QStringLiteral("Текст сохранен в файле.");
const QString CopiedCaption = QStringLiteral("Выделенный текст скопирован в Буфер Обмена.");
const QString CopiedAllCaption = QStringLiteral("Текст скопирован в Буфер Обмена.");
const QString PrintedCaption = QStringLiteral("Текст отправлен на принтер.");

} // namespace

TextCommands::TextCommands(QWidget &window, const SharedControls &shared,
                           const AlbumPage &albumPage, const LibraryPage &libraryPage,
                           const AboutPage &aboutPage, const DiscPaths &disc,
                           const AlbumCursor &cursor, UsageNotice &usageNotice, bool maintainer)
    : m_window(window), m_shared(shared), m_albumPage(albumPage), m_libraryPage(libraryPage),
      m_aboutPage(aboutPage), m_disc(disc), m_cursor(cursor), m_usageNotice(usageNotice),
      m_maintainer(maintainer), m_saveDialog(saveTextDialogRequest())
{
    for (RichPane *pane :
         {m_albumPage.descriptionPane, m_libraryPage.articlePane, m_aboutPage.aboutTextPane}) {
        connect(pane, &QWidget::customContextMenuRequested, this,
                guard(&m_window, [this, pane](QPoint pos) {
                    // A scroll area reports the menu position in its viewport's coordinates, so it
                    // is mapped from the viewport and not from the pane, whose frame would shift
                    // it.
                    m_shared.textMenu->popup(pane->viewport()->mapToGlobal(pos));
                }));
        // The font command's F9 acts while the focus is in a pane.
        pane->addAction(m_shared.attributesAction);
    }
    // aboutToShow comes before the menu is drawn, so the entries match the page and selection of
    // that moment.
    connect(m_shared.textMenu, &QMenu::aboutToShow, this,
            guard(&m_window, [this] { updateTextMenu(); }));
    connect(m_shared.saveTextAction, &QAction::triggered, this,
            guard(&m_window, [this] { saveTextAs(); }));
    connect(m_shared.copyAction, &QAction::triggered, this,
            guard(&m_window, [this] { copySelection(); }));
    connect(m_shared.copyAllAction, &QAction::triggered, this,
            guard(&m_window, [this] { copyAllText(); }));
    connect(m_shared.printTextAction, &QAction::triggered, this,
            guard(&m_window, [this] { printText(); }));
    connect(m_shared.attributesAction, &QAction::triggered, this,
            guard(&m_window, [this] { showAttributes(); }));
    connect(m_shared.editorAction, &QAction::triggered, this,
            guard(&m_window, [this] { openInEditor(); }));
}

TextCommands::~TextCommands() = default;

std::optional<Page> TextCommands::textPage() const
{
    for (Page page : {Page::Album, Page::Library, Page::About})
        if (isPageInFront(*m_shared.pages, page))
            return page;
    return std::nullopt;
}

// Null for a page without a text pane. The commands use the result unchecked, so they may pass
// only a page that textPage returned.
RichPane *TextCommands::paneOf(Page page) const
{
    switch (page) {
    case Page::Album:
        return m_albumPage.descriptionPane;
    case Page::Library:
        return m_libraryPage.articlePane;
    case Page::About:
        return m_aboutPage.aboutTextPane;
    default:
        return nullptr;
    }
}

QStringList TextCommands::additionsFor(Page page) const
{
    const QString attribution = QString::fromUtf8(uitexts::AttributionLine);
    switch (page) {
    case Page::Album:
        // The dating is read from the page when the command runs and stands before the attribution
        // line.
        return {DatePrefix + m_albumPage.datingPane->lineText(0), attribution};
    case Page::Library:
        return {attribution};
    default:
        return {};
    }
}

std::unique_ptr<QTextDocument> TextCommands::exportDocument(Page page) const
{
    const RichPane *pane = paneOf(page);
    Q_ASSERT(pane);
    // The clone has no parent, so the returned pointer is its only owner.
    std::unique_ptr<QTextDocument> doc(pane->document()->clone());
    // Each addition is a paragraph of its own in the formatting found at the end of the text.
    QTextCursor end(doc.get());
    end.movePosition(QTextCursor::End);
    // An empty paragraph at the very end (the break after the last line of an RTF file) is not
    // a line of the text: the first addition takes its place.
    bool reuseLast = doc->blockCount() > 1 && doc->lastBlock().text().isEmpty();
    // A text "A" followed by an empty last paragraph gets the first album line in that paragraph
    // and the second in a new one: three paragraphs. A text of one paragraph "A" gets two new
    // ones, three again. A wholly empty document has a single block, so it is not reused and the
    // additions start in the second.
    for (const QString &line : additionsFor(page)) {
        if (!reuseLast)
            end.insertBlock();
        reuseLast = false;
        end.insertText(line);
    }
    return doc;
}

void TextCommands::resetPane(Page page) const
{
    RichPane *pane = paneOf(page);
    if (page == Page::About) {
        // The About text keeps its place; only the selection goes.
        const int scroll = pane->verticalScrollBar()->value();
        // The scroll value is read before this call and put back after it, so the order of the
        // three lines matters.
        pane->collapseSelection();
        pane->verticalScrollBar()->setValue(scroll);
        return;
    }
    pane->collapseSelection();
    pane->scrollToTop();
}

void TextCommands::updateTextMenu()
{
    const std::optional<Page> page = textPage();
    if (!page)
        return;
    const bool canFind = *page != Page::About;
    m_shared.findAction->setEnabled(canFind);
    m_shared.findNextAction->setEnabled(canFind);
    // The states stay as set until the menu opens again, so copySelection tests the selection
    // itself.
    m_shared.copyAction->setEnabled(paneOf(*page)->textCursor().hasSelection());
}

void TextCommands::saveTextAs()
{
    const std::optional<Page> page = textPage();
    if (!page)
        return;
    // The dialog comes before the guard is set up: cancelling leaves the selection and scroll
    // position alone.
    const std::optional<QString> file = m_saveDialog.exec(&m_window);
    if (!file)
        return;
    {
        // A failed write (reported by the error box, naming the file) counts nothing.
        const auto reset = qScopeGuard([&] {
            // Saving and printing leave the About pane entirely as it was; copying the whole text
            // does drop its selection.
            if (*page != Page::About)
                resetPane(*page);
        });
        const std::unique_ptr<QTextDocument> doc = exportDocument(*page);
        // The guard resets the pane at the end of this block, also when the write throws. An
        // exception then skips the notice below.
        writeFileAtomically(*file, writeRtf(*doc));
    }
    m_usageNotice.showUsageNotice(SavedCaption, true);
}

void TextCommands::copySelection()
{
    const std::optional<Page> page = textPage();
    if (!page)
        return;
    RichPane *pane = paneOf(*page);
    if (!pane->textCursor().hasSelection())
        return;
    // Takes just the selected text, without the added lines, and the pane is not reset afterwards.
    pane->copy();
    m_usageNotice.showUsageNotice(CopiedCaption, true);
}

void TextCommands::copyAllText()
{
    const std::optional<Page> page = textPage();
    if (!page)
        return;
    {
        const auto reset = qScopeGuard([&] { resetPane(*page); });
        const std::unique_ptr<QTextDocument> doc = exportDocument(*page);
        // The selection is made in the clone, so the added lines are copied too and the reader's
        // own selection plays no part.
        QTextCursor all(doc.get());
        all.select(QTextCursor::Document);
        // The clipboard takes ownership of the mime data object.
        QApplication::clipboard()->setMimeData(RichPane::mimeDataFor(all.selection(), doc.get()));
    }
    m_usageNotice.showUsageNotice(CopiedAllCaption, true);
}

void TextCommands::printText()
{
    const std::optional<Page> page = textPage();
    if (!page)
        return;
    QPrinter printer(QPrinter::HighResolution);
    // Asked before the guard exists, so a cancelled print leaves the pane untouched.
    if (!askPrinter(&m_window, printer, printDialogRequest()))
        return;
    {
        const auto reset = qScopeGuard([&] {
            if (*page != Page::About)
                resetPane(*page);
        });
        const std::unique_ptr<QTextDocument> doc = exportDocument(*page);
        // Set before print, which starts the job under this name.
        printer.setDocName(PrintJobTitle);
        doc->print(&printer);
    }
    // An album text goes to the printer without the notice and is not counted.
    if (*page != Page::Album)
        m_usageNotice.showUsageNotice(PrintedCaption, true);
}

void TextCommands::showAttributes()
{
    const std::optional<Page> page = textPage();
    // The action is attached to the panes for its key, so the maintainer flag is tested here and
    // not left to the menu.
    if (!m_maintainer || !page)
        return;
    RichPane *pane = paneOf(*page);
    const QTextCharFormat current = pane->currentCharFormat();
    // Fills in what the text's format does not set from the document's default font: a format that
    // sets only bold gives the default family and size in bold.
    const QFont font = current.font().resolve(pane->document()->defaultFont());
    // Text without a colour of its own has no brush; the dialog then starts from the palette
    // colour in which it is drawn.
    const QColor color = current.foreground().style() == Qt::NoBrush
                             ? pane->palette().color(QPalette::Text)
                             : current.foreground().color();
    if (const std::optional<ChosenFont> chosen =
            askFont(&m_window, fontDialogRequest(font, color))) {
        // Starts empty, so the merge changes only the font and the colour and leaves other
        // properties, such as a background, in place.
        QTextCharFormat format;
        format.setFont(chosen->font);
        format.setForeground(chosen->color);
        pane->mergeCurrentCharFormat(format);
    }
    // The focus goes back to the pane after a cancelled dialog too.
    pane->setFocus();
}

QString TextCommands::fileBehindPane(Page page) const
{
    switch (page) {
    case Page::Album: {
        // The description file of the variant on display: TT\SS\NNNNNNK.RTF.
        const QString &name = m_cursor.currentName();
        const int dot = name.indexOf(u'.');
        // The part up to and including the first dot is kept: 01\02\000003A.JPG has it at index 13
        // and gives 01\02\000003A.RTF. A name without a dot gives an empty path, and openInEditor
        // then does nothing.
        return dot < 0 ? QString() : name.left(dot + 1) + QStringLiteral("RTF");
    }
    case Page::Library:
        // The list's tool tip serves as the store of the path here, so changing what it shows
        // changes what the editor opens. The About entry below relies on its tool tip in the same
        // way, there holding the picture's path.
        return m_libraryPage.articleList->toolTip();
    case Page::About: {
        const QString picture = m_aboutPage.aboutEntryList->toolTip();
        return picture.isEmpty() ? QString() : library::aboutTextOfPicture(picture);
    }
    default:
        return {};
    }
}

void TextCommands::openInEditor()
{
    const std::optional<Page> page = textPage();
    if (!m_maintainer || !page)
        return;
    const QString path = fileBehindPane(*page);
    if (path.isEmpty() || !DiscPaths::isSafe(path))
        return;
    // From an image, a copy taken out of it for this run (the image itself is never written).
    if (m_disc.isImage()) {
        // A file missing from the image opens nothing, unlike on a plain disc, where the editor
        // still gets a path.
        if (m_disc.isFile(path))
            openInTextEditor(handOffFile(&m_window, m_copies, m_disc, path));
        return;
    }
    // The editor is not asked whether the file exists: it says so itself.
    const std::optional<QString> file = m_disc.find(path);
    // The path that find returns is preferred. Otherwise one is built under the disc's root with
    // forward slashes: TEXT\01\02.RTF becomes TEXT/01/02.RTF. The replacement works on a copy
    // because it changes the string in place.
    const QString target =
        file ? *file : QDir(m_disc.root()).filePath(QString(path).replace(u'\\', u'/'));
    openInTextEditor(target);
}

} // namespace kraeved
