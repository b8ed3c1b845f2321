/*
 * Runs the context-menu commands for the album photograph on display. The constructor ties the
 * menu's actions to the handlers, and updateCommands() to the cursor's signals and the menu's
 * opening. A handler asks the cursor afresh for the photograph, since the files may change while
 * the program runs, and failures the user should hear of are thrown as Error. Saving, copying and
 * printing reach the usage notice as their last step, so a cancelled or failed export does not get
 * there.
 */
#include "preview/photoexport.h"

#include "album/albumcursor.h"
#include "album/photodisplay.h"
#include "catalogue/disclayout.h"
#include "platform/files/atomicfile.h"
#include "platform/files/discpaths.h"
#include "platform/files/error.h"
#include "platform/jpeg/jpegdecoder.h"
#include "platform/jpeg/picturefile.h"
#include "platform/widgets/handoffcopy.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/opener.h"
#include "preview/comparelayout.h"
#include "preview/comparewindow.h"
#include "preview/viewer.h"
#include "ui/formwidgets.h"
#include "ui/usagenotice.h"

#include <QAction>
#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPrinter>

namespace kraeved {

// The references are kept, so the objects passed in must outlive this one. The lambdas capture
// this; passing it as the context too makes Qt drop the connections when the object is destroyed.
PhotoExport::PhotoExport(QWidget &window, const ContentsPage &contentsPage,
                         const AlbumPage &albumPage, const DiscPaths &disc,
                         const AlbumCursor &cursor, Viewer &viewer, UsageNotice &usageNotice)
    : m_window(window), m_contentsPage(contentsPage), m_albumPage(albumPage), m_disc(disc),
      m_cursor(cursor), m_viewer(viewer), m_usageNotice(usageNotice)
{
    connect(m_albumPage.savePhotoAction, &QAction::triggered, this,
            guard(&m_window, [this] { savePhotoAs(); }));
    connect(m_albumPage.copyPhotoAction, &QAction::triggered, this,
            guard(&m_window, [this] { copyPhotoToClipboard(); }));
    connect(m_albumPage.editPhotoAction, &QAction::triggered, this,
            guard(&m_window, [this] { editPhotoInEditor(); }));
    connect(m_albumPage.printPhotoAction, &QAction::triggered, this,
            guard(&m_window, [this] { printPhoto(); }));
    connect(m_albumPage.compareAction, &QAction::triggered, this,
            guard(&m_window, [this] { compareThenAndNow(); }));

    connect(&cursor, &AlbumCursor::photoShown, this,
            guard(&m_window, [this] { updateCommands(); }));
    connect(&cursor, &AlbumCursor::sectionChanged, this,
            guard(&m_window, [this] { updateCommands(); }));
    // The files may have changed since the photograph was shown.
    connect(m_albumPage.photoMenu, &QMenu::aboutToShow, this,
            guard(&m_window, [this] { updateCommands(); }));
    // No signal has arrived yet, so the actions get their first state here.
    updateCommands();
}

QString PhotoExport::savedCaption()
{
    return QStringLiteral("Фото сохранено в файле.");
}

QString PhotoExport::copiedCaption()
{
    return QStringLiteral("Фото скопировано в Буфер Обмена.");
}

QString PhotoExport::printedCaption()
{
    return QStringLiteral("Фотография отправлена на принтер.");
}

void PhotoExport::updateCommands()
{
    const bool photo = m_cursor.hasPhoto();
    for (QAction *a : {m_albumPage.savePhotoAction, m_albumPage.copyPhotoAction,
                       m_albumPage.editPhotoAction, m_albumPage.printPhotoAction})
        a->setEnabled(photo);
    // The disc is asked about a pair only while a photograph is on display, as && stops at the
    // first false.
    m_albumPage.compareAction->setEnabled(photo &&
                                          compare::canCompare(m_disc, m_cursor.currentName()));
}

// An empty name and a name without a file throw different messages, so the user can tell an empty
// screen from a lost file.
QString PhotoExport::photoFile() const
{
    const QString &name = m_cursor.currentName();
    if (name.isEmpty())
        throw Error(QStringLiteral("Нет фотографии на экране."));
    if (!m_disc.isFile(name))
        throw Error(QStringLiteral("Не найден файл фотографии \"%1\".").arg(name));
    return name;
}

void PhotoExport::savePhotoAs()
{
    if (!m_cursor.hasPhoto())
        return;
    // Checked ahead of the dialog, so a missing file is reported before the user has chosen a
    // target.
    const QString source = photoFile();
    const std::optional<QString> target = m_saveDialog.exec(&m_window);
    if (!target)
        return;
    {
        // The inner block ends the hourglass before the notice opens.
        HourglassScope hourglass;
        // The file's own bytes, never decoded and encoded again: the copy is the photograph
        // as the disc holds it, also one the album shows only as the placeholder.
        copyFileAtomically(m_disc, source, *target);
    }
    m_usageNotice.showUsageNotice(savedCaption(), true);
}

QImage PhotoExport::clipboardPicture() const
{
    QString discPath = photoFile();
    // Only a file longer than the limit is replaced; one of exactly MaxAlbumFileBytes is still
    // decoded itself.
    if (m_disc.size(discPath) > PhotoDisplay::MaxAlbumFileBytes) {
        // What the album shows for it.
        discPath = disc::placeholderPicture();
        if (!m_disc.exists(discPath))
            throw Error(QStringLiteral("Не найден файл \"%1\".").arg(discPath));
    }
    const QByteArray bytes = readPictureFile(m_disc, discPath);
    return JpegDecoder::forThisThread().decode(bytes, discPath).image;
}

void PhotoExport::copyPhotoToClipboard()
{
    if (!m_cursor.hasPhoto())
        return;
    // Decoding comes first: if it throws, the clipboard keeps what it held.
    const QImage picture = clipboardPicture();
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        throw Error(QStringLiteral("Буфер обмена недоступен."));
    clipboard->setImage(picture);
    m_usageNotice.showUsageNotice(copiedCaption(), true);
}

void PhotoExport::editPhotoInEditor()
{
    if (!m_cursor.hasPhoto())
        return;
    // The editor is started with the file as one argument; a missing editor does nothing.
    const QString name = m_cursor.currentName();
    if (!m_disc.isFile(name))
        return;
    // From an image, a copy taken out of it for this run.
    openInImageEditor(QFileInfo(handOffFile(&m_window, m_copies, m_disc, name)).absoluteFilePath());
}

void PhotoExport::printPhoto()
{
    if (!m_cursor.hasPhoto())
        return;
    // Called for its checks alone: a missing file throws here, before the print dialog opens.
    photoFile();
    QPrinter printer(QPrinter::HighResolution);
    if (!askPrinter(&m_window, printer, printDialogRequest()))
        return;
    {
        HourglassScope hourglass;
        // The viewer's client area as the user sees it, on white, scaled to the page with its
        // proportions kept.
        const QImage page = m_viewer.printImage();
        QPainter painter;
        if (!painter.begin(&printer))
            throw Error(QStringLiteral("Не удалось начать печать фотографии \"%1\".")
                            .arg(m_cursor.currentName()));
        const QRect area = painter.viewport();
        // The largest size of the picture's proportions that fits the page: a 1000 x 500 picture
        // on a 4000 x 6000 area gives 4000 x 2000, placed at the top left. The viewport takes that
        // size and the window the picture's pixels, so the painter does the scaling, here fourfold
        // both ways.
        const QSize size = page.size().scaled(area.size(), Qt::KeepAspectRatio);
        painter.setViewport(QRect(area.topLeft(), size));
        painter.setWindow(page.rect());
        // Every pixel of the window's picture onto the page: on a dense screen the picture has
        // more pixels than its logical size, and drawn at a point it would cover a quarter.
        painter.drawImage(page.rect(), page);
        // Ended by hand because the destructor would end the painting too, but could not report a
        // failure.
        if (!painter.end())
            throw Error(QStringLiteral("Не удалось напечатать фотографию \"%1\".")
                            .arg(m_cursor.currentName()));
    }
    m_usageNotice.showUsageNotice(printedCaption(), true);
}

void PhotoExport::compareThenAndNow()
{
    const QString name = m_cursor.currentName();
    // Checked again although the action is disabled without a pair: a file may have gone since
    // updateCommands() last ran.
    if (name.isEmpty() || !compare::canCompare(m_disc, name))
        return;
    // With no section selected there is no current item, and the comparison gets an empty section
    // title.
    const QListWidgetItem *section = m_contentsPage.sectionList->currentItem();
    const compare::Subject subject =
        compare::subjectFor(m_disc, section ? section->text() : QString(), name,
                            m_albumPage.descriptionPane->document());
    CompareWindow::openFor(m_disc, subject, &m_window);
}

} // namespace kraeved
